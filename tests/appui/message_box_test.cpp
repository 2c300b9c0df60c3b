/*
 * Checks message boxes in two ways. The fixture's tests install a presenter that stores the text,
 * caption and style of a box and returns a chosen answer, so nothing appears and the final wording
 * can be compared. The on-screen tests leave the presenter out and work on the real dialog through
 * test::WhenModalShows, to measure its width and press Escape.
 */
#include "appcore/display_helpers.h"
#include "appcore/error_report.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "modal_helpers.h"

namespace kvx {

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
        // The presenter captures this fixture, so it must not stay installed once the fixture is
        // gone; the destructor takes it out.
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString& caption, long style) {
            shown.push_back({text, caption, style});
            return answer;
        });
    }
    ~MessageBoxTest() override
    {
        kvx::SetMessageBoxPresenter(nullptr);
        // Needed for the test that installs the error reporter, and harmless for the others, which
        // leave it unset.
        kvx::SetErrorReporter(nullptr);
    }

    std::vector<Shown> shown;
    // Read at the moment a box is asked for, so a test can change it after the constructor has
    // run.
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
    // The presenter's answer comes back as it is, even for the second box, whose style has no No
    // button.
    answer = wxID_NO;
    EXPECT_EQ(MessageBoxFormat(wxYES_NO | wxCANCEL, u"Save &As...", {}), wxID_NO);
    EXPECT_EQ(MessageBoxFormat(wxOK, u"%d%% of %s", {50, u"x"}), wxID_NO);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Enregistrer &sous...");
    EXPECT_EQ(shown[1].text, "50% of x");
}

TEST_F(MessageBoxTest, LastErrorBoxes_ShowTheSystemText)
{
    // Set directly before the call that reads it, since other library calls in between may change
    // errno.
    errno = ENOENT;
    ShowLastErrorBox();
    errno = ENOSPC;
    ShowErrorWithLastError(50002);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(kvx::FromWx(shown[0].text), GetLastErrorText(ENOENT));
    // Only the start is compared: the text of the system error follows the line break.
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

// A long message wraps to a box of a sensible width, a path wider than
// that too, and no word of it is lost.
TEST(MessageBoxOnScreen, LongTexts_AreWrappedToASensibleWidth)
{
    const std::u16string sentence =
        u"You must select a Flash Movie file (*.swf; *.exe) in the Explorer List before you can convert it to "
        u"FLA/Flex/HTML5 or export resources from it.";
    // The 180 letters hold no blank, so this text can only be wrapped by breaking inside a word.
    const std::u16string path = u"Failed to open \"/" + std::u16string(180, u'a') + u".swf\"";
    for (const std::u16string& text : {sentence, path}) {
        int width = 0;
        wxString shown;
        test::WhenModalShows([&](wxDialog& dialog) {
            width = dialog.GetSize().x;
            // Joins the labels in child order, so the check holds whether the text stands in one
            // label or in several.
            for (wxWindow* child : dialog.GetChildren())
                if (auto* label = dynamic_cast<wxStaticText*>(child)) shown += label->GetLabel();
            test::ClickButton(dialog, wxID_OK);
        });
        kvx::AppMessageBox(text, wxOK | wxICON_INFORMATION);
        EXPECT_GT(width, 0);
        EXPECT_LT(width, 640);
        // Wrapping may put a line break in place of a blank or in the middle of a word. With
        // breaks and blanks taken out on both sides, what is compared is the remaining characters
        // and their order.
        shown.Replace("\n", "");
        shown.Replace(" ", "");
        wxString expected = kvx::ToWx(text);
        expected.Replace(" ", "");
        EXPECT_EQ(shown, expected);
    }
}

// Escape never says Yes: a question without Cancel takes it for No, one
// with Cancel for Cancel.
TEST(MessageBoxOnScreen, EscapeAnswersNoOrCancel)
{
    // The second case makes No the default button, which must not change what Escape answers.
    const struct {
        long style;
        int answer;
    } cases[] = {{wxYES_NO | wxICON_WARNING, wxID_NO},
                 {wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, wxID_NO},
                 {wxYES_NO | wxCANCEL | wxICON_QUESTION, wxID_CANCEL}};
    for (const auto& c : cases) {
        test::WhenModalShows([](wxDialog& dialog) { test::PressEscape(dialog); });
        EXPECT_EQ(kvx::AppMessageBox(u"Replace the existing files?", c.style), c.answer) << c.style;
    }
}

} // namespace

} // namespace kvx
