/*
 * These tests convert text between wxString, UTF-16, the program's own UTF-8 form and the system's
 * standard UTF-8, including broken input.
 */
#include "appui/wx_text.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(WxText, Utf16RoundTripsThroughWxString)
{
    const std::u16string text = u"a é 中 \U0001F600";
    const wxString wx = kvx::ToWx(text);
    // The source has eight UTF-16 units; the surrogate pair counts once, leaving 7.
    EXPECT_EQ(wx.length(), 7u) << "the emoji is one character in wxString";
    EXPECT_EQ(kvx::FromWx(wx), text);
    EXPECT_EQ(kvx::ToWx(std::u16string(1, u'\xD800')), wxString(wxUniChar(0xFFFD)));
}

TEST(WxText, ProgramUtf8Conversions)
{
    EXPECT_EQ(Utf8ToCString(""), "");
    EXPECT_EQ(Utf8ToCString("\xE9"), wxString(wxUniChar(0xE9))) << "a byte that starts no sequence stands alone";
    // The lead byte C3 needs a continuation byte, and "(" is none, so even the valid "ab" is
    // dropped.
    EXPECT_EQ(Utf8ToCString("ab\xC3("), "") << "a broken sequence gives nothing";
    EXPECT_EQ(Utf8ToCString("\xC3\xA9t\xC3\xA9"), wxString::FromUTF8("été"));
    const wxString emoji = wxString::FromUTF8("\xF0\x9F\x98\x80");
    const std::string programUtf8 = WideToUtf8CStringA(emoji);
    // U+1F600 is D83D DE00 in UTF-16; each half takes three bytes, six in all instead of four.
    EXPECT_EQ(programUtf8, "\xED\xA0\xBD\xED\xB8\x80") << "surrogate halves one by one";
    EXPECT_EQ(Utf8ToCString(programUtf8.c_str()), emoji);
}

TEST(WxText, SystemTextIsStandardUtf8)
{
    EXPECT_EQ(WideToAnsiCStringA(wxString::FromUTF8("/tmp/été \xF0\x9F\x98\x80")), "/tmp/été \xF0\x9F\x98\x80");
    EXPECT_EQ(AnsiToCString("/tmp/été"), wxString::FromUTF8("/tmp/été"));
}

} // namespace

} // namespace kvx
