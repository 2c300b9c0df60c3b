#include "app/shell/test_import_dialog.h"

#include "appcore/app_profile.h"
#include "appcore/password_record.h"
#include "appui/folder_dialog.h"
#include "appui/input_box.h"
#include "appui/message_box.h"
#include "appui/pump_messages.h"
#include "browser/core/resource_tree.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

CDlgTestImport* g_dialog = nullptr;

std::function<kvx::CResourceTree*()>& TreeProvider()
{
    static std::function<kvx::CResourceTree*()> provider;
    return provider;
}

constexpr char kPasswordSection[] = "Options";
constexpr char kPasswordValue[] = "DeveloperTestPassword";
constexpr char16_t kDone[] =
    u"Done.\r\n\r\n   Tested: %d\r\n   Failed: %d\r\n\r\nThe details were saved to %s.";

} // namespace

CDlgTestImport::CDlgTestImport()
    : KxDialog(nullptr, "Debug: Test Import", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      settings_(kvx::LoadTestImportSettings(kvx::AppProfile()))
{
    const int margin = FromDIP(8);
    const int gap = FromDIP(4);
    const auto folderRow = [&](wxSizer* parent, const char* label, int id, int browseId, const char* browse) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
        auto* edit = new wxTextCtrl(this, id);
        row->Add(edit, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
        row->Add(new wxButton(this, browseId, browse, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
        parent->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
        return edit;
    };
    auto* all = new wxBoxSizer(wxVERTICAL);
    swfFolder_ = folderRow(all, "Path:", kSwfFolder, 1328, "&Browse...");
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    includeSub_ = new wxCheckBox(this, kIncludeSubFolders, "&Include files in sub-folders");
    options->Add(includeSub_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, margin);
    options->Add(new wxStaticText(this, wxID_ANY, "&Loop"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    loop_ = new wxSpinCtrl(this, kLoop, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 32767, 1);
    options->Add(loop_, 0, wxALIGN_CENTER_VERTICAL);
    all->Add(options, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    resourcePreview_ = new wxCheckBox(this, kResourcePreview, "Test resource &preview");
    all->Add(resourcePreview_, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    exportFla_ = new wxCheckBox(this, kExportFla, "&Test export fla");
    all->Add(exportFla_, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    flaFolder_ = folderRow(all, "To:", kFlaFolder, 1330, "...");
    exportScripts_ = new wxCheckBox(this, kExportScripts, "&Export all action scripts");
    all->Add(exportScripts_, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    scriptFolder_ = folderRow(all, "To:", kScriptFolder, 1329, "...");
    logFolder_ = folderRow(all, "Log:", kLogFolder, 1332, "...");
    showMovie_ = new wxCheckBox(this, kShowMovie, "Show SWF &movie in test progress");
    all->Add(showMovie_, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    list_ = new wxCheckListBox(this, kList, wxDefaultPosition, FromDIP(wxSize(480, 220)));
    all->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, label] : {std::pair{kReload, "&Reload"}, {kSelectAll, "Select &All"}, {kDeselectAll, "&Deselect All"}})
        buttons->Add(new wxButton(this, id, label), 0, wxRIGHT, gap);
    buttons->AddStretchSpacer();
    auto* start = new wxButton(this, kStart, "&Start");
    start->SetDefault();
    buttons->Add(start);
    all->Add(buttons, 0, wxEXPAND | wxALL, margin);
    SetSizer(all);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(swfFolder_, true); }, 1328);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(flaFolder_, false); }, 1330);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(scriptFolder_, false); }, 1329);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(logFolder_, false); }, 1332);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Reload(); }, kReload);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); }, kStart);
    const auto checkAll = [this](bool on) {
        for (unsigned i = 0; i < list_->GetCount(); ++i) list_->Check(i, on);
    };
    Bind(wxEVT_BUTTON, [checkAll](wxCommandEvent&) { checkAll(true); }, kSelectAll);
    Bind(wxEVT_BUTTON, [checkAll](wxCommandEvent&) { checkAll(false); }, kDeselectAll);
    // Closing asks a run to stop after its step.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        stop_ = true;
        Hide();
    });
}

CDlgTestImport::~CDlgTestImport()
{
    ReadControls();
    kvx::SaveTestImportSettings(kvx::AppProfile(), settings_);
}

void CDlgTestImport::InitControls()
{
    swfFolder_->ChangeValue(wxString::FromUTF8(settings_.swfFolder));
    flaFolder_->ChangeValue(wxString::FromUTF8(settings_.flaFolder));
    scriptFolder_->ChangeValue(wxString::FromUTF8(settings_.scriptFolder));
    logFolder_->ChangeValue(wxString::FromUTF8(settings_.logFolder));
    includeSub_->SetValue(settings_.includeSubFolders);
    resourcePreview_->SetValue(settings_.testResourcePreview);
    exportFla_->SetValue(settings_.exportFla);
    exportScripts_->SetValue(settings_.exportScripts);
    showMovie_->SetValue(settings_.showMovie);
    // The defaults show where the files go when no folder is chosen.
    flaFolder_->SetHint(wxString::FromUTF8(kvx::TestImportFolder({}, "fla")));
    scriptFolder_->SetHint(wxString::FromUTF8(kvx::TestImportFolder({}, "Classes")));
    logFolder_->SetHint(wxString::FromUTF8(kvx::TestImportFolder({}, "")));
    if (!settings_.swfFolder.empty()) Reload();
}

