/*
 * Lets the user set how movies are explored, how many recent files are kept and what opens at
 * start. Its values come from three places: the general options, the profile for the two prompts,
 * and the start-up record. Load gathers them at the end of the constructor, and Store writes back
 * the options and the start-up record on OK. The prompt boxes and the clear button act at the
 * click instead, so Cancel does not undo them.
 */
#include "app/shell/option_general_page.h"

#include "appcore/app_profile.h"
#include "appcore/history_records.h"
#include "appcore/startup_options.h"
#include "appui/folder_dialog.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

namespace kvx {

// The page's id names its help page (F1).
constexpr int kGeneralPageId = 144;

CDlgOptionGeneral::CDlgOptionGeneral(wxWindow* parent) : wxPanel(parent, kGeneralPageId)
{
    SetName("General Configuration");
    auto* page = new wxBoxSizer(wxVERTICAL);

    auto* explore = new wxStaticBoxSizer(wxVERTICAL, this, "Explore");
    wxWindow* box = explore->GetStaticBox();
    // The lambda copies the box pointer as it is here, so pointing `box` at the start-up group
    // further down does not move these check boxes.
    const auto check = [box, explore](int id, const char* text) {
        auto* control = new wxCheckBox(box, id, text);
        explore->Add(control, 0, wxALL, 4);
        return control;
    };
    browseWithoutParsing_ = check(kBrowseWithoutParsing, "&Browse .SWF files without parsing");
    exploreOwnerDraw_ = check(kExploreOwnerDraw, "Explore symbol in owner draw mode");
    // Korvex has one way of drawing thumbnails: the choice is kept for the
    // profile, but it changes nothing here.
    exploreOwnerDraw_->Disable();
    exploreOwnerDraw_->SetToolTip("Thumbnails are always drawn by Korvex's own renderer.");
    loadAllSymbols_ = check(kLoadAllSymbols, "Load all symbols before explore");
    overwriteWarning_ = check(kOverwriteWarning, "Open a popup window when the modified SWF file is saved");
    svgImageWarning_ = check(kSvgImageWarning, "Open a popup window if the new shape includes images");
    svgImageWarning_->Hide();
    auto* recent = new wxBoxSizer(wxHORIZONTAL);
    recent->Add(new wxStaticText(box, wxID_ANY, "Re&member"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // The starting value of 16 is replaced by Load before the page is shown.
    recentMax_ = new wxSpinCtrl(box, kRecentMax, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                kvx::kMaxRecentFiles, 16);
    recent->Add(recentMax_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    recent->Add(new wxStaticText(box, wxID_ANY, "items in Recent Files"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    recent->Add(new wxButton(box, kClearRecentFiles, "Clear All Recent Files"), 0, wxALIGN_CENTER_VERTICAL);
    explore->Add(recent, 0, wxALL, 4);
    page->Add(explore, 0, wxEXPAND | wxALL, 8);

    auto* startup = new wxStaticBoxSizer(wxVERTICAL, this, "At Startup");
    box = startup->GetStaticBox();
    // wxRB_GROUP on the first button starts the group and the next two join it, so choosing one
    // clears the others. They must be created one after another.
    openLastFile_ = new wxRadioButton(box, kOpenLastFile, "Open last browsing file", wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    openLastFolder_ = new wxRadioButton(box, kOpenLastFolder, "Open last browsing folder");
    openCustomFolder_ = new wxRadioButton(box, kOpenCustomFolder, "Open a custom folder");
    for (wxWindow* radio : {openLastFile_, openLastFolder_, openCustomFolder_}) startup->Add(radio, 0, wxALL, 4);
    auto* folder = new wxBoxSizer(wxHORIZONTAL);
    customFolder_ = new wxComboBox(box, kCustomFolderPath, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(320), -1));
    // The edit field is locked here instead of using wxCB_READONLY, because the list is empty and
    // a read-only combo box can show only strings from its list.
    customFolder_->SetEditable(false);
    browseFolder_ = new wxBitmapButton(box, kBrowseFolder, wxArtProvider::GetBitmap(wxART_FOLDER_OPEN, wxART_BUTTON));
    folder->Add(customFolder_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    folder->Add(browseFolder_, 0, wxALIGN_CENTER_VERTICAL);
    startup->Add(folder, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    page->Add(startup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(page);

    // Both prompts share one handler, which tells them apart by control id.
    Bind(wxEVT_CHECKBOX, &CDlgOptionGeneral::OnPromptFlag, this, kOverwriteWarning);
    Bind(wxEVT_CHECKBOX, &CDlgOptionGeneral::OnPromptFlag, this, kSvgImageWarning);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnableCustomFolder(false); }, kOpenLastFile);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnableCustomFolder(false); }, kOpenLastFolder);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnableCustomFolder(true); }, kOpenCustomFolder);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseFolder(); }, kBrowseFolder);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearRecentFiles(); }, kClearRecentFiles);
    // Setting a check box or radio button from code sends no event, so loading after the binding
    // does not write the prompts back to the profile. For the same reason Load has to call
    // EnableCustomFolder itself.
    Load(kvx::GetOptionValues().general);
}

