/*
 * Two settings dialogs that edit the application profile: the update schedule, and from it the
 * network settings. Both follow one path: the constructor builds the controls, InitControls fills
 * them from the profile, and OnOK writes them back before it ends the dialog. Cancel writes
 * nothing. The network dialog saves on its own OK, so cancelling the schedule dialog afterwards
 * does not undo what it stored.
 */
#include "appui/update_settings_dialog.h"

#include "appcore/app_profile.h"
#include "appui/message_box.h"
#include <algorithm>
#include <cctype>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

// The buttons become children of `parent`, while the returned sizer belongs to no one until the
// caller adds it to its own. Cancel needs no handler, because wxDialog closes on wxID_CANCEL by
// itself.
wxSizer* OkCancel(wxWindow* parent)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(parent, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, parent->FromDIP(6));
    buttons->Add(new wxButton(parent, wxID_CANCEL, "Cancel"));
    return buttons;
}

} // namespace

CDlgCheckForUpdatesSettings::CDlgCheckForUpdatesSettings(wxWindow* parent) : KxDialog(parent, "Settings")
{
    const int margin = FromDIP(10);
    autoCheck_ = new wxCheckBox(this, kAutoCheckId, "Automatically check for updates every");
    // The limits 1 and 365 are repeated by the clamp in InitControls; change both together.
    interval_ = new wxSpinCtrl(this, kIntervalId, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 365);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(autoCheck_, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(interval_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(6));
    row->Add(new wxStaticText(this, wxID_ANY, "days"), 0, wxALIGN_CENTER_VERTICAL);
    auto* network = new wxButton(this, kNetworkId, "&Network...");
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(row, 0, wxALL, margin);
    all->Add(network, 0, wxLEFT | wxRIGHT, margin);
    all->Add(OkCancel(this), 0, wxEXPAND | wxALL, margin);
    SetSizer(all);

    autoCheck_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { interval_->Enable(autoCheck_->GetValue()); });
    network->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CDlgNetwork dialog(this);
        dialog.ShowModal();
    });
    // This handler replaces the standard wxDialog treatment of OK, as it does not skip the event,
    // so OnOK has to call EndModal itself.
    Bind(wxEVT_BUTTON, &CDlgCheckForUpdatesSettings::OnOK, this, wxID_OK);
}

void CDlgCheckForUpdatesSettings::InitControls()
{
    const kvx::ProfileStore& profile = kvx::AppProfile();
    autoCheck_->SetValue(kvx::GetAutoCheckUpdates(profile));
    // A stored interval of 0 shows as 1 and one of 400 as 365; the profile itself changes only on
    // OK.
    interval_->SetValue(std::clamp(kvx::GetUpdateInterval(profile), 1, 365));
    // Setting the box from code sends no checkbox event, so the bound handler does not run and the
    // first state is set here.
    interval_->Enable(autoCheck_->GetValue());
}

void CDlgCheckForUpdatesSettings::OnOK(wxCommandEvent&)
{
    // The interval is saved even when the automatic check is off, so it is there again when the
    // user turns it back on.
    kvx::SaveUpdateSchedule(kvx::AppProfile(), autoCheck_->GetValue(), interval_->GetValue());
    EndModal(wxID_OK);
}

