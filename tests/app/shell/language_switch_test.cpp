// Choosing another language from the language menu: the pending
// replacements are settled first, then the restart is asked for.
#include "edit_save_fixture.h"

#include "appcore/app_folders.h"
#include "appcore/lang_manager.h"
#include "appcore/program_restart.h"
#include "app/shell/open_path.h"
#include "browser/pane/page_edit_image.h"
#include "modal_helpers.h"
#include "support/image_files.h"

#include <fstream>
#include <wx/menu.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
namespace fc = frame_command;

// The order of the entries is the index the tests use: 0 is English, 1 Deutsch and 2 Italiano.
// Moving an entry changes what Choose(1) and Choose(2) pick.
constexpr char kCatalogue[] =
    "<languages>"
    "<lang elname=\"English\" ltype=\"en\" langrange=\"0409\" ltransdatas=\"\"/>"
    "<lang elname=\"Deutsch\" ltype=\"de\" langrange=\"0407\" ltransdatas=\"de.lng\"/>"
    "<lang elname=\"Italiano\" ltype=\"it\" langrange=\"0410\" ltransdatas=\"it.lng\"/>"
    "</languages>";

// Both questions are compared letter for letter with the recorded messages, so a change of wording
// in the program has to be made here too.
constexpr char kRestartQuestion[] =
    "To change the current language, the program should be restarted. Do you want to continue?";
constexpr char kSaveQuestion[] = "You have not saved your modifications. Save the changes now and proceed?";

// Three languages in the data folder, English in use.
class LanguageSwitchTest : public test::EditSaveFrameTest {
protected:
    LanguageSwitchTest()
    {
        fs::create_directories(Languages());
        // The temporary stream closes the file at the end of the statement, so the whole catalogue
        // is on disk before the manager is freed and fetched again below. A manager left by an
        // earlier test would answer with its own list.
        std::ofstream(Languages() / "Languages.xml") << kCatalogue;
        kvx::AppProfile().DeleteValue("", "Lang.name");
        FreeLangManager();
        GetLangManager();
    }
    ~LanguageSwitchTest() override
    {
        // This runs before the base destructors, while the frame still exists. The restart test
        // sets frame to null itself, hence the check.
        if (frame) frame->OnDiscardModifications();
        // With an error code remove_all reports a failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(Languages(), ec);
        FreeLangManager();
        kvx::AppProfile().DeleteValue("", "Lang.name");
        kvx::AppProfile().DeleteValue("", "Lang.type");
        kvx::AppProfile().DeleteValue("", "Lang.Data");
    }
    static fs::path Languages() { return fs::path(kvx::DataFolder()) / "Languages"; }

