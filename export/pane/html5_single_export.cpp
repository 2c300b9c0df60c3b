#include "export/pane/html5_single_export.h"

#include "app/core/app_folders.h"
#include "app/core/app_identity.h"
#include "app/core/folder_tree.h"
#include "app/core/lang_manager.h"
#include "app/core/paths.h"
#include "app/ui/folder_dialog.h"
#include "app/ui/message_box.h"
#include "app/ui/message_dialog.h"
#include "app/ui/wx_text.h"
#include "browser/core/resource_tree.h"
#include "browser/core/resource_tree_host.h"
#include "controls/history_combo_box.h"
#include "export/core/html5_single_paths.h"
#include "exportkit/export_context.h"
#include "web/html5/html5_export.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {

constexpr unsigned kEmptyPath = 241;        // "The export path can not be empty, …"
constexpr unsigned kFilesExist = 46;        // "… the following file(s) already exist: …"
constexpr unsigned kExportFailed = 40;      // "Failed to export HTML5:\r\n%s "
constexpr unsigned kAllExported = 25;       // "All files have been exported successfully."
constexpr unsigned kOpenFolder = 24;        // "Open the folder"
constexpr unsigned kCaption = 62024;        // "Export HTML5"
constexpr unsigned kFolderFailed = 50002;   // "Failed to create directory:\r\n%s"

std::u16string LangString(unsigned id)
{
    std::u16string text;
    LoadLangString(text, id);
    return text;
}

} // namespace

CDlgExportHTML5One::CDlgExportHTML5One(wxWindow* parent, kvx::CResourceTree& tree, kvx::ResourceTreeHost& host)
    : KxDialog(parent, "Export HTML5"), dataFolder(kvx::GetApplicationFolder()), tree_(tree), host_(host)
{
    const int margin = FromDIP(10);
    const int gap = FromDIP(6);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathBox_ = new CHistoryComboBox(this, kPathBox);
    pathBox_->SetMinSize(wxSize(FromDIP(360), -1));
    auto* browse = new wxButton(this, kBrowse, "Browse");
    browse->Bind(wxEVT_BUTTON, &CDlgExportHTML5One::OnBrowse, this);
    pathRow->Add(new wxStaticText(this, 1116, "Export Path:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(pathBox_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);

    auto* noteRow = new wxBoxSizer(wxHORIZONTAL);
    noteRow->Add(new wxStaticBitmap(this, 1318, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
                 wxRIGHT, gap);
    auto* note = new wxStaticText(
        this, 1343,
        "Convert single SWF file to HTML 5 animation,allowing you to reuse Flash content on devices without a Flash "
        "player (such as iPhones and iPads). The converted HTML 5 animation will be  saved in sub-folder below the "
        "defined export path.");
    note->Wrap(FromDIP(400));
    noteRow->Add(note, 1);

    auto* ok = new wxButton(this, wxID_OK, "Ok");
    ok->SetDefault();
    ok->Bind(wxEVT_BUTTON, &CDlgExportHTML5One::OnExport, this);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(pathRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(noteRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(buttons, 0, wxEXPAND | wxALL, margin);
    SetSizerAndFit(all);
}

void CDlgExportHTML5One::InitControls()
{
    pathBox_->SetHistorySection(kHistorySection, kHistoryMax);
    if (pathBox_->LoadHistory() > 0) pathBox_->SetSelection(0);
    else pathBox_->SetValue(wxStandardPaths::Get().GetDocumentsDir());
}

void CDlgExportHTML5One::OnBrowse(wxCommandEvent&)
{
    CFolderDialog dialog(pathBox_->GetValue(), this);
    if (dialog.DoModal() == wxID_OK) pathBox_->SetValue(dialog.GetFolderPath());
}

void CDlgExportHTML5One::OnExport(wxCommandEvent&)
{
    const std::string folder = pathBox_->GetValue().utf8_string();
    if (folder.empty()) {
        MessageBoxFormatId(wxOK | wxICON_EXCLAMATION, kEmptyPath, {});
        pathBox_->SetFocus();
        return;
    }
    if (!kvx::EnsureFolderExists(folder, true)) {
        pathBox_->SetFocus();
        return;
    }
    const std::string movie = tree_.GetCurrentPath();
    if (!tree_.IsParsed() && !tree_.OpenFile(movie, false)) {
        EndModal(wxID_OK);
        return;
    }
    const std::string page = kvx::BuildHtml5TargetPath(folder, movie);
    if (page.empty()) {
        // Not closing in silence: the user learns why nothing was written.
        std::string movieFolder = folder;
        while (!movieFolder.empty() && movieFolder.back() == '/') movieFolder.pop_back();
        MessageBoxFormatId(wxOK | wxICON_ERROR, kFolderFailed, {movieFolder + "/" + kvx::Html5BaseName(movie)});
    } else {
        std::string existing;
        for (const std::string& file : kvx::ExistingHtml5Files(page)) existing += (existing.empty() ? "" : "\n") + file;
        if (!existing.empty() &&
            MessageBoxFormatId(wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, kFilesExist, {existing}) != wxID_YES) {
            EndModal(wxID_OK);
            return;
        }
        ExportTo(page);
    }
    RememberFolderAndClose();
}

void CDlgExportHTML5One::ExportTo(const std::string& page)
{
    kvx::ExportContext context;
    context.dataFolder = dataFolder;
    context.productText = GetProductUrlText();
    context.localDataFolder = kvx::LocalDataFolder();
    context.summary = [](std::string_view) {};
    context.progress = [this](int stage, int value) { host_.ReportExportProgress(stage, value); };
    const std::string movie = tree_.GetCurrentPath();
    if (!kvx::ExportHtml5Movie(context, movie, page)) {
        host_.ReportExportProgress(2, 0);
        MessageBoxFormatId(wxOK, kExportFailed, {movie});
        return;
    }
    host_.ReportExportProgress(2, 0);
    if (ShowMessageDialog(kvx::ToWx(LangString(kCaption)).wc_str(), kvx::ToWx(LangString(kAllExported)).wc_str(),
                          kvx::ToWx(LangString(kOpenFolder)).wc_str()))
        wxLaunchDefaultApplication(wxString::FromUTF8(page.substr(0, page.rfind('/'))));
}

void CDlgExportHTML5One::RememberFolderAndClose()
{
    pathBox_->AddHistoryItem(pathBox_->GetValue(), false);
    pathBox_->SaveHistory();
    EndModal(wxID_OK);
}
