/*
 * Answers the prompt about an already existing file from a handler that works its modal dialog.
 * Ask blocks until that dialog closes, so the handler has to be installed before the dialog can
 * open. The fixture's file supplies the name and size shown, and the returned answer pairs a
 * choice with an apply-to-all flag. One test asks from a second thread while the main thread
 * processes the events.
 */
#include "export/pane/file_exists_dialog.h"
#include "modal_helpers.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

struct FileExistsDialogTest : ::testing::Test {
    // 1536 bytes are 1.5 KB and the label is expected to read 2 KB, so the size must not be cut
    // down to 1 KB.
    FileExistsDialogTest() { test::WriteFile(existing, test::ByteVector(1536, 0)); }

    // Asks about the file and lets `press` answer the prompt.
    OverwriteAnswer AskWith(std::function<void(wxDialog&)> press)
    {
        test::WhenModalShows(std::move(press));
        return prompt.Ask(existing.string());
    }

    test::ScratchDir scratch;
    std::filesystem::path existing = scratch / "a.png";
    kvx::WxOverwritePrompt prompt;
};

TEST_F(FileExistsDialogTest, NamesTheFileWithItsSize_ButtonsAnswerWithOrWithoutApplyToAll)
{
    wxString message, size;
    OverwriteAnswer answer = AskWith([&](wxDialog& dialog) {
        message = dialog.FindWindow(CDlgFileExists::kMessage)->GetLabel();
        size = dialog.FindWindow(CDlgFileExists::kSize)->GetLabel();
        dynamic_cast<wxCheckBox*>(dialog.FindWindow(CDlgFileExists::kApplyAll))->SetValue(true);
        test::ClickButton(dialog, CDlgFileExists::kOverwrite);
    });
    EXPECT_EQ(message, "This folder already contains a file named 'a.png'.");
    EXPECT_EQ(size, "2 KB");
    EXPECT_EQ(answer.answer, OverwriteChoice::Overwrite);
    EXPECT_TRUE(answer.applyToAll);

    answer = AskWith([](wxDialog& dialog) { test::ClickButton(dialog, CDlgFileExists::kSkip); });
    EXPECT_EQ(answer.answer, OverwriteChoice::Skip);
    EXPECT_FALSE(answer.applyToAll);

    // Escape cancels, and a Cancel holds for the rest of the run.
    answer = AskWith([](wxDialog& dialog) { test::PressEscape(dialog); });
    EXPECT_EQ(answer.answer, OverwriteChoice::Cancel);
    EXPECT_TRUE(answer.applyToAll);
}

TEST_F(FileExistsDialogTest, AWriterOnAnotherThread_WaitsForTheAnswerOfTheUiThread)
{
    // Zero means no answer yet: the loop below ends only on a nonzero choice, which Skip therefore
    // has to be.
    std::atomic<int> choice{0};
    std::thread writer([&] { choice = int(prompt.Ask(existing.string()).answer); });
    // The writer's call reaches this thread as an event; the answer is given
    // in the dialog that event shows.
    while (!wxTheApp->HasPendingEvents()) wxMilliSleep(1);
    // Installed before the first Yield, because Yield runs the queued event that opens the dialog.
    test::WhenModalShows([](wxDialog& dialog) { test::ClickButton(dialog, CDlgFileExists::kSkip); });
    while (choice == 0) wxTheApp->Yield(true);
    writer.join();
    EXPECT_EQ(choice, int(OverwriteChoice::Skip));
}

} // namespace

} // namespace kvx
