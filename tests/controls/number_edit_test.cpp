/*
 * Checks text fields that correct or refuse bad input, and a dialog that limits a value by its
 * kind. The fixture shows a number edit, a hex colour edit and a default button, types real keys
 * into them, and collects message texts, commits and button presses. Moving the focus to the other
 * field or pressing Enter is what commits the number. The dialog tests run without the fixture and
 * drive a modal dialog through a hook.
 */
#include "controls/custom_setting_dialog.h"
#include "controls/hex_color_edit.h"
#include "controls/number_edit.h"

#include "appui/message_box.h"
#include "modal_helpers.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

// A dialog with a number edit, a hex-colour edit and a default button.
class NumberEditTest : public ::testing::Test {
protected:
    NumberEditTest()
    {
        // Message boxes are answered at once and their texts kept, as a real modal box would halt
        // the test.
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text);
            return wxID_OK;
        });
        dialog = new wxDialog(nullptr, wxID_ANY, "numbers");
        number = new NumberEdit;
        number->Create(dialog, wxID_ANY);
        hex = new HexColorEdit;
        hex->Create(dialog, wxID_ANY);
        auto* ok = new wxButton(dialog, wxID_OK, "OK");
        ok->SetDefault();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        for (wxWindow* w : {static_cast<wxWindow*>(number), static_cast<wxWindow*>(hex), static_cast<wxWindow*>(ok)})
            sizer->Add(w, 0, wxALL, 4);
        dialog->SetSizerAndFit(sizer);
        // The event is not skipped, so the dialog's own handling of OK does not close it.
        dialog->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++defaultPresses; }, wxID_OK);
        number->Bind(EVT_SMART_EDIT_COMMIT, &NumberEditTest::OnCommit, this);
        dialog->Show();
        test::WaitUntilDrawn(*dialog);
    }
    ~NumberEditTest() override
    {
        // The commit handler and the presenter both refer to the fixture, so they are detached
        // before it is gone.
        number->Unbind(EVT_SMART_EDIT_COMMIT, &NumberEditTest::OnCommit, this);
        dialog->Destroy();
        kvx::SetMessageBoxPresenter(nullptr);
    }

    // Keys to the window with the focus, which the window keeps.
    void Type(const std::string& keys)
    {
        wxUIActionSimulator simulator;
        // Events are pumped after each key, so the edit has dealt with one character before the
        // next arrives.
        for (char c : keys) {
            simulator.Char(c);
            test::PumpEvents(5);
        }
        test::PumpEvents();
    }
    // Uses real keys throughout, as a user would; with no keys given the edit is left empty.
    void ClearAndType(wxTextCtrl& edit, const std::string& keys)
    {
        edit.SetFocus();
        test::PumpEvents();
        edit.SelectAll();
        wxUIActionSimulator().Char(WXK_BACK);
        test::PumpEvents(5);
        Type(keys);
    }

    void OnCommit(wxCommandEvent& event)
    {
        ++commits;
        // Skipping lets other handlers of the commit still see it.
        event.Skip();
    }

    wxDialog* dialog;
    NumberEdit* number;
    HexColorEdit* hex;
    std::vector<wxString> messages;
    int defaultPresses = 0;
    int commits = 0;
};

TEST_F(NumberEditTest, OutOfRangeOrEmpty_CorrectedWithTheirMessages_MinusRefused)
{
    // The range is 1 to 16, and 5 replaces an empty text, which is not allowed here.
    number->SetRange(1, 16, 5, false, true);
    ClearAndType(*number, "20");
    // A number out of range may stand while typing; it is corrected only when the focus leaves.
    EXPECT_EQ(number->GetValue(), "20");
    hex->SetFocus();  // the focus leaves the number
    test::PumpEvents();
    EXPECT_EQ(number->GetValue(), "16");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "A number between 1 and 16 is required. Closest value inserted.");
    EXPECT_EQ(commits, 1);

    ClearAndType(*number, "");
    hex->SetFocus();
    test::PumpEvents();
    EXPECT_EQ(number->GetValue(), "5");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "A number between 1 and 16 is required.");

    // The minimum is not negative: the minus key does nothing.
    number->SetFocus();
    number->SetInsertionPointEnd();
    test::PressKey(*number, '-');
    EXPECT_EQ(number->GetValue(), "5");
}

TEST_F(NumberEditTest, EnterCommitsAChange_TheNextEnterPressesTheDefaultButton)
{
    number->SetRange(1, 100, 5, false, true);
    ClearAndType(*number, "42");
    test::PressKey(*number, WXK_RETURN);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(defaultPresses, 0);
    EXPECT_EQ(number->Rules().LastValid(), 42);
    // Nothing has changed since the last commit, so this Enter goes on to the default button.
    test::PressKey(*number, WXK_RETURN);
    EXPECT_EQ(defaultPresses, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(NumberEditTest, HexEdit_RefusesABadDigitAndCutsLongPastes)
{
    hex->SetFocus();
    // Five digits leave room for a sixth, so "g" is refused for what it is, not for the length.
    hex->SetText("#12345");
    hex->SetInsertionPointEnd();
    test::PumpEvents();
    Type("g");
    EXPECT_EQ(hex->GetValue(), "#12345");
    hex->SelectAll();
    hex->WriteText("1234567");  // as a paste does
    test::PumpEvents();
    EXPECT_EQ(hex->GetValue(), "123456");
}

TEST(CustomSettingDialog, LimitsByKind_OkClampsCancelKeeps)
{
    CustomSettingDialog radius(nullptr);
    // For kind 0 the limit already applies on setting: 60 becomes 50.
    radius.SetValue(0, 60);
    EXPECT_EQ(radius.GetValue(), 50);

    CustomSettingDialog sides(nullptr);
    // 25 is above this kind's maximum of 20 but is kept and shown; only OK brings it down to 20.
    sides.SetValue(1, 25);
    EXPECT_EQ(sides.GetValue(), 25);
    // The hook must be in place before ShowModal, which does not return until the dialog closes.
    test::WhenModalShows([](wxDialog& shown) {
        auto& dialog = static_cast<CustomSettingDialog&>(shown);
        EXPECT_EQ(dialog.Edit()->GetValue(), "25");
        EXPECT_EQ(dialog.Minimum(), 3);
        EXPECT_EQ(dialog.Maximum(), 20);
        test::ClickButton(dialog, wxID_OK);
    });
    EXPECT_EQ(sides.ShowModal(), wxID_OK);
    EXPECT_EQ(sides.GetValue(), 20);

    CustomSettingDialog star(nullptr);
    star.SetValue(2, 7);
    test::WhenModalShows([](wxDialog& shown) {
        auto& dialog = static_cast<CustomSettingDialog&>(shown);
        dialog.Edit()->SetValue("12");
        test::PressEscape(dialog);
    });
    EXPECT_EQ(star.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(star.GetValue(), 7);
}

} // namespace

} // namespace kvx
