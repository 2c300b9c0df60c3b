/*
 * Opens the file and folder dialogs without showing a window and checks what they are set up with,
 * what they return and what they store. A modal hook answers in place of the user, so ShowModal
 * comes back at once. Dialogs with a settings name read their folder and filter from the shared
 * profile when constructed, so a test has to fill in the profile first. The filter is written back
 * only after a confirmed dialog.
 */
#include "appcore/app_profile.h"
#include "appui/file_dialog_ex.h"
#include "appui/folder_dialog.h"
#include "support/fixtures.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/modalhook.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// Descriptions and patterns alternate and "||" closes the list; wxWidgets wants no such ending, so
// the dialog has to drop it.
constexpr char kFlaFilter[] = "Flash Document (*.fla)|*.fla|All files|*||";

// Answers the system's file and folder dialogs, which are GTK's own windows,
// before they are shown; the answer is what ShowModal returns.
class AnswerDialogs : public wxModalDialogHook {
public:
    // The hook works from here until the object is destroyed, so its scope sets which dialogs it
    // answers. When several are alive, the newest is asked first.
    explicit AnswerDialogs(std::function<int(wxDialog&)> answer) : answer_(std::move(answer)) { Register(); }

protected:
    // An answer other than wxID_NONE becomes the result of ShowModal and keeps the dialog from
    // appearing; wxID_NONE would let it open.
    int Enter(wxDialog* dialog) override { return answer_(*dialog); }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog&)> answer_;
};

class FileDialogTest : public ::testing::Test {
protected:
    // The profile is shared by the whole process, so what an earlier test stored has to go first.
    FileDialogTest() { kvx::AppProfile().DeleteSection("File Dialogs"); }
    kvx::ProfileStore& profile = kvx::AppProfile();
};

TEST_F(FileDialogTest, SettingsNameReopensInTheLastFolderWithTheLastFilter)
{
    test::ScratchDir dir;
    const fs::path folder = dir / "F";
    fs::create_directory(folder);
    profile.SetInt("File Dialogs\\Export FLA", "Filter Index", 2);
    profile.SetString("File Dialogs\\Export FLA", "Last Path", folder.string());

    CFileDialogEx dialog("Export FLA", false, "fla", "movie.fla", kFlaFilter, nullptr);
    EXPECT_EQ(dialog.GetDirectory(), wxString::FromUTF8(folder.string()));
    EXPECT_EQ(dialog.GetFilterIndex(), 1) << "stored from 1";
    EXPECT_EQ(dialog.GetWildcard(), "Flash Document (*.fla)|*.fla|All files|*");
    EXPECT_TRUE(dialog.HasFdFlag(wxFD_SAVE) && dialog.HasFdFlag(wxFD_OVERWRITE_PROMPT));
    EXPECT_EQ(dialog.GetMessage(), "Save As");

    // Has to happen before the next dialog is constructed, because that is when the stored folder
    // is looked at.
    fs::remove(folder);
    profile.SetInt("File Dialogs\\Export FLA", "Filter Index", 3);
    CFileDialogEx later("Export FLA", true, "fla", "", kFlaFilter, nullptr);
    EXPECT_NE(later.GetDirectory(), wxString::FromUTF8(folder.string())) << "a folder that is gone is not used";
    EXPECT_EQ(later.GetFilterIndex(), 0) << "no third filter";
    EXPECT_TRUE(later.HasFdFlag(wxFD_OPEN) && later.HasFdFlag(wxFD_FILE_MUST_EXIST));
    EXPECT_EQ(later.GetMessage(), "Open");
}

TEST_F(FileDialogTest, ConfirmingStoresTheFilter_CancellingStoresNothing)
{
    {
        AnswerDialogs cancel([](wxDialog&) { return wxID_CANCEL; });
        CFileDialogEx dialog("Export FLA", false, "fla", "movie.fla", kFlaFilter, nullptr);
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        // The section was cleared by the fixture, so its absence shows that neither construction
        // nor cancelling writes to it.
        EXPECT_FALSE(profile.HasSection("File Dialogs\\Export FLA"));
    }
    AnswerDialogs confirm([](wxDialog& shown) {
        // Picks the second filter as a user would. The dialog counts from 0 and the profile from
        // 1, so the stored value checked at the end is 2.
        dynamic_cast<wxFileDialog&>(shown).SetFilterIndex(1);
        return wxID_OK;
    });
    CFileDialogEx plain(false, "swf", "copy.swf", wxFD_OVERWRITE_PROMPT, "Movies (*.swf)|*.swf|All files|*||", nullptr);
    EXPECT_EQ(plain.ShowModal(), wxID_OK);
    EXPECT_FALSE(profile.HasSection("File Dialogs")) << "the plain dialog keeps no settings";

    CFileDialogEx dialog("Export FLA", false, "fla", "movie.fla", kFlaFilter, nullptr);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(profile.GetInt("File Dialogs\\Export FLA", "Filter Index", 0), 2);
}

TEST(FolderDialog, TitledCurrentSelection_AndEmptyWhenNothingIsChosen)
{
    test::ScratchDir dir;
    wxString title;
    // The hook is the one place where the inner wxDirDialog can be reached, so the title is copied
    // out here.
    AnswerDialogs cancel([&](wxDialog& shown) {
        title = dynamic_cast<wxDirDialog&>(shown).GetMessage();
        return wxID_CANCEL;
    });
    CFolderDialog dialog(wxString::FromUTF8(dir.path().string()));
    EXPECT_EQ(dialog.DoModal(), wxID_CANCEL);
    EXPECT_TRUE(dialog.GetFolderPath().empty());
    EXPECT_EQ(title, "Current Selection");

    // The cancel hook is still alive, but this newer one is asked first. It confirms without
    // setting a path, which DoModal must turn into a cancel.
    AnswerDialogs confirm([](wxDialog&) { return wxID_OK; });
    CFolderDialog nowhere;
    EXPECT_EQ(nowhere.DoModal(), wxID_CANCEL) << "a choice without a folder counts as cancelled";
    EXPECT_TRUE(nowhere.GetFolderPath().empty());
}

} // namespace

} // namespace kvx
