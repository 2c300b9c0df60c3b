/*
 * Runs the batch pane around a shared BatchExportList, which holds both the entries and the
 * selection. CMultiPadDlg changes that model and starts exports from it, while CPadList shows it;
 * the model's onChanged callback reloads the control, so the commands here change the model and
 * leave the control alone. Buttons and context menu meet in RunExport and differ in whether the
 * whole list or the selection goes into the BatchQueue.
 */
#include "export/pane/multi_export_bar.h"

#include "appcore/lang_manager.h"
#include "appui/message_box.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "export/core/batch_list_file.h"
#include "export/pane/pad_list.h"
#include "util/utf.h"
#include "export/pane/batch_fla_flex_dialog.h"
#include "export/pane/batch_html5_dialog.h"
#include "export/pane/batch_resource_dialog.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

#include <algorithm>

namespace kvx {

namespace {

constexpr unsigned kListEmpty = 239;  // "There is no file in the list."

} // namespace

CMultiPadDlg::CMultiPadDlg(wxWindow* parent, std::shared_ptr<kvx::BatchExportList> list, std::string listFile)
    : wxPanel(parent, kId), model_(std::move(list)), listFile_(std::move(listFile))
{
    const int gap = FromDIP(4);
    // Wraps so that no button is cut off in a narrow pane.
    auto* buttons = new wxWrapSizer(wxHORIZONTAL);
    const struct {
        int id;
        unsigned text;
    } exports[] = {{kExportFlaFlex, 7}, {kExportHtml5, 62024}, {kExportResources, 8}};
    for (const auto& button : exports) {
        auto* control = new wxButton(this, button.id, LoadLangText(button.text));
        control->Bind(wxEVT_BUTTON, &CMultiPadDlg::OnExport, this);
        buttons->Add(control, 0, wxRIGHT | wxBOTTOM, gap);
    }
    // A list that already has entries is kept and the file is not read. Loading comes before
    // onChanged is set because the callback uses list_, which does not exist yet; CPadList loads
    // the entries itself when it is constructed.
    if (model_->Items().empty())
        for (std::string& path : kvx::LoadBatchList(listFile_)) model_->AddItem(std::move(path));
    list_ = new CPadList(this, kList, *model_);
    model_->onChanged = [this] { list_->Reload(); };
    list_->Bind(wxEVT_LISTBOX, &CMultiPadDlg::OnSelect, this);
    list_->Bind(wxEVT_CONTEXT_MENU, &CMultiPadDlg::OnContextMenu, this);
    Bind(wxEVT_MENU, &CMultiPadDlg::OnMenu, this);
    const wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'A', wxID_SELECTALL}, {wxACCEL_CTRL, 'D', kDeleteSelected}};
    list_->SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));
    // The accelerators send their commands to the list, the popup menu to this panel, so OnMenu is
    // bound to both. A command it handles is not skipped and therefore does not travel from the
    // list to the panel and run twice.
    list_->Bind(wxEVT_MENU, &CMultiPadDlg::OnMenu, this);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(buttons, 0, wxEXPAND | wxALL, gap);
    all->Add(list_, 1, wxEXPAND);
    SetSizer(all);
}

CMultiPadDlg::~CMultiPadDlg()
{
    // The model is shared and may outlive the pad, so the callback that captured `this` has to go
    // first.
    model_->onChanged = nullptr;
    if (!listFile_.empty()) kvx::SaveBatchList(listFile_, model_->Items());
}

kvx::BatchQueue CMultiPadDlg::Queue(bool selectedOnly) const
{
    kvx::BatchQueue queue;
    // listCount is the size of the whole list even for a selected-only run, and each item carries
    // its position in that list. With entries 0 and 2 of three selected, listCount is 3 and the
    // items hold positions 0 and 2.
    queue.listCount = model_->Items().size();
    for (size_t i = 0; i < model_->Items().size(); ++i)
        if (!selectedOnly || model_->IsSelected(i)) queue.items.push_back({int(i), model_->Items()[i]});
    return queue;
}

bool CMultiPadDlg::HasFiles() const
{
    if (!model_->Items().empty()) return true;
    MessageBoxFormatId(wxOK, kListEmpty, {});
    return false;
}

void CMultiPadDlg::OnExport(wxCommandEvent& event) { RunExport(event.GetId(), false); }

