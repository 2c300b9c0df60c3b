// "About LAME MP3 Encoder": what the sound export encodes MP3 with, the
// encoder's version, where its source is, and its licence.
#pragma once

#include "appui/kx_dialog.h"

namespace kvx {

class CDlgAboutLame : public KxDialog {
public:
    static constexpr int kSourceLinkId = 1039;
    static constexpr int kLicenceId = 1038;
    static constexpr int kVersionId = 1040;
    // The encoder project's source-code page.
    static constexpr char kSourceAddress[] = "https://lame.sourceforge.io/download.php";

    explicit CDlgAboutLame(wxWindow* parent);

    const wxString& LicenceText() const { return licenceText_; }

private:
    void InitControls() override;

    wxString licenceText_;
};

// The licence file's text: UTF-8, or UTF-16 when it begins with its
// byte-order mark (either order); the mark itself is dropped. A file that
// cannot be read gives string 270 with the reason.
wxString LoadLicenceText(const wxString& path);

} // namespace kvx
