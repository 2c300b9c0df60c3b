#include "app/shell/test_import_dialog.h"

#include "appcore/app_profile.h"
#include "appui/input_box.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

CDlgTestImport* g_dialog = nullptr;

constexpr char kPasswordSection[] = "Options";
constexpr char kPasswordValue[] = "DeveloperTestPassword";
constexpr char kDefaultPassword[] = "quarbel";

} // namespace

CDlgTestImport::CDlgTestImport() : KxDialog(nullptr, "Test Import", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "No import checks are available yet."), 0, wxALL, FromDIP(20));
    SetSizer(sizer);
}

CDlgTestImport& GetTestImportDlg()
{
    if (!g_dialog) g_dialog = new CDlgTestImport;
    return *g_dialog;
}

void ReleaseTestImportDlg()
{
    delete g_dialog;
    g_dialog = nullptr;
}

bool HasTestImportDlg() { return g_dialog != nullptr; }

void RunDeveloperTest()
{
    wxString text;
    if (!PromptInputBox("Password", "Enter password:", wxString(), text)) return;
    const std::string expected = kvx::AppProfile().GetString(kPasswordSection, kPasswordValue, kDefaultPassword);
    if (text.utf8_string() != expected) return;
    CDlgTestImport& dialog = GetTestImportDlg();
    dialog.Show();
    dialog.Raise();
}
