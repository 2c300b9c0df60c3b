/*
 * Checks how a command's text is divided into description and tooltip, and how brackets and
 * mnemonic marks are removed from names.
 */
#include "appcore/command_text.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(CommandText, SplitsAtTheFirstLineFeed_AWholeTextIsBoth)
{
    // A second line feed stays inside the tooltip.
    const struct {
        std::u16string text, description, tooltip;
    } cases[] = {
        {u"Export the movie\nExport To FLA", u"Export the movie", u"Export To FLA"},
        {u"a\nb\nc", u"a", u"b\nc"},
        {u"\nOnly a tooltip", u"", u"Only a tooltip"},
        {u"No feed", u"No feed", u"No feed"},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        const kvx::CommandText split = kvx::SplitCommandText(c.text);
        EXPECT_EQ(split.description, c.description);
        EXPECT_EQ(split.tooltip, c.tooltip);
    }
}

TEST(CommandText, PanelNameStopsBeforeTheBracket_AndMnemonicsGo)
{
    // The space before the bracket is kept, so a caller that wants a trimmed name has to trim it.
    EXPECT_EQ(kvx::TextBeforeBracket(u"ActionScript (F9)"), u"ActionScript ");
    EXPECT_EQ(kvx::TextBeforeBracket(u"(all)"), u"");
    EXPECT_EQ(kvx::TextBeforeBracket(u"Plain"), u"Plain");
    EXPECT_EQ(kvx::WithoutMnemonics(u"&Export To FLA/FLEX...(F4)"), u"Export To FLA/FLEX...(F4)");
    // A doubled ampersand becomes a literal one, while a single one is dropped, even at the very
    // end.
    EXPECT_EQ(kvx::WithoutMnemonics(u"Save && &Go&"), u"Save & Go");
}

} // namespace

} // namespace kvx
