/*
 * Checks how a message box style word is taken apart without opening a window: its bits yield the
 * buttons, the icon, the default button and the answer given when the box is closed. The functions
 * are pure lookups, so the tests can run in any order.
 */
#include "controls/check_message_box_style.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

namespace kvx {

namespace {

using namespace kvx;

// Reduces the buttons to their window ids, in order, so that a whole row can be compared at once.
std::vector<int> Ids(unsigned style)
{
    std::vector<int> ids;
    for (const BoxButton& button : BoxButtonsOf(style)) ids.push_back(button.windowId);
    return ids;
}

TEST(CheckMessageBoxStyle, ButtonBits_GiveTheirButtons_AnythingElseOk)
{
    // Abort/retry/ignore and retry/cancel fall back to a lone OK just like the undefined 0xF. Icon
    // and default-button bits must not affect the choice.
    const struct {
        unsigned style;
        std::vector<int> ids;
    } cases[] = {
        {kMbOk, {wxID_OK}},
        {kMbOkCancel, {wxID_OK, wxID_CANCEL}},
        {kMbAbortRetryIgnore, {wxID_OK}},
        {kMbYesNoCancel, {wxID_YES, wxID_NO, wxID_CANCEL}},
        {kMbYesNo, {wxID_YES, wxID_NO}},
        {kMbRetryCancel, {wxID_OK}},
        {0xF, {wxID_OK}},
        {kMbYesNo | kMbIconQuestion | kMbDefButton2, {wxID_YES, wxID_NO}},
    };
    for (const auto& c : cases) EXPECT_EQ(Ids(c.style), c.ids) << "style " << c.style;
}

TEST(CheckMessageBoxStyle, IconBits_GiveTheirIcon)
{
    EXPECT_EQ(BoxIconOf(0x10), BoxIcon::Hand);
    EXPECT_EQ(BoxIconOf(0x20), BoxIcon::Question);
    EXPECT_EQ(BoxIconOf(0x30), BoxIcon::Exclamation);
    EXPECT_EQ(BoxIconOf(0x40 | kMbYesNo), BoxIcon::Asterisk);
    EXPECT_EQ(BoxIconOf(0x00), BoxIcon::None);
    // The icon bits are compared as one value and not as separate flags: 0x30 has its own icon,
    // while 0x50 has none although it contains 0x10 and 0x40.
    EXPECT_EQ(BoxIconOf(0x50), BoxIcon::None);
}

TEST(CheckMessageBoxStyle, DefaultButton_BeyondTheButtonsFallsBackToTheFirst)
{
    // The result is a zero-based index. A third default button among only two gives 0, not the
    // nearest button.
    EXPECT_EQ(DefaultBoxButtonOf(kMbYesNo | kMbDefButton2, 2), 1u);
    EXPECT_EQ(DefaultBoxButtonOf(kMbYesNoCancel | kMbDefButton2, 3), 1u);
    EXPECT_EQ(DefaultBoxButtonOf(kMbYesNoCancel | kMbDefButton3, 3), 2u);
    EXPECT_EQ(DefaultBoxButtonOf(kMbYesNo | kMbDefButton3, 2), 0u);
    EXPECT_EQ(DefaultBoxButtonOf(kMbOk | kMbDefButton2, 1), 0u);
    EXPECT_EQ(DefaultBoxButtonOf(kMbOk, 1), 0u);
}

TEST(CheckMessageBoxStyle, Closing_AnswersCancelOnlyWhenThereIsCancelOrNo)
{
    // A Yes/No box answers Cancel although it has no such button, so callers must expect an id
    // they did not offer.
    EXPECT_EQ(CloseAnswerOf(BoxButtonsOf(kMbYesNo)), wxID_CANCEL);
    EXPECT_EQ(CloseAnswerOf(BoxButtonsOf(kMbOkCancel)), wxID_CANCEL);
    EXPECT_EQ(CloseAnswerOf(BoxButtonsOf(kMbYesNoCancel)), wxID_CANCEL);
    EXPECT_EQ(CloseAnswerOf(BoxButtonsOf(kMbOk)), wxID_OK);
}

TEST(CheckMessageBoxStyle, ButtonCaptions_ComeFromTheirStrings)
{
    // Indexed by command - 1: command 1 has caption 165 and command 7 has 164. 0 and 8 lie just
    // outside the range and find nothing.
    const unsigned expected[] = {165, 162, 161, 166, 163, 167, 164};
    for (int command = 1; command <= 7; ++command) {
        const BoxButton* button = FindBoxButton(command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(static_cast<int>(button->command), command);
        EXPECT_EQ(button->captionId, expected[command - 1]);
    }
    EXPECT_EQ(FindBoxButton(0), nullptr);
    EXPECT_EQ(FindBoxButton(8), nullptr);
}

} // namespace

} // namespace kvx
