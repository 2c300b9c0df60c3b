// "Settings" of the update check (how often) and "Network Settings" (time-out
// and proxy), both kept in the profile when OK closes them.
#pragma once

#include "appcore/update_settings.h"
#include "appui/kx_dialog.h"

class wxCheckBox;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;
class wxWindow;

namespace kvx {

class CDlgCheckForUpdatesSettings : public KxDialog {
public:
    static constexpr int kAutoCheckId = 1013;
    static constexpr int kIntervalId = 1012;
    static constexpr int kNetworkId = 1037;

    explicit CDlgCheckForUpdatesSettings(wxWindow* parent);

private:
    void InitControls() override;
    void OnOK(wxCommandEvent& event);

    wxCheckBox* autoCheck_ = nullptr;
    wxSpinCtrl* interval_ = nullptr;
};

class CDlgNetwork : public KxDialog {
public:
    static constexpr int kTimeoutId = 1020;
    static constexpr int kUseProxyId = 1027;
    static constexpr int kHttpId = 1024;
    static constexpr int kSocks4Id = 1025;
    static constexpr int kSocks5Id = 1026;
    static constexpr int kAddressId = 1018;
    static constexpr int kPortId = 1019;
    static constexpr unsigned kNoProxyAddress = 5021;  // "Please enter a valid proxy address."

    explicit CDlgNetwork(wxWindow* parent);

private:
    void InitControls() override;
    void EnableProxyControls();
    void OnOK(wxCommandEvent& event);

    wxSpinCtrl* timeout_ = nullptr;
    wxCheckBox* useProxy_ = nullptr;
    wxRadioButton* types_[3] = {};
    wxTextCtrl* address_ = nullptr;
    wxSpinCtrl* port_ = nullptr;
    wxWindow* proxyLabels_[2] = {};
};

} // namespace kvx
