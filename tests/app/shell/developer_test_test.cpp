#include "app/shell/test_import_dialog.h"

#include "appcore/app_profile.h"
#include "modal_helpers.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace {

void AnswerPassword(const wxString& password, int button = wxID_OK)
{
    test::WhenModalShows([password, button](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Password");
        for (wxWindow* child : dialog.GetChildren())
            if (auto* edit = dynamic_cast<wxTextCtrl*>(child)) edit->ChangeValue(password);
        test::ClickButton(dialog, button);
    });
}

class DeveloperTest : public ::testing::Test {
protected:
    DeveloperTest() { kvx::AppProfile().DeleteValue("Options", "DeveloperTestPassword"); }
    ~DeveloperTest() override { ReleaseTestImportDlg(); }
};

TEST_F(DeveloperTest, DefaultPassword_ShowsTheTestDialog)
{
    AnswerPassword("quarbel");
    RunDeveloperTest();
    ASSERT_TRUE(HasTestImportDlg());
    EXPECT_TRUE(GetTestImportDlg().IsShown());
}

TEST_F(DeveloperTest, WrongPasswordOrCancel_DoNothing)
{
    for (const char* wrong : {"Quarbel", "quarbel ", ""}) {
        AnswerPassword(wrong);
        RunDeveloperTest();
        EXPECT_FALSE(HasTestImportDlg()) << wrong;
    }
    AnswerPassword("quarbel", wxID_CANCEL);
    RunDeveloperTest();
    EXPECT_FALSE(HasTestImportDlg());
}

TEST_F(DeveloperTest, PasswordIsASetting)
{
    kvx::AppProfile().SetString("Options", "DeveloperTestPassword", "vexilor");
    AnswerPassword("quarbel");
    RunDeveloperTest();
    EXPECT_FALSE(HasTestImportDlg());
    AnswerPassword("vexilor");
    RunDeveloperTest();
    EXPECT_TRUE(HasTestImportDlg());
}

} // namespace