void CDlgTestImport::ReadControls()
{
    settings_.swfFolder = swfFolder_->GetValue().utf8_string();
    settings_.flaFolder = flaFolder_->GetValue().utf8_string();
    settings_.scriptFolder = scriptFolder_->GetValue().utf8_string();
    settings_.logFolder = logFolder_->GetValue().utf8_string();
    settings_.includeSubFolders = includeSub_->GetValue();
    settings_.testResourcePreview = resourcePreview_->GetValue();
    settings_.exportFla = exportFla_->GetValue();
    settings_.exportScripts = exportScripts_->GetValue();
    settings_.showMovie = showMovie_->GetValue();
}

void CDlgTestImport::Browse(wxTextCtrl* edit, bool reload)
{
    CFolderDialog dialog(edit->GetValue(), this);
    if (dialog.DoModal() != wxID_OK) return;
    edit->ChangeValue(dialog.GetFolderPath());
    if (reload) Reload();
}

void CDlgTestImport::Reload()
{
    ReadControls();
    list_->Clear();
    for (const std::string& path : kvx::ListTestMovies(settings_.swfFolder, settings_.includeSubFolders))
        list_->Check(list_->Append(wxString::FromUTF8(path)));
    if (!list_->IsEmpty()) list_->SetSelection(0);
}

std::vector<std::string> CDlgTestImport::CheckedFiles() const
{
    std::vector<std::string> files;
    for (unsigned i = 0; i < list_->GetCount(); ++i)
        if (list_->IsChecked(i)) files.push_back(list_->GetString(i).utf8_string());
    return files;
}

void CDlgTestImport::OnStart()
{
    if (running_) {
        stop_ = true;
        return;
    }
    ReadControls();
    if (list_->IsEmpty()) {
        wxBell();
        return;
    }
    kvx::CResourceTree* tree = TreeProvider() ? TreeProvider()() : nullptr;
    if (!tree) {
        if (!ownTree_) {
            ownHost_ = std::make_unique<kvx::ResourceTreeHost>();
            ownTree_ = std::make_unique<kvx::CResourceTree>(*ownHost_);
        }
        tree = ownTree_.get();
    }
    running_ = true;
    stop_ = false;
    loop_->Disable();
    FindWindow(kStart)->SetLabel("&Stop");

    const std::vector<std::string> files = CheckedFiles();
    kvx::TestImportHooks hooks;
    hooks.onFile = [this, &files](int number, int count) {
        SetTitle(wxString::Format("Debug: Test Import (%d / %d / %u)", number, count, list_->GetCount()));
        const int row = list_->FindString(wxString::FromUTF8(files[size_t(number - 1)]), true);
        list_->DeselectAll();
        if (row != wxNOT_FOUND) {
            list_->SetSelection(row);
            list_->SetFirstItem(row);
        }
        PumpWaitingMessages(this);
    };
    hooks.pumpAndCheckStop = [this] {
        PumpWaitingMessages(this);
        return stop_;
    };
    // Only with "show movie" does opening a file select (and so play) it.
    tree->SetSelectRootAfterOpen(settings_.showMovie);
    for (int run = 0; run < loop_->GetValue() && !stop_; ++run) last_ = kvx::RunTestImport(*tree, settings_, files, hooks);
    tree->SetSelectRootAfterOpen(true);

    if (!stop_) {
        // The counts show over this window, not behind it over the main one.
        wxWindow* top = wxTheApp->GetTopWindow();
        wxTheApp->SetTopWindow(this);
        MessageBoxFormat(wxOK | wxICON_INFORMATION, kDone, {last_.tested, last_.failed, kvx::TestImportLogPath(settings_)});
        if (top) wxTheApp->SetTopWindow(top);
    }
    loop_->Enable();
    FindWindow(kStart)->SetLabel("&Start");
    SetTitle("Debug: Test Import");
    running_ = false;
}

CDlgTestImport& GetTestImportDlg()
{
    if (!g_dialog) {
        g_dialog = new CDlgTestImport;
        g_dialog->InitDialog();
    }
    return *g_dialog;
}

void ReleaseTestImportDlg()
{
    delete g_dialog;
    g_dialog = nullptr;
}

bool HasTestImportDlg() { return g_dialog != nullptr; }

void SetTestImportTree(std::function<kvx::CResourceTree*()> tree) { TreeProvider() = std::move(tree); }

void RunDeveloperTest()
{
    wxString text;
    if (!PromptInputBox("Password", "Enter password:", wxString(), text)) return;
    const std::string record = kvx::AppProfile().GetString(kPasswordSection, kPasswordValue);
    if (!kvx::CheckPasswordRecord(record, text.utf8_string())) return;
    CDlgTestImport& dialog = GetTestImportDlg();
    dialog.Show();
    dialog.Raise();
}

} // namespace kvx