    // Sends the menu command of the language at this index, first id plus index, and then pumps
    // what the handler left queued. The answer to the questions has to be set before the call.
    void Choose(int index)
    {
        wxCommandEvent command(wxEVT_MENU, fc::IdOf(fc::kFirstLanguage) + index);
        frame->ProcessWindowEvent(command);
        test::PumpEvents();
    }
    // A movie of the shared ones with its first image replaced, not saved.
    void OpenWithAPendingReplacement()
    {
        // The movie is copied to the scratch folder so that the shared one stays as it is. An
        // ASSERT that fails in this method ends only the method, not the test that called it.
        const fs::path movie = scratch / "dojox__hfp.swf";
        fs::copy_file(test::FixturesDir() / "swf" / "dojox__hfp.swf", movie, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(OpenPathInExplorer(wxString::FromUTF8(movie.string())));
        test::PumpEvents();
        CResourceBar& pane = *frame->GetResourcePane();
        kvx::CResourceTree& tree = *pane.GetResourceTree();
        // The click selects the image first, and the edit command sent next works on that
        // selection. at(0) throws if the movie has no image.
        test::ClickTreeItem(pane, tree.GetChildren(tree.GetCategoryItem(kvx::TreeCategory::Image)).at(0));
        wxCommandEvent edit(wxEVT_MENU, CResourceBar::kEdit);
        pane.GetEventHandler()->ProcessEvent(edit);
        test::PumpEvents();
        const fs::path png = scratch / "new.png";
        const auto bytes = test::ImageFixture("rgb-8.png");
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        auto* page = static_cast<CPageEditImage*>(pane.GetImagePage());
        // The chooser stands in for the file dialog, which would wait for a user. It holds its own
        // copy of the path, because the page keeps it after this method has returned.
        page->SetFileChooser([png](const wxString&) { return wxString::FromUTF8(png.string()); });
        wxWindow* browse = page->FindWindow(CPageEditImage::kBrowseId);
        ASSERT_TRUE(browse && browse->IsShownOnScreen());
        test::ClickAt(*browse, wxPoint(browse->GetSize().x / 2, browse->GetSize().y / 2));
        ASSERT_EQ(Pending(), 1u);
    }
    size_t Pending() const { return frame->GetResourcePane()->GetResourceTree()->pendingEdits.GetCount(); }
};

TEST_F(LanguageSwitchTest, TheViewMenuListsTheLanguages_TheCurrentOneMarked_AndChoosingItAsksNothing)
{
    Build();
    wxMenuBar& menus = *frame->GetMenuBar();
    // The check marks are set by the update handlers, so they are read only after UpdateMenus has
    // run them.
    menus.UpdateMenus();
    for (int i = 0; i < 3; ++i) {
        wxMenuItem* item = menus.FindItem(fc::IdOf(fc::kFirstLanguage) + i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->IsChecked(), i == 0) << i;
    }
    EXPECT_EQ(menus.FindItem(fc::IdOf(fc::kFirstLanguage))->GetItemLabelText(), "English");
    Choose(0);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(frame->IsClosing());
}

TEST_F(LanguageSwitchTest, PendingReplacements_YesWithAFailingSaveStops_NoDropsThem_ThenNoToTheRestartKeepsTheProgram)
{
    Build();
    OpenWithAPendingReplacement();

    // Yes, and the save fails: the command stops there, nothing is lost.
    answer = wxID_YES;
    // Makes every save fail. It stays set for the second half too, where the answer No gets past
    // the question all the same.
    frame->FileReplacer().verify = [](const std::string&) { return false; };
    messages.clear();
    Choose(1);
    // The save question comes first and at least one more message follows it; its text is left
    // open, but it must not be the restart question.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], kSaveQuestion);
    for (const wxString& message : messages) EXPECT_NE(message, kRestartQuestion);
    EXPECT_EQ(Pending(), 1u);
    EXPECT_EQ(GetLangManager().GetCurrentIndex(), 0);
    EXPECT_FALSE(frame->IsClosing());

    // No drops the replacements; No to the restart makes the language the
    // one of the next start, and the program goes on.
    answer = wxID_NO;
    messages.clear();
    Choose(1);
    EXPECT_EQ(messages, (std::vector<wxString>{kSaveQuestion, kRestartQuestion}));
    EXPECT_EQ(Pending(), 0u);
    EXPECT_EQ(GetLangManager().GetCurrentIndex(), 1);
    EXPECT_FALSE(frame->IsClosing());
}

// Nothing is pending here, so the restart question is the only one. Cancel leaves the language at
// index 0, unlike No in the test above, which moves it.
TEST_F(LanguageSwitchTest, YesToTheRestart_ClosesTheWindowAndAsksForTheRestart_CancelChangesNothing)
{
    Build();
    answer = wxID_CANCEL;
    Choose(2);
    EXPECT_EQ(messages, std::vector<wxString>{kRestartQuestion});
    EXPECT_EQ(GetLangManager().GetCurrentIndex(), 0);

    answer = wxID_YES;
    // The weak reference turns null when the window is deleted. The fixture's own pointer does
    // not, so it is cleared by hand before ProcessIdle deletes the closed frame.
    const wxWeakRef<CMainFrame> window(frame);
    Choose(2);
    frame = nullptr;
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(window);
    EXPECT_TRUE(kvx::IsRestartRequested());
    EXPECT_EQ(GetLangManager().Current().name, "Italiano");
}

} // namespace

} // namespace kvx
