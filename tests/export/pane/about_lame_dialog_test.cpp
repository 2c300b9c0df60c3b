/*
 * Checks how the LAME licence text is decoded and what the about dialog does with it. The first
 * test writes the same short text in several encodings and loads it back through the function
 * under test. The second puts the real licence file into the data folder, opens the dialog and
 * clicks its source link. An opener that records addresses takes the place of the browser
 * meanwhile, and is exchanged for the previous one at the end.
 */
#include "export/pane/about_lame_dialog.h"

#include "appui/online_help.h"
#include "support/fixtures.h"
#include "ui_actions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

TEST(AboutLame, LicenceTextIsReadInItsEncoding)
{
    test::ScratchDir scratch;
    struct Case {
        const char* what;
        std::string bytes;
        wxString text;
    };
    // The UTF-16 samples contain zero bytes, so their length of 10 is given: two for the mark and
    // eight for four letters. Without it the string would end at the first zero. In the Latin-1
    // sample the lone A9 is not valid UTF-8, which is what tells the two apart.
    const Case cases[] = {
        {"UTF-8", "GNU LIBRARY GENERAL PUBLIC LICENSE \xC2\xA9", wxString::FromUTF8("GNU LIBRARY GENERAL PUBLIC LICENSE \xC2\xA9")},
        {"UTF-8 with its mark", "\xEF\xBB\xBFLGPL", "LGPL"},
        {"UTF-16LE with its mark", std::string("\xFF\xFEL\0G\0P\0L\0", 10), "LGPL"},
        {"UTF-16BE with its mark", std::string("\xFE\xFF\0L\0G\0P\0L", 10), "LGPL"},
        {"Latin-1", "Copyright \xA9", wxString::FromUTF8("Copyright \xC2\xA9")},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        const auto path = scratch / "LGPL.txt";
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the load. The file is reused by the cases and must be emptied first.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(LoadLicenceText(wxString::FromUTF8(path.string())), c.text) << c.what;
    }
    EXPECT_EQ(LoadLicenceText(wxString::FromUTF8((scratch / "none.txt").string())),
              "Failed to open the license file: \r\nNo such file or directory");
}

TEST(AboutLame, ShowsTheLicenceAndTheEncoderVersion_AndTheLinkOpensInTheBrowser)
{
    std::vector<std::string> opened;
    const kvx::UrlOpener previous = kvx::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The licence the program ships, in the test's data folder.
    const std::filesystem::path shipped = std::filesystem::path(std::getenv("KORVEX_DATA_DIR")) / "LGPL.txt";
    // Has to be in place before the dialog is created, as its text is checked below.
    std::filesystem::copy_file(std::filesystem::path(KORVEX_RESOURCES) / "LGPL.txt", shipped,
                               std::filesystem::copy_options::overwrite_existing);
    auto* about = new CDlgAboutLame(nullptr);
    about->Show();
    test::WaitUntilDrawn(*about);
    const wxString licence = static_cast<wxTextCtrl*>(about->FindWindow(CDlgAboutLame::kLicenceId))->GetValue();
    EXPECT_TRUE(licence.Contains("GNU LIBRARY GENERAL PUBLIC LICENSE")) << licence.Left(200);
    EXPECT_TRUE(about->FindWindow(CDlgAboutLame::kVersionId)->GetLabel().Contains("3.")) << "libmp3lame 3.x";
    wxWindow* link = about->FindWindow(CDlgAboutLame::kSourceLinkId);
    // Clicks close to the left edge, at half height, so that the hit does not depend on how wide
    // the control is.
    test::ClickAt(*link, wxPoint(4, link->GetSize().y / 2));
    EXPECT_EQ(opened, std::vector<std::string>{CDlgAboutLame::kSourceAddress});
    test::SaveScreenshot("about-lame.png");
    about->Destroy();
    // A destroyed top-level window is deleted later, from the event loop, so the loop has to turn
    // before the test cleans up.
    test::PumpEvents(2);
    // The recording opener refers to the local vector and must not outlive this test.
    kvx::SetUrlOpener(previous);
    std::filesystem::remove(shipped);
}

} // namespace

} // namespace kvx
