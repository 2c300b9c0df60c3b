/*
 * Drives the modal input box from inside: a callback handed to test::WhenModalShows before the
 * prompt is called types into the box and presses a button, because the prompt does not return
 * until the box closes. The checks after the call then look at the return value and the text
 * handed back. PromptInputBox fills a wxString and may take a validator, while PromptInputBoxEx
 * writes UTF-16 units into a buffer of fixed size.
 */
#include "appui/input_box.h"
#include "modal_helpers.h"

#include <array>
#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

wxTextCtrl* Edit(wxDialog& dialog)
{
    // Looks at direct children only, so a text control nested in a panel would not be found.
    for (wxWindow* child : dialog.GetChildren())
        if (auto* edit = dynamic_cast<wxTextCtrl*>(child)) return edit;
    return nullptr;
}

void Type(wxDialog& dialog, const wxString& text)
{
    wxTextCtrl* edit = Edit(dialog);
    // A failed ASSERT leaves only this function, and the callback that called it goes on.
    ASSERT_NE(edit, nullptr);
    // ChangeValue sets the text without sending a text event.
    edit->ChangeValue(text);
}

TEST(InputBox, ShowsTheInitialText_AndReturnsTheEnteredOne)
{
    wxString result = "unchanged";
    test::WhenModalShows([](wxDialog& dialog) {
        EXPECT_EQ(Edit(dialog)->GetValue(), "movie");
        EXPECT_EQ(dialog.GetTitle(), "Choix");  // translated
        Type(dialog, "clip.swf");
        test::ClickButton(dialog, wxID_OK);
    });
    EXPECT_TRUE(PromptInputBox("Options", "New name:", "movie", result));
    EXPECT_EQ(result, "clip.swf");
}

TEST(InputBox, RefusedText_KeepsTheBoxOpen)
{
    int asked = 0;
    const InputValidator noColon = [&asked](const wxString& text) {
        ++asked;
        return !text.Contains(":");
    };
    wxString result;
    test::WhenModalShows([](wxDialog& dialog) {
        Type(dialog, "a:b");
        test::ClickButton(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal()) << "the box closed on a refused text";
        Type(dialog, "ab");
        test::ClickButton(dialog, wxID_OK);
    });
    EXPECT_TRUE(PromptInputBox("Rename", "New name:", "", result, noColon));
    EXPECT_EQ(result, "ab");
    // One call for the refused "a:b" and one for the accepted "ab".
    EXPECT_EQ(asked, 2);
}

TEST(InputBox, Cancel_LeavesTheResultUnchanged)
{
    wxString result = "before";
    test::WhenModalShows([](wxDialog& dialog) {
        Type(dialog, "after");
        test::ClickButton(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(PromptInputBox("Rename", "New name:", "x", result));
    EXPECT_EQ(result, "before");
}

TEST(InputBox, BufferOfFive_TakesAtMostFourCharactersAndAZero)
{
    // Six units, of which the box is told of five: the last keeps its '#' unless the write runs
    // too far.
    std::array<char16_t, 6> buffer;
    buffer.fill(u'#');
    test::WhenModalShows([](wxDialog& dialog) {
        Type(dialog, "abcdefgh");
        test::ClickButton(dialog, wxID_OK);
    });
    EXPECT_TRUE(PromptInputBoxEx(nullptr, "Rename", "New name:", "", std::span(buffer.data(), 5)));
    EXPECT_EQ(std::u16string(buffer.data()), u"abcd");
    EXPECT_EQ(buffer[5], u'#') << "wrote past the buffer";
}

TEST(InputBox, BufferCut_NeverKeepsHalfACharacter)
{
    std::array<char16_t, 4> buffer{};
    test::WhenModalShows([](wxDialog& dialog) {
        // The picture takes two UTF-16 units, so the text has four. A buffer of four leaves three
        // beside the zero, which would split the pair; the whole pair is dropped and "ab" remains.
        Type(dialog, wxString::FromUTF8("ab\xF0\x9F\x8E\xAC"));  // two letters and a clapper board
        test::ClickButton(dialog, wxID_OK);
    });
    EXPECT_TRUE(PromptInputBoxEx(nullptr, "Rename", "New name:", "", buffer));
    EXPECT_EQ(std::u16string(buffer.data()), u"ab");
}

} // namespace

} // namespace kvx
