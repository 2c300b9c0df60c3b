/*
 * Shows the components a CComponentIndex knows and lets the user scan for them again. InitControls
 * fills the rows from the stored versions; OnUpdate clears them and starts a scan, whose reports
 * reach AddRow and ScanEnded through CallAfter. From the first Update until the destructor, the
 * index holds a pointer to this dialog as its listener. busy_ and the disabled Update button mark
 * the time in between a scan's start and its end.
 */
#include "export/pane/scan_component_dialog.h"

#include "appcore/app_folders.h"
#include "appcore/lang_manager.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "controls/notice_strip.h"

#include <filesystem>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace kvx {

namespace {

constexpr unsigned kComponentsColumn = 248;
constexpr unsigned kStatusColumn = 249;
constexpr unsigned kVersionFormat = 250;
constexpr unsigned kOk = 252;
constexpr unsigned kUnknown = 253;

} // namespace

CDlgScanComponent::CDlgScanComponent(wxWindow* parent, CComponentIndex& index)
    : KxDialog(parent, "System Components"), index_(index)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(this, wxID_ANY, "Scan and update Components' (swc) information in your system.");
    text->Disable();
    sizer->Add(text, 0, wxALL, FromDIP(8));
    hint_ = new CNoticeStrip;
    hint_->Create(this);
    sizer->Add(hint_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    list_ = new wxListCtrl(this, kListId, wxDefaultPosition, FromDIP(wxSize(460, 260)),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    sizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    update_ = new wxButton(this, kUpdateId, "Update");
    update_->SetDefault();
    buttons->Add(update_, 0, wxRIGHT, FromDIP(8));
    buttons->Add(new wxButton(this, wxID_OK, "Exit"));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(8));
    SetSizer(sizer);
    // Escape and the close box leave it open: only "Exit" ends it.
    SetEscapeId(wxID_NONE);
    // "Exit" carries wxID_OK, which ends the modal loop without a close event, so this veto does
    // not hold it back.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) { event.Veto(); });
    Bind(wxEVT_BUTTON, &CDlgScanComponent::OnUpdate, this, kUpdateId);
    // Asked for as the mouse moves, so the wait cursor stays over the dialog while busy_ is set.
    Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& event) {
        if (busy_) event.SetCursor(wxCursor(wxCURSOR_WAIT));
        else event.Skip();
    });
}

// The index is only referenced, not owned, and must not keep a pointer to a destroyed dialog.
CDlgScanComponent::~CDlgScanComponent() { index_.SetListener(nullptr); }

void CDlgScanComponent::InitControls()
{
    list_->InsertColumn(0, kvx::ToWx(LangString(kComponentsColumn)), wxLIST_FORMAT_LEFT, FromDIP(380));
    list_->InsertColumn(1, kvx::ToWx(LangString(kStatusColumn)), wxLIST_FORMAT_LEFT, FromDIP(60));
    // CurrentList follows the selected version, so the loop has to switch the index itself; the
    // version found here is selected again afterwards so that other users of the index see no
    // change.
    const int remembered = index_.CurrentVersion();
    for (int version = CComponentIndex::kFirstVersion; version <= CComponentIndex::kLastVersion; ++version) {
        index_.SelectVersion(version);
        for (const ComponentEntry& entry : index_.CurrentList().entries) {
            // With an error code, exists returns false instead of throwing when a path cannot be
            // examined, and the row gets the kUnknown status.
            std::error_code error;
            AddRow(entry.swcPath, version, std::filesystem::exists(entry.swcPath, error));
        }
    }
    index_.SelectVersion(remembered);
    if (list_->GetItemCount() == 0) hint_->SetNotice(kvx::ToWx(ComponentSetupHint()));
}

void CDlgScanComponent::AddRow(const std::string& swcPath, int version, bool exists)
{
    const std::string name = std::filesystem::path(swcPath).filename().string();
    const wxString text = wxString::FromUTF8(name) + kvx::ToWx(FormatLangString(kVersionFormat, {version}));
    hint_->SetNotice({});
    // Rows go in at the top, so row 0 is the new one for SetItem below and the latest component is
    // listed first.
    list_->InsertItem(0, text);
    list_->SetItem(0, 1, kvx::ToWx(LangString(exists ? kOk : kUnknown)));
}

void CDlgScanComponent::OnUpdate(wxCommandEvent&)
{
    list_->DeleteAllItems();
    update_->Disable();
    // Set before StartScan, so that no early report is lost.
    index_.SetListener(this);
    busy_ = true;
    wxSetCursor(wxCursor(wxCURSOR_WAIT));
    if (!index_.FindFlashAuthoringTools()) {
        // No scan starts on this path, so OnScanEnded will not come; the button and cursor are
        // restored here, before the message box waits for the user.
        ScanEnded();
        MessageBoxFormat(wxOK | wxICON_INFORMATION,
                         u"No Flash authoring tool folder is set. Add lines such as \"Flash8=/path/to/Flash 8\" "
                         u"to the section [Components] of %s.",
                         {kvx::ProfilePath()});
        return;
    }
    index_.StartScan();
}

// From the scan's thread: the window is only touched on the window thread.
void CDlgScanComponent::OnComponentScanned(const std::string& swcPath, int version)
{
    // The path is captured by value, as the call runs after this method has returned. A scanned
    // component gets the kOk status without the disk check InitControls makes.
    CallAfter([this, swcPath, version] { AddRow(swcPath, version, true); });
}

// Queued calls run in order, so components reported before the end are listed before Update is
// enabled again.
void CDlgScanComponent::OnScanEnded() { CallAfter(&CDlgScanComponent::ScanEnded); }

void CDlgScanComponent::ScanEnded()
{
    update_->Enable();
    // A plain bool is enough, as it is written only on the window thread, here and in OnUpdate.
    busy_ = false;
    wxSetCursor(wxNullCursor);
}

} // namespace kvx