void CMultiPadDlg::RunExport(int button, bool selectedOnly)
{
    // Only an empty list is refused here. That something is selected is up to the context menu,
    // which disables its export commands without a selection.
    if (!HasFiles()) return;
    kvx::BatchQueue queue = Queue(selectedOnly);
    if (button == kExportFlaFlex) {
        CDlgFlaFlexExport dialog(nullptr, std::move(queue));
        dialog.ShowModal();
    } else if (button == kExportHtml5) {
        CDlgExportHTML5 dialog(nullptr, std::move(queue));
        dialog.ShowModal();
    } else {
        // Any id other than the two above ends up here.
        kvx::RunBatchResourceExport(nullptr, std::move(queue));
    }
}

// From the last to the first, so the positions still to remove stay where
// they are.
void CMultiPadDlg::DeleteSelected()
{
    // The loop needs ascending positions and changes the model while it runs, so it works on a
    // sorted copy. With 3 and 1 chosen, 3 is removed first and 1 still names the same entry.
    std::vector<int> chosen = model_->Selection();
    std::sort(chosen.begin(), chosen.end());
    for (auto i = chosen.rbegin(); i != chosen.rend(); ++i) model_->RemoveItem(size_t(*i));
}

void CMultiPadDlg::DeleteAll()
{
    // The test decrements the unsigned index before the body sees it: three entries give 2, 1, 0,
    // and an empty list never enters the loop.
    for (size_t i = model_->Items().size(); i-- > 0;) model_->RemoveItem(i);
}

std::unique_ptr<wxMenu> CMultiPadDlg::CreateContextMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    const bool selection = !model_->Selection().empty();
    const struct {
        int id;
        const char* text;
        bool enabled;
    } items[] = {
        {kMenuExportFlaFlex, "Export FLA/FLEX", selection},   {kMenuExportHtml5, "Export HTML5", selection},
        {kMenuExportResources, "Export Resource", selection}, {kMenuDeleteSelected, "Delete Selected item(s)", selection},
        {kMenuDeleteAll, "Delete All", !model_->Items().empty()},
    };
    for (const auto& item : items) {
        std::u16string text;
        TranslateText(text, Utf8ToWideString(item.text));
        menu->Append(item.id, kvx::ToWx(text));
        menu->Enable(item.id, item.enabled);
    }
    return menu;
}

void CMultiPadDlg::OnContextMenu(wxContextMenuEvent&)
{
    // Built for each request, so the enabled commands match the present list and selection.
    // PopupMenu returns after the menu has closed, so the local pointer keeps it alive long
    // enough.
    const std::unique_ptr<wxMenu> menu = CreateContextMenu();
    // An entry's tooltip would show over the menu; the next move over the
    // list brings it back.
    list_->UnsetToolTip();
    PopupMenu(menu.get());
}

void CMultiPadDlg::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case kMenuExportFlaFlex: RunExport(kExportFlaFlex, true); break;
    case kMenuExportHtml5: RunExport(kExportHtml5, true); break;
    case kMenuExportResources: RunExport(kExportResources, true); break;
    case kMenuDeleteSelected:
    case kDeleteSelected: DeleteSelected(); break;
    case kMenuDeleteAll: DeleteAll(); break;
    case wxID_SELECTALL: model_->SelectAll(); break;
    default: event.Skip(); break;
    }
}

// The entry with the caret opens in the resource pane, unless it is open.
void CMultiPadDlg::OnSelect(wxCommandEvent& event)
{
    // wx calls the handler bound last first, so this runs ahead of CPadList::OnCaretMoved. Without
    // the skip, moving the caret by key would no longer change the model's selection.
    event.Skip();
    const int current = list_->GetCaret();
    // onOpenFile is optional, and calling an empty std::function would throw.
    if (current == wxNOT_FOUND || size_t(current) >= model_->Items().size() || !onOpenFile) return;
    onOpenFile(model_->Items()[size_t(current)]);
}

CMultiExportBar::CMultiExportBar(wxWindow* parent, std::shared_ptr<kvx::BatchExportList> list, std::string listFile)
    : wxPanel(parent, kId)
{
    // The pad uses its list without a null test, so a missing one is replaced before it is passed
    // on.
    if (!list) list = std::make_shared<kvx::BatchExportList>();
    pad_ = new CMultiPadDlg(this, std::move(list), std::move(listFile));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pad_, 1, wxEXPAND);
    SetSizer(sizer);
}

} // namespace kvx
