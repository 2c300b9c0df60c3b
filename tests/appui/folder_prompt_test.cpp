/*
 * Checks that folder questions and errors raised by the folder helpers reach the user as message
 * boxes, also from a worker thread. A presenter set by the fixture records each box and returns a
 * prepared answer, so no window opens.
 */
#include "appcore/folder_tree.h"
#include "appui/folder_prompt.h"
#include "appui/message_box.h"
#include "support/fixtures.h"
#include "util/folder.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

namespace kvx {

namespace {

struct ShownPrompt {
    wxString text;
    long style = 0;
    bool onUiThread = false;
};

class FolderPromptTest : public ::testing::Test {
protected:
    FolderPromptTest()
    {
        kvx::InstallFolderPrompt();
        // The answer is read when a box comes up, so a test can change it between calls.
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long style) {
            shown.push_back({text, style, wxIsMainThread()});
            return answer;
        });
    }
    ~FolderPromptTest() override
    {
        // The presenter holds a pointer to this fixture, so it must be gone before the fixture is.
        kvx::SetMessageBoxPresenter(nullptr);
        SetFolderPrompt(nullptr);
    }

    std::vector<ShownPrompt> shown;
    int answer = wxID_YES;
};

TEST_F(FolderPromptTest, CreateFolderQuestion_AndFailure_AreMessageBoxes)
{
    test::ScratchDir dir;
    const std::string folder = (dir / "new").string();
    answer = wxID_NO;
    EXPECT_FALSE(kvx::EnsureFolderExists(folder, true));
    answer = wxID_YES;
    EXPECT_TRUE(kvx::EnsureFolderExists(folder, true));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    answer = wxID_OK;
    // This path is a regular file on Linux, so using it as a folder fails with the "Not a
    // directory" text checked below.
    EXPECT_FALSE(kvx::CheckTargetFolderWritable("/proc/version"));

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Directory \"" + wxString::FromUTF8(folder) + "\" does not exist. Would you like to create it now?");
    EXPECT_EQ(shown[0].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(shown[2].text, "Failed to create directory:\r\nNot a directory");
    EXPECT_EQ(shown[2].style, wxOK | wxICON_ERROR);
}

TEST_F(FolderPromptTest, WorkerThreadWaitsForTheBoxOnTheUiThread)
{
    test::ScratchDir dir;
    const std::string folder = (dir / "from-worker").string();
    // The value -1 means still running, which keeps it apart from the results 0 and 1.
    std::atomic<int> result{-1};
    // The worker's question is shown by the main thread, so joining at once would leave both
    // waiting for each other. The loop below handles events until a result is in, and only then is
    // the thread joined.
    std::thread worker([&] { result = kvx::EnsureFolderExists(folder, true) ? 1 : 0; });
    while (result == -1) wxTheApp->Yield(true);
    worker.join();
    EXPECT_EQ(result, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].onUiThread);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace

} // namespace kvx
