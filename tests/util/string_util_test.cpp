/*
 * Checks text replacement, the escaping of string literals with its inverse, and trimming.
 * Escaping works on UTF-8: whole characters pass through, while control characters and bytes that
 * form no character become escapes. The round-trip test feeds escaped text straight back to the
 * unescaper, so a change to one side has to be matched in the other.
 */
#include "util/string_util.h"
#include "util/utf.h"

#include <gtest/gtest.h>
#include <tuple>

namespace kvx {

namespace {

TEST(ReplaceAll, DoesNotReplaceInsideInsertedText)
{
    std::string s = "aaa";
    // Each of the three letters is replaced once, giving six; searching the inserted text again
    // would never finish.
    ReplaceAll(s, "a", "aa");
    EXPECT_EQ(s, "aaaaaa");
    std::u16string w = u"x.y.z";
    ReplaceAllW(w, u".", u"::");
    EXPECT_EQ(w, u"x::y::z");
}

TEST(ReplaceAll, EmptySearchTextChangesNothing)
{
    // An empty search text matches at every position, so it has to be handled apart from the
    // normal loop.
    std::string s = "abc";
    ReplaceAll(s, "", "x");
    EXPECT_EQ(s, "abc");
    std::u16string w = u"abc";
    ReplaceAllW(w, u"", u"x");
    EXPECT_EQ(w, u"abc");
}

TEST(EscapeStringLiteral, Table)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a\"b", "a\\\"b"},
        {"it's", "it\\'s"},
        {"a\\b", "a\\\\b"},
        {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        {std::string("\x00\x1b\x0b", 3), "\\x00\\x1b\\x0b"},
        {"\x7f", "\x7f"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xF0\x9F\x98\x80 tail", "\xF0\x9F\x98\x80 tail"},  // nothing after a 4-byte character is lost
        {"a\xA9z", "a\\xa9z"},                               // stray byte is escaped, not the end of the text
        {"\xE2\x82", "\\xe2\\x82"},                          // sequence cut off by the end
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},     // they would end the literal's line
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(EscapeStringLiteral(in, false), out) << in;
    // The flag adds the enclosing quotes; the quote inside is escaped either way.
    EXPECT_EQ(EscapeStringLiteral("a\"b", true), "\"a\\\"b\"");
}

TEST(EscapeStringLiteral, UnescapeIsItsExactInverse)
{
    std::vector<std::string> inputs;
    // Covers each ASCII byte, NUL included, with a letter on both sides so that a lost neighbour
    // would show.
    for (int b = 0; b < 0x80; ++b) inputs.push_back("x" + std::string(1, static_cast<char>(b)) + "y");
    inputs.push_back(WideToNativeUtf8(u"\xE9"));
    inputs.push_back(WideToNativeUtf8(u"\x20AC"));
    inputs.push_back(WideToNativeUtf8(u"\U0001F600 after"));
    inputs.push_back("\xFF\x80 stray\\");
    inputs.push_back(WideToNativeUtf8(u"line\x2028para\x2029\\u2028"));
    for (const std::string& s : inputs)
        EXPECT_EQ(UnescapeStringLiteral(EscapeStringLiteral(s, false), false), s) << EscapeStringLiteral(s, false);
}

TEST(UnescapeStringLiteral, UnknownEscapeDropsTheBackslash)
{
    EXPECT_EQ(UnescapeStringLiteral("a\\qb", false), "aqb");
    // Z is no hex digit, so \x counts as an unknown escape here and loses just its backslash.
    EXPECT_EQ(UnescapeStringLiteral("\\xZ1", false), "xZ1");
    EXPECT_EQ(UnescapeStringLiteral("end\\", false), "end");
    EXPECT_EQ(UnescapeStringLiteral("\\x41\\'", true), "\"A'\"");
}

} // namespace

TEST(StringUtil, TrimmedTakesTheBlanksOffBothEnds)
{
    // The set of blanks is the caller's choice: in the last row it lacks the line-end characters,
    // so the trailing \r\n stays and also shields what precedes it.
    const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
        {" \t/d/out \r\n", " \t\r\n", "/d/out"},
        {"  ", " \t\r\n", ""},
        {"", " \t\r\n", ""},
        {"\ta b\t", " \t\r\n", "a b"},
        {" name\r\n", " \t", "name\r\n"},
    };
    for (const auto& [text, blanks, expected] : cases) EXPECT_EQ(Trimmed(text, blanks), expected) << text;
    EXPECT_EQ(Trimmed("\n x \n"), "x");
}

} // namespace kvx