CDlgNetwork::CDlgNetwork(wxWindow* parent) : KxDialog(parent, "Network Settings")
{
    const int margin = FromDIP(10);
    const int gap = FromDIP(6);
    timeout_ = new wxSpinCtrl(this, kTimeoutId, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 15, 600);
    useProxy_ = new wxCheckBox(this, kUseProxyId, "&Use a proxy server for Internet connection");
    // The position in types_ is the number of the ProxyType: InitControls picks the button by it
    // and OnOK converts it back, so the order must match the enumeration. wxRB_GROUP on the first
    // button makes the three exclude one another.
    types_[0] = new wxRadioButton(this, kHttpId, "&HTTP proxy", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    types_[1] = new wxRadioButton(this, kSocks4Id, "SOCKS &4 proxy");
    types_[2] = new wxRadioButton(this, kSocks5Id, "SOCKS &5 proxy");
    address_ = new wxTextCtrl(this, kAddressId);
    // The range begins at 0 to let the control hold "no port"; OnOK refuses that value when the
    // proxy is in use.
    port_ = new wxSpinCtrl(this, kPortId, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 65535);
    proxyLabels_[0] = new wxStaticText(this, wxID_ANY, "&Address:");
    proxyLabels_[1] = new wxStaticText(this, wxID_ANY, "&Port:");

    auto* timeoutRow = new wxBoxSizer(wxHORIZONTAL);
    timeoutRow->Add(new wxStaticText(this, wxID_ANY, "&Connection timeout (seconds):"), 0, wxALIGN_CENTER_VERTICAL);
    timeoutRow->Add(timeout_, 0, wxLEFT, gap);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    for (wxRadioButton* type : types_) typeRow->Add(type, 0, wxRIGHT, gap);
    auto* hostRow = new wxBoxSizer(wxHORIZONTAL);
    hostRow->Add(proxyLabels_[0], 0, wxALIGN_CENTER_VERTICAL);
    hostRow->Add(address_, 1, wxLEFT | wxRIGHT, gap);
    hostRow->Add(proxyLabels_[1], 0, wxALIGN_CENTER_VERTICAL);
    hostRow->Add(port_, 0, wxLEFT, gap);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(timeoutRow, 0, wxALL, margin);
    all->Add(useProxy_, 0, wxLEFT | wxRIGHT, margin);
    all->Add(typeRow, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(hostRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(OkCancel(this), 0, wxEXPAND | wxALL, margin);
    address_->SetMinSize(wxSize(FromDIP(200), -1));
    SetSizer(all);

    useProxy_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableProxyControls(); });
    Bind(wxEVT_BUTTON, &CDlgNetwork::OnOK, this, wxID_OK);
}

void CDlgNetwork::InitControls()
{
    const kvx::ProfileStore& profile = kvx::AppProfile();
    const kvx::ProxySettings proxy = kvx::LoadProxySettings(profile);
    timeout_->SetValue(kvx::GetConnectionTimeout(profile));
    useProxy_->SetValue(proxy.useProxy);
    types_[int(proxy.type)]->SetValue(true);
    address_->ChangeValue(wxString::FromUTF8(proxy.address));
    // A port of 0 shows as an empty box.
    port_->SetValue(std::clamp(proxy.port, 0, 65535));
    // The test reads the stored port and not the control, so a negative one, clamped to 0 above,
    // is blanked as well.
    if (proxy.port <= 0) port_->SetValue(wxString());
    EnableProxyControls();
}

// Runs at every click on the check box and once from InitControls. Disabled controls keep their
// contents, so unticking and ticking again brings back what was typed.
void CDlgNetwork::EnableProxyControls()
{
    const bool on = useProxy_->GetValue();
    for (wxRadioButton* type : types_) type->Enable(on);
    for (wxWindow* label : proxyLabels_) label->Enable(on);
    address_->Enable(on);
    port_->Enable(on);
}

// Checks everything before it saves anything: a refused address or port returns early, with the
// dialog still open and neither the timeout nor the proxy values changed in the profile.
void CDlgNetwork::OnOK(wxCommandEvent&)
{
    kvx::ProxySettings proxy;
    proxy.useProxy = useProxy_->GetValue();
    kvx::ProfileStore& profile = kvx::AppProfile();
    if (proxy.useProxy) {
        // Blanks at both ends are dropped, so an entry of three blanks counts as empty and gets
        // the warning, while blanks inside stay. The cast is needed because UTF-8 bytes above 127
        // may be negative as char, which std::isspace does not accept.
        proxy.address = address_->GetValue().utf8_string();
        while (!proxy.address.empty() && std::isspace((unsigned char)proxy.address.back())) proxy.address.pop_back();
        while (!proxy.address.empty() && std::isspace((unsigned char)proxy.address.front())) proxy.address.erase(0, 1);
        if (proxy.address.empty()) {
            MessageBoxFormatId(wxOK | wxICON_WARNING, kNoProxyAddress, {});
            address_->SetFocus();
            return;
        }
        proxy.port = port_->GetValue();
        // A missing port gets only a bell and the focus, without a message box.
        if (proxy.port < 1) {
            port_->SetFocus();
            wxBell();
            return;
        }
        // One button of the group is set; with the third one the loop stores ProxyType(2).
        for (int i = 0; i < 3; ++i)
            if (types_[i]->GetValue()) proxy.type = kvx::ProxyType(i);
    } else {
        // The other proxy values are kept as they were.
        const kvx::ProxySettings kept = kvx::LoadProxySettings(profile);
        // Without these copies the defaults of a new ProxySettings would overwrite the stored
        // proxy. An address typed before the box was unticked is dropped: only the switch itself
        // changes.
        proxy.type = kept.type;
        proxy.address = kept.address;
        proxy.port = kept.port;
    }
    // The timeout applies with or without a proxy, so both branches lead here.
    kvx::SaveConnectionTimeout(profile, timeout_->GetValue());
    kvx::SaveProxySettings(profile, proxy);
    EndModal(wxID_OK);
}

} // namespace kvx
