#include "export/pane/multi_export_bar.h"

#include "app/core/lang_manager.h"
#include "app/ui/message_box.h"
#include "app/ui/wx_text.h"
#include "export/pane/batch_fla_flex_dialog.h"
#include "export/pane/batch_html5_dialog.h"
#include "export/pane/batch_resource_dialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

namespace {

constexpr unsigned kListEmpty = 239;  // "There is no file in the list."

wxString LangText(unsigned id)
{
    std::u16string text;
    LoadLangString(text, id);
    return kvx::ToWx(text);
}

} // namespace

CMultiPadDlg::CMultiPadDlg(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    const int gap = FromDIP(4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        unsigned text;
    } exports[] = {{kExportFlaFlex, 7}, {kExportHtml5, 62024}, {kExportResources, 8}};
    for (const auto& button : exports) {
        auto* control = new wxButton(this, button.id, LangText(button.text));
        control->Bind(wxEVT_BUTTON, &CMultiPadDlg::OnExport, this);
        buttons->Add(control, 0, wxRIGHT, gap);
    }
    auto* add = new wxButton(this, kAdd, "Add...");
    add->Bind(wxEVT_BUTTON, &CMultiPadDlg::OnAdd, this);
    auto* remove = new wxButton(this, kRemove, "Remove");
    remove->Bind(wxEVT_BUTTON, &CMultiPadDlg::OnRemove, this);
    buttons->AddStretchSpacer();
    buttons->Add(add, 0, wxRIGHT, gap);
    buttons->Add(remove);
    list_ = new wxListBox(this, kList, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED | wxLB_HSCROLL);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(buttons, 0, wxEXPAND | wxALL, gap);
    all->Add(list_, 1, wxEXPAND);
    SetSizer(all);
}

void CMultiPadDlg::AddFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        const wxString text = wxString::FromUTF8(path);
        if (list_->FindString(text, true) == wxNOT_FOUND) list_->Append(text);
    }
}

std::vector<std::string> CMultiPadDlg::Files() const
{
    std::vector<std::string> files;
    for (unsigned i = 0; i < list_->GetCount(); ++i) files.push_back(list_->GetString(i).utf8_string());
    return files;
}

kvx::BatchQueue CMultiPadDlg::Queue(bool selectedOnly) const
{
    kvx::BatchQueue queue;
    queue.listCount = list_->GetCount();
    wxArrayInt selected;
    if (selectedOnly) list_->GetSelections(selected);
    else
        for (unsigned i = 0; i < list_->GetCount(); ++i) selected.push_back(int(i));
    for (int index : selected) queue.items.push_back({index, list_->GetString(unsigned(index)).utf8_string()});
    return queue;
}

bool CMultiPadDlg::HasFiles() const
{
    if (list_->GetCount() > 0) return true;
    MessageBoxFormatId(wxOK, kListEmpty, {});
    return false;
}

void CMultiPadDlg::OnExport(wxCommandEvent& event) { RunExport(event.GetId(), false); }

void CMultiPadDlg::RunExport(int button, bool selectedOnly)
{
    if (!HasFiles()) return;
    kvx::BatchQueue queue = Queue(selectedOnly);
    if (button == kExportFlaFlex) {
        CDlgFlaFlexExport dialog(nullptr, std::move(queue));
        dialog.ShowModal();
    } else if (button == kExportHtml5) {
        CDlgExportHTML5 dialog(nullptr, std::move(queue));
        dialog.ShowModal();
    } else {
        kvx::RunBatchResourceExport(nullptr, std::move(queue));
    }
}

void CMultiPadDlg::OnAdd(wxCommandEvent&)
{
    wxFileDialog dialog(this, "Add to Multi-export", wxEmptyString, wxEmptyString, "Flash movies (*.swf)|*.swf;*.SWF",
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    std::vector<std::string> files;
    for (const wxString& path : paths) files.push_back(path.utf8_string());
    AddFiles(files);
}

void CMultiPadDlg::OnRemove(wxCommandEvent&)
{
    wxArrayInt selected;
    list_->GetSelections(selected);
    // From the end, so the positions still to remove stay where they are.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) list_->Delete(unsigned(*it));
}

CMultiExportBar::CMultiExportBar(wxWindow* parent) : wxPanel(parent, kId)
{
    pad_ = new CMultiPadDlg(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pad_, 1, wxEXPAND);
    SetSizer(sizer);
}
