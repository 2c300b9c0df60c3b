/*
 * Feeds small pieces of markup to HtmlTokenizer. NextToken hands out tags and texts in order until
 * it returns false, while the static ReadAttributes takes the inside of one tag and fills a map
 * from upper-case names to decoded values.
 */
#include "util/html_tokenizer.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(HtmlTokenizer, DecodesEntitiesInTheirFixedOrder)
{
    HtmlTokenizer t(u"a&amp;lt;b");
    HtmlToken token;
    ASSERT_TRUE(t.NextToken(token));
    EXPECT_EQ(token.kind, HtmlToken::kText);
    // Only the ampersand is decoded. The &lt; that this produces stays as text; decoding it again
    // would give a<b.
    EXPECT_EQ(token.text, u"a&lt;b");
    EXPECT_FALSE(t.NextToken(token));
}

TEST(HtmlTokenizer, SplitsTagsAndTexts)
{
    HtmlTokenizer t(u"<p align=\"left\"><font face='Arial'>Hi&nbsp;there</font></p>");
    std::vector<std::u16string> seen;
    HtmlToken token;
    while (t.NextToken(token)) seen.push_back((token.kind == HtmlToken::kTag ? u"T:" : u"X:") + token.text);
    // A tag token holds just the name, without attributes, and a closing tag keeps its slash.
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"T:P", u"T:FONT", u"X:Hi there", u"T:/FONT", u"T:/P"}));
}

TEST(HtmlTokenizer, UnterminatedTagEndsTheWalk)
{
    HtmlTokenizer t(u"text<font face='x'");
    HtmlToken token;
    ASSERT_TRUE(t.NextToken(token));
    // The text before the open tag is still delivered, but the tag without its closing bracket
    // yields no token.
    EXPECT_FALSE(t.NextToken(token));
}

TEST(HtmlTokenizer, ReadAttributes_OnlyQuotedValuesUpperCaseNamesFirstWins)
{
    std::map<std::u16string, std::u16string> attrs;
    HtmlTokenizer::ReadAttributes(u"FONT face='Arial' size=\"12\" color=red face=\"Other\"", attrs);
    // The unquoted color is left out, and the second face does not overwrite Arial.
    EXPECT_EQ(attrs, (std::map<std::u16string, std::u16string>{{u"FACE", u"Arial"}, {u"SIZE", u"12"}}));
}

TEST(HtmlTokenizer, ReadAttributes_ValueEndsAtItsOwnQuote)
{
    std::map<std::u16string, std::u16string> attrs;
    // The apostrophe does not end a value opened by a double quote, nor the other way round.
    // Blanks around the equals sign are accepted.
    HtmlTokenizer::ReadAttributes(u"FONT face=\"O'Neil\" x = 'a\"b'", attrs);
    EXPECT_EQ(attrs[u"FACE"], u"O'Neil");
    EXPECT_EQ(attrs[u"X"], u"a\"b");
}

TEST(HtmlTokenizer, ReadAttributes_ValuesHaveTheirEntitiesDecodedOnce)
{
    std::map<std::u16string, std::u16string> attrs;
    HtmlTokenizer::ReadAttributes(u"A href=\"x?a=1&amp;b=&quot;2&quot;&amp;lt;\" target='&apos;&lt;&gt;'", attrs);
    EXPECT_EQ(attrs[u"HREF"], u"x?a=1&b=\"2\"&lt;");
    EXPECT_EQ(attrs[u"TARGET"], u"'<>");
}

TEST(HtmlTokenizer, ReadAttributes_MalformedBodiesTerminate)
{
    // Nothing is compared here: the calls only have to return. A scan that stopped advancing on
    // such input would hang the test.
    for (std::u16string body : {u"A =", u"A ='unterminated", u"A = = =", u"A \t\t", u"A x=y=z 'q'"}) {
        std::map<std::u16string, std::u16string> attrs;
        HtmlTokenizer::ReadAttributes(body, attrs);
    }
    EXPECT_EQ(HtmlTokenizer::ReadTagName(u"font\tface='a'"), u"FONT");
}

} // namespace

} // namespace kvx
