/*
 * Checks when the splash window appears and goes, using a small picture written to the data folder
 * for the purpose. CSplashWnd keeps its enabled flag and its current window in static state shared
 * by the tests, so each must leave it hidden and switched off. The order is: picture on disk,
 * enable, show, then look at Current(), which is null when there is no splash.
 */
#include "controls/splash_window.h"

#include "appcore/app_folders.h"
#include "modal_helpers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/image.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Puts a splash picture into the test's data folder for as long as it lives.
class SplashPicture {
public:
    SplashPicture() : path_(fs::path(kvx::DataFolder()) / "splash.png")
    {
        wxInitAllImageHandlers();
        wxImage image(60, 40);
        image.SetRGB(wxRect(0, 0, 60, 40), 30, 60, 120);
        image.SaveFile(wxString::FromUTF8(path_.string()), wxBITMAP_TYPE_PNG);
    }
    // Also runs when an ASSERT leaves a test early, so the next one starts with no splash, the
    // flag off and no file. The error code keeps a failed removal from throwing in a destructor.
    ~SplashPicture()
    {
        CSplashWnd::HideSplashScreen();
        CSplashWnd::EnableSplashScreen(false);
        std::error_code ec;
        fs::remove(path_, ec);
    }

private:
    fs::path path_;
};

TEST(SplashWindow, ShownTwice_GivesOneSplash_HiddenGivesNone)
{
    SplashPicture picture;
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(nullptr);
    CSplashWnd* first = CSplashWnd::Current();
    ASSERT_NE(first, nullptr);
    // The window takes its size from the picture, 60 x 40.
    EXPECT_EQ(first->GetSize(), wxSize(60, 40));
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), first);
    CSplashWnd::HideSplashScreen();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST(SplashWindow, ModalDialog_HidesTheSplashBeforeItShows)
{
    SplashPicture picture;
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    bool splashGone = false;
    // Has to be set up before ShowModal, which blocks until the dialog ends. The splash is looked
    // up inside the callback, because afterwards it could not be told whether it went before or
    // after the dialog came up.
    test::WhenModalShows([&](wxDialog& dialog) {
        splashGone = CSplashWnd::Current() == nullptr;
        dialog.EndModal(wxID_OK);
    });
    wxDialog dialog(nullptr, wxID_ANY, "message");
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(splashGone);
}

TEST(SplashWindow, NotAllowed_ShowsNone)
{
    SplashPicture picture;
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST(SplashWindow, MissingOrDamagedPicture_ShowsNone)
{
    CSplashWnd::EnableSplashScreen(true);
    // No SplashPicture here, so the file is missing even though showing is enabled.
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    const fs::path path = fs::path(kvx::DataFolder()) / "splash.png";
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the splash tries to load it.
        std::ofstream(path) << "not a picture";
    }
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    fs::remove(path);
    CSplashWnd::EnableSplashScreen(false);
}

} // namespace

} // namespace kvx
