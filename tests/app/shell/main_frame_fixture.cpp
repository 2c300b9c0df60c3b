/*
 * Puts the profile, the start-up options, the recent files and the intro movie into a known state
 * before each test and clears them after it. Tests write their profile values between the
 * constructor and Build, because the frame reads them as it starts. CloseFrame sets frame to null,
 * which tells the destructor that no window is left to destroy.
 */
#include "main_frame_fixture.h"

#include "appcore/app_folders.h"
#include "appcore/app_profile.h"
#include "appcore/option_values.h"
#include "appcore/startup_options.h"
#include "appcore/history_records.h"
#include "browser/core/current_movie.h"

#include <wx/app.h>

namespace kvx {

namespace fs = std::filesystem;

namespace test {

namespace {

const char* const kSections[] = {"AppRun",        "Options",       "Windows\\Main", "Workspace",
                                 "Explorer Tree", "Explorer List", "Explorer Bar"};

} // namespace

MainFrameTest::MainFrameTest()
{
    kvx::ReleaseOptionValues();
    for (const char* section : kSections) kvx::AppProfile().DeleteSection(section);
    ReleaseStartupOptions();
    // Deleted a second time, so that nothing the release above leaves in the section reaches the
    // test.
    kvx::AppProfile().DeleteSection("Options");
    const auto movies = CorpusMovies();
    if (!movies.empty()) fs::copy_file(movies.front(), IntroPath(), fs::copy_options::overwrite_existing);
    GetRecentFilesRecord().ClearRecords();
}

MainFrameTest::~MainFrameTest()
{
    // Destroy only schedules the frame; ProcessIdle deletes it, so the window is gone before the
    // parser is.
    if (frame) frame->Destroy();
    wxTheApp->ProcessIdle();
    // As the program's exit does: the next frame starts without a movie.
    DeleteSwfParser();
    GetRecentFilesRecord().ClearRecords();
    ReleaseStartupOptions();
    kvx::ReleaseOptionValues();
    std::error_code ec;
    fs::remove(IntroPath(), ec);
}

CMainFrame& MainFrameTest::Build()
{
    frame = new CMainFrame;
    wxTheApp->SetTopWindow(frame);
    EXPECT_TRUE(frame->LoadFrame());
    frame->Show();
    frame->FollowStartupChoice();
    wxTheApp->Yield();
    return *frame;
}

void MainFrameTest::CloseFrame()
{
    frame->Close();
    frame = nullptr;
    wxTheApp->ProcessIdle();
}

fs::path MainFrameTest::IntroPath() const { return fs::path(kvx::DataFolder()) / "Korvex Intro.swf"; }

void MainFrameTest::SetReturningUser() { kvx::AppProfile().SetInt("AppRun", "NoFirst-Run", 1); }

} // namespace test

} // namespace kvx
