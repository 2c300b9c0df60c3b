/*
 * Checks the message box functions without opening a window. The fixture swaps in a presenter that
 * stores a box's text, caption and style and answers with a preset button, so a test calls a
 * function and then reads what would have been shown. The presenter and the error reporter are set
 * through free functions and would outlast a test, so the fixture's destructor resets both.
 */
#include "app/core/display_helpers.h"
#include "app/core/error_report.h"
#include "app/ui/message_box.h"
#include "app/ui/wx_text.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

namespace {

struct Shown {
    wxString text;
    wxString caption;
    long style = 0;
};

// Records the boxes instead of showing them and answers `answer`.
class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest()
    {
        // The lambda captures this, so it must be unregistered before the fixture dies; the
        // destructor does that.
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString& caption, long style) {
            shown.push_back({text, caption, style});
            return answer;
        });
    }
    ~MessageBoxTest() override
    {
        kvx::SetMessageBoxPresenter(nullptr);
        kvx::SetErrorReporter(nullptr);
    }

    std::vector<Shown> shown;
    int answer = wxID_OK;
};

TEST_F(MessageBoxTest, BadTranslationOfTheFormat_ShowsTheEnglishTextWithThePath)
{
    // The French file turns "%s" into "%d".
    EXPECT_EQ(MessageBoxFormatId(wxOK | wxICON_ERROR, 62109, {"/tmp/no such.swf"}), wxID_OK);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Failed to open \"/tmp/no such.swf\"\nThe file does not exist or is not accessible.");
    EXPECT_EQ(shown[0].caption, "Korvex FR");
    EXPECT_EQ(shown[0].style, wxOK | wxICON_ERROR);
}

TEST_F(MessageBoxTest, FinalTextIsTranslatedOnceMore)
{
    answer = wxID_NO;
    EXPECT_EQ(MessageBoxFormat(wxYES_NO | wxCANCEL, u"Save &As...", {}), wxID_NO);
    // The answer is still wxID_NO, so an OK box returns it too: the result comes straight from the
    // presenter.
    EXPECT_EQ(MessageBoxFormat(wxOK, u"%d%% of %s", {50, u"x"}), wxID_NO);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Enregistrer &sous...");
    EXPECT_EQ(shown[1].text, "50% of x");
}

TEST_F(MessageBoxTest, LastErrorBoxes_ShowTheSystemText)
{
    // errno is set right before the call because the box takes its text from the last error.
    errno = ENOENT;
    ShowLastErrorBox();
    errno = ENOSPC;
    ShowErrorWithLastError(50002);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(kvx::FromWx(shown[0].text), GetLastErrorText(ENOENT));
    EXPECT_TRUE(shown[1].text.StartsWith("Failed to create directory:\r\n")) << shown[1].text;
    EXPECT_EQ(shown[1].style, wxOK | wxICON_ERROR);
}

TEST_F(MessageBoxTest, HeadlessErrorReports_BecomeErrorBoxes)
{
    kvx::InstallErrorReporter();
    kvx::ReportError(u"Something failed");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Something failed");
    EXPECT_EQ(shown[0].style, wxOK | wxICON_ERROR);
}

} // namespace
