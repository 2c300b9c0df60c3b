// "About": the product title with its version and build, and the links to
// the maker's web site and support.
#pragma once

#include "appcore/app_identity.h"
#include "appui/kx_dialog.h"

#include <string>

namespace kvx {

class CAboutDlg : public KxDialog {
public:
    static constexpr int kTitleId = 1077;
    static constexpr int kBuildId = 1078;
    static constexpr int kBaseworkId = 1339;
    static constexpr int kVexanId = 1340;
    static constexpr int kVTFormatId = 1341;
    static constexpr int kSupportLinkId = 1057;
    static constexpr int kWebLinkId = 1058;

    explicit CAboutDlg(wxWindow* parent, const kvx::AppIdentity& identity = kvx::GetAppIdentity());

private:
    void InitControls() override;

    const kvx::AppIdentity identity_;
};

// A version line: the translated label, a blank and the entry cut before its
// first "(" ("Build:" and "4642 (beta)" give "Build: 4642 ").
wxString AboutEntryLine(const wxString& translatedLabel, const std::string& entry);

} // namespace kvx