void CDlgOptionGeneral::Load(const kvx::GeneralOptions& options)
{
    browseWithoutParsing_->SetValue(options.browseWithoutParsing != 0);
    exploreOwnerDraw_->SetValue(options.exploreSymbolOwnerDraw != 0);
    loadAllSymbols_->SetValue(options.loadAllSymbolsBeforeExplore != 0);
    // The prompts may have been answered "Do not ask me again." meanwhile.
    const kvx::ProfileStore& profile = kvx::AppProfile();
    // A value missing from the profile counts as 1, so a prompt is on until it has been turned
    // off.
    overwriteWarning_->SetValue(profile.GetInt(kvx::kGeneralOptionsSection, kvx::kOverwriteWarningValue, 1) != 0);
    svgImageWarning_->SetValue(profile.GetInt(kvx::kGeneralOptionsSection, kvx::kSvgImageWarningValue, 1) != 0);
    recentMax_->SetValue(options.recentFilesMax);

    CStartupOptions& startup = GetStartupOptions();
    // The Documents folder is written into the start-up record itself, not merely shown, so it
    // stays there even if the sheet is cancelled.
    if (startup.customFolderPath.empty())
        startup.customFolderPath = wxStandardPaths::Get().GetDocumentsDir().utf8_string();
    customFolder_->ChangeValue(wxString::FromUTF8(startup.customFolderPath));
    const CStartupOptions::Choice choice = startup.GetChoice();
    openLastFile_->SetValue(choice == CStartupOptions::Choice::LastFile);
    openLastFolder_->SetValue(choice == CStartupOptions::Choice::LastFolder);
    openCustomFolder_->SetValue(choice == CStartupOptions::Choice::CustomFolder);
    EnableCustomFolder(choice == CStartupOptions::Choice::CustomFolder);
}

// Leaves out the two prompts, which OnPromptFlag has already written. The owner-draw box is
// disabled, so its loaded value goes back unchanged except that any value other than 0 becomes 1.
void CDlgOptionGeneral::Store(kvx::GeneralOptions& options) const
{
    options.browseWithoutParsing = browseWithoutParsing_->GetValue() ? 1 : 0;
    options.exploreSymbolOwnerDraw = exploreOwnerDraw_->GetValue() ? 1 : 0;
    options.loadAllSymbolsBeforeExplore = loadAllSymbols_->GetValue() ? 1 : 0;
    options.recentFilesMax = recentMax_->GetValue();
    // Storing the number in the options is not enough: the new maximum is also passed on here.
    kvx::ApplyRecentFilesMax(options.recentFilesMax);

    CStartupOptions& startup = GetStartupOptions();
    // The path is stored whichever button is chosen, so a custom folder is remembered while "Open
    // last browsing file" is in force.
    startup.customFolderPath = customFolder_->GetValue().utf8_string();
    // The last file is the fallback when neither folder button is set.
    startup.SetChoice(openCustomFolder_->GetValue()   ? CStartupOptions::Choice::CustomFolder
                      : openLastFolder_->GetValue() ? CStartupOptions::Choice::LastFolder
                                                    : CStartupOptions::Choice::LastFile);
}

// Greys the path and its button without clearing the path, so switching to another choice and back
// loses nothing.
void CDlgOptionGeneral::EnableCustomFolder(bool enable)
{
    customFolder_->Enable(enable);
    browseFolder_->Enable(enable);
}

// Any id other than kOverwriteWarning is taken for the SVG prompt, so a further check box bound to
// this handler would need its own case.
void CDlgOptionGeneral::OnPromptFlag(wxCommandEvent& event)
{
    const char* name = event.GetId() == kOverwriteWarning ? kvx::kOverwriteWarningValue : kvx::kSvgImageWarningValue;
    kvx::AppProfile().SetInt(kvx::kGeneralOptionsSection, name, event.IsChecked() ? 1 : 0);
}

// The dialog starts from the folder shown. A new choice changes only the box and reaches the
// start-up record through Store; cancelling the dialog keeps the old path.
void CDlgOptionGeneral::OnBrowseFolder()
{
    CFolderDialog dialog(customFolder_->GetValue(), this);
    if (dialog.DoModal() == wxID_OK) customFolder_->ChangeValue(dialog.GetFolderPath());
}

// Clears the list at the click, without waiting for OK.
void CDlgOptionGeneral::OnClearRecentFiles()
{
    // The ribbon builds its recent-files drop-down from the list each time it opens.
    GetRecentFilesRecord().ClearRecords();
}

} // namespace kvx
