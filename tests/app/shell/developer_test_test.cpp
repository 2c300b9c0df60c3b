/*
 * Checks that the test import dialog opens just for the password whose record is in the profile,
 * and then drives that dialog through a run over a scratch folder of movies. RunDeveloperTest asks
 * in a modal dialog, so AnswerPassword has to be called before it to have the answer ready. The
 * profile, the dialog and the message box presenter are shared by the tests of the process, and
 * the fixture resets them around each one.
 */
#include "app/shell/test_import_dialog.h"

#include "appcore/app_profile.h"
#include "appcore/password_record.h"
#include "appui/message_box.h"
#include "modal_helpers.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "ui_actions.h"

#include <fstream>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

void AnswerPassword(const wxString& password, int button = wxID_OK)
{
    // The lambda runs later, when the dialog is up, so it holds copies of the password and the
    // button.
    test::WhenModalShows([password, button](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Password");
        for (wxWindow* child : dialog.GetChildren())
            if (auto* edit = dynamic_cast<wxTextCtrl*>(child)) edit->ChangeValue(password);
        test::ClickButton(dialog, button);
    });
}

// Starts a test without a password record or import settings, whatever an earlier one left in the
// profile.
class DeveloperTest : public ::testing::Test {
protected:
    DeveloperTest()
    {
        kvx::AppProfile().DeleteValue("Options", "DeveloperTestPassword");
        kvx::AppProfile().DeleteSection("Test Import");
    }
    ~DeveloperTest() override
    {
        ReleaseTestImportDlg();
        // A presenter may hold a reference to a local of the test that set it, and that local is
        // gone by now.
        kvx::SetMessageBoxPresenter(nullptr);
    }
};

TEST_F(DeveloperTest, WithoutAPasswordRecord_NothingOpens)
{
    // The empty password is tried too: a missing record must not count as a record of an empty
    // password.
    for (const char* password : {"quarbel", ""}) {
        AnswerPassword(password);
        RunDeveloperTest();
        EXPECT_FALSE(HasTestImportDlg()) << password;
    }
}

TEST_F(DeveloperTest, WrongPasswordOrCancel_DoNothing)
{
    kvx::AppProfile().SetString("Options", "DeveloperTestPassword", kvx::MakePasswordRecord("quarbel"));
    // Near misses: another case, a trailing space, and nothing at all.
    for (const char* wrong : {"Quarbel", "quarbel ", ""}) {
        AnswerPassword(wrong);
        RunDeveloperTest();
        EXPECT_FALSE(HasTestImportDlg()) << wrong;
    }
    // The right password with Cancel shows that the button decides as well.
    AnswerPassword("quarbel", wxID_CANCEL);
    RunDeveloperTest();
    EXPECT_FALSE(HasTestImportDlg());
}

TEST_F(DeveloperTest, PasswordIsASettingKeptAsAHash)
{
    // The other test accepts "quarbel"; with this record it must fail, so the profile decides and
    // not a fixed word.
    kvx::AppProfile().SetString("Options", "DeveloperTestPassword", kvx::MakePasswordRecord("vexilor"));
    // A record that is the password itself is no record.
    AnswerPassword("quarbel");
    RunDeveloperTest();
    EXPECT_FALSE(HasTestImportDlg());
    AnswerPassword("vexilor");
    RunDeveloperTest();
    ASSERT_TRUE(HasTestImportDlg());
    EXPECT_TRUE(GetTestImportDlg().IsShown());
    EXPECT_EQ(kvx::AppProfile().GetString("Options", "DeveloperTestPassword").find("vexilor"), std::string::npos);
}

TEST_F(DeveloperTest, RunOverAFolder_LogsEveryMovieAndEndsWithTheCounts)
{
    test::ScratchDir scratch;
    const auto write = [](const fs::path& path, const std::vector<uint8_t>& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write(scratch / "movies" / "rectangle.swf", test::kit::OneRectangle());
    write(scratch / "movies" / "sub" / "class.swf", test::kit::As2Class());
    // The settings are written before the dialog is fetched, because its list is expected to be
    // filled from them when it shows.
    kvx::AppProfile().SetString("Test Import", "SWF Path", (scratch / "movies").string());
    kvx::AppProfile().SetInt("Test Import", "Include Sub Folders", 0);
    kvx::AppProfile().SetString("Test Import", "Log Path", (scratch / "log").string());
    kvx::AppProfile().SetString("Test Import", "Fla Path", (scratch / "fla").string());
    kvx::AppProfile().SetString("Test Import", "ActionScript Path", (scratch / "as").string());

    CDlgTestImport& dialog = GetTestImportDlg();
    dialog.Show();
    test::WaitUntilDrawn(dialog);
    auto* list = static_cast<wxCheckListBox*>(dialog.FindWindow(CDlgTestImport::kList));
    ASSERT_EQ(list->GetCount(), 1u) << "sub-folders off: the top-level movie only";
    wxCheckBox* sub = static_cast<wxCheckBox*>(dialog.FindWindow(CDlgTestImport::kIncludeSubFolders));
    // A click near the left edge meets the box itself. The list is read again by the click on
    // Reload below.
    test::ClickAt(*sub, wxPoint(8, sub->GetSize().y / 2));
    wxWindow* reload = dialog.FindWindow(CDlgTestImport::kReload);
    test::ClickAt(*reload, wxPoint(reload->GetSize().x / 2, reload->GetSize().y / 2));
    ASSERT_EQ(list->GetCount(), 2u);
    test::SaveScreenshot("developer-test.png");

    std::vector<wxString> shown;
    kvx::SetMessageBoxPresenter([&shown](wxWindow*, const wxString& text, const wxString&, long) {
        shown.push_back(text);
        return wxID_OK;
    });
    // Three runs over two movies must still end in one message with "Tested: 2", not 6.
    static_cast<wxSpinCtrl*>(dialog.FindWindow(CDlgTestImport::kLoop))->SetValue(3);
    wxWindow* start = dialog.FindWindow(CDlgTestImport::kStart);
    test::ClickAt(*start, wxPoint(start->GetSize().x / 2, start->GetSize().y / 2));
    // The run advances while events are pumped. The limit makes a run that hangs fail at the next
    // line instead of blocking the tests.
    for (int round = 0; round < 100000 && dialog.IsRunning(); ++round) test::PumpEvents(1);
    ASSERT_FALSE(dialog.IsRunning());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].StartsWith("Done.\r\n\r\n   Tested: 2\r\n   Failed: 0\r\n")) << shown[0];
    EXPECT_TRUE(shown[0].Contains((scratch / "log" / "testimport.log").string())) << shown[0];
    // The output repeats the source's sub-folders: movies/sub/class.swf becomes
    // fla/sub/~class.fla.
    EXPECT_TRUE(fs::exists(scratch / "fla" / "sub" / "~class.fla"));
    // Three runs, and the log holds the last.
    const std::vector<uint8_t> log = test::ReadBytes(scratch / "log" / "testimport.log");
    std::string ascii;
    // The log has two bytes a character, low byte first, so the bytes 41 00 42 00 (hex) become
    // "AB". The bound i + 1 leaves out an odd last byte.
    for (size_t i = 0; i + 1 < log.size(); i += 2) ascii += char(log[i]);
    size_t imports = 0;
    for (size_t at = ascii.find(": Import "); at != std::string::npos; at = ascii.find(": Import ", at + 1)) ++imports;
    // One line for each of the two movies; six would mean that the runs were appended to each
    // other.
    EXPECT_EQ(imports, 2u) << ascii;
}

} // namespace

} // namespace kvx
