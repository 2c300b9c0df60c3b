/*
 * Opens the message box with a tick box for real and answers it from a modal hook set just before
 * each call, since Show blocks until the dialog ends. The tests follow the state that is passed in
 * by reference and written back only for some answers, then check the captions, the default
 * button, the button row and the wrapping of long messages.
 */
#include "controls/check_message_box.h"
#include "modal_helpers.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

using namespace kvx;

// Searches only direct children, and returns null when none of them is a check box.
wxCheckBox* Check(wxDialog& dialog)
{
    for (wxWindow* child : dialog.GetChildren())
        if (auto* check = dynamic_cast<wxCheckBox*>(child)) return check;
    return nullptr;
}

// Returns the first static text among the direct children, so the message has to be created before
// any other text in the box.
wxStaticText* Message(wxDialog& dialog)
{
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child)) return text;
    return nullptr;
}

TEST(CheckMessageBox, TickedAndYes_AnswersYesWithTheBoxTicked)
{
    int state = 0;
    test::WhenModalShows([](wxDialog& dialog) {
        Check(dialog)->SetValue(true);
        test::ClickButton(dialog, wxID_YES);
    });
    EXPECT_EQ(CCheckMessageBox::Show("Overwrite?", "Do not ask me again.", state, kMbYesNo | kMbIconAsterisk),
              wxID_YES);
    EXPECT_EQ(state, 1);
}

TEST(CheckMessageBox, TickedAndEscape_AnswersCancelAndKeepsTheStatePassedIn)
{
    // 7 is tried as well as 0 to show that cancelling leaves the caller's number untouched:
    // neither the flipped tick nor a tidying of 7 to 1 may reach it.
    for (const int passedIn : {0, 7}) {
        int state = passedIn;
        test::WhenModalShows([](wxDialog& dialog) {
            Check(dialog)->SetValue(!Check(dialog)->GetValue());
            test::PressEscape(dialog);
        });
        EXPECT_EQ(CCheckMessageBox::Show("Overwrite?", "Do not ask me again.", state, kMbYesNo), wxID_CANCEL);
        EXPECT_EQ(state, passedIn);
    }
}

TEST(CheckMessageBox, ClosingAnOkBox_AnswersOk)
{
    int state = 0;
    // The box has neither Cancel nor No, so closing it counts as OK.
    test::WhenModalShows([](wxDialog& dialog) { dialog.Close(); });
    EXPECT_EQ(CCheckMessageBox::ShowFromResources(138, 138, state, kMbOk | kMbIconAsterisk), wxID_OK);
    EXPECT_EQ(state, 0);
}

TEST(CheckMessageBox, ShowsTexts_TranslatedCaptions_AndTheDefaultButtonOfTheStyle)
{
    int state = 1;
    test::WhenModalShows([](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Korvex FR");
        EXPECT_EQ(Message(dialog)->GetLabelText(), "Replace the file?");
        EXPECT_EQ(Check(dialog)->GetLabel(), "Do not ask me again.");
        EXPECT_TRUE(Check(dialog)->GetValue());
        // One caption is expected translated and the other in English, so a caption with no
        // translation keeps its original text, mnemonic included.
        EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetLabel(), "Annuler");
        EXPECT_EQ(dialog.FindWindow(wxID_YES)->GetLabel(), "&Yes");
        // The second of Yes, No and Cancel is the default asked for by kMbDefButton2.
        auto* no = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_NO));
        EXPECT_EQ(dialog.GetDefaultItem(), no);
        test::ClickButton(dialog, wxID_NO);
    });
    EXPECT_EQ(CCheckMessageBox::Show("Replace the file?", "Do not ask me again.", state,
                                     kMbYesNoCancel | kMbDefButton2),
              wxID_NO);
    // The box opened ticked from state 1 and nobody unticked it, so answering No writes 1 again.
    EXPECT_EQ(state, 1);
}

TEST(CheckMessageBox, Buttons_StandCentredInOneRowAtTheBottom)
{
    int state = 0;
    test::WhenModalShows([](wxDialog& dialog) {
        const wxRect yes = dialog.FindWindow(wxID_YES)->GetRect();
        const wxRect no = dialog.FindWindow(wxID_NO)->GetRect();
        const wxRect cancel = dialog.FindWindow(wxID_CANCEL)->GetRect();
        const wxSize client = dialog.GetClientSize();
        // With three buttons, the middle one stands for the row: its centre must match the client
        // area's, and the equal gaps checked next place the others around it.
        EXPECT_EQ(no.GetLeft() + no.GetWidth() / 2, client.x / 2);
        // GetRight is the last column inside the button, hence the extra - 1: with Yes ending at
        // 99 and No starting at 112 the gap is 112 - 99 - 1 = 12.
        EXPECT_EQ(no.GetLeft() - yes.GetRight() - 1, 12);
        EXPECT_EQ(cancel.GetLeft() - no.GetRight() - 1, 12);
        EXPECT_EQ(client.y - no.GetBottom() - 1, 12);
        EXPECT_EQ(yes.GetTop(), cancel.GetTop());
        EXPECT_GT(no.GetTop(), Check(dialog)->GetRect().GetBottom());
        test::PressEscape(dialog);
    });
    CCheckMessageBox::Show("Text", "Check", state, kMbYesNoCancel);
}

TEST(CheckMessageBox, LongMessage_WrapsWithinTheWidthLimit_AndTheBoxGrows)
{
    wxString longText;
    for (int i = 0; i < 80; ++i) longText += "Every word of this notice has to stay readable. ";
    int state = 0;
    // Both sizes are taken inside the hooks, because the dialogs no longer exist once Show has
    // returned.
    wxSize shortBox, longBox;
    test::WhenModalShows([&](wxDialog& dialog) {
        shortBox = dialog.GetClientSize();
        test::PressEscape(dialog);
    });
    CCheckMessageBox::Show("Short.", "Check", state, kMbOk);
    test::WhenModalShows([&](wxDialog& dialog) {
        longBox = dialog.GetClientSize();
        const wxRect text = Message(dialog)->GetRect();
        // The limit is a third of the screen but at least 640: a screen 1920 wide gives 640, one
        // 3840 wide gives 1280.
        EXPECT_LE(text.GetWidth(), std::max(640, wxDisplay(0u).GetGeometry().GetWidth() / 3));
        // The control must be as wide as its text wants to be, otherwise the ends of the wrapped
        // lines would not be visible.
        EXPECT_GE(text.GetWidth(), Message(dialog)->GetBestSize().x) << "lines are cut off";
        test::PressEscape(dialog);
    });
    CCheckMessageBox::Show(longText, "Check", state, kMbOk);
    EXPECT_GT(longBox.y, shortBox.y + 100);
    EXPECT_GE(shortBox.x, 250) << "a short message still gets the minimum width";
}

} // namespace

} // namespace kvx
