/*
 * Checks conversions between UTF-16, two forms of UTF-8 and a legacy code page. The program's own
 * UTF-8 codes each 16-bit unit separately, so a surrogate pair takes six bytes and a NUL takes the
 * two bytes C0 80; the native form joins pairs into four bytes. NativeUtf8 and NativePath go from
 * the first form to the second. The legacy conversions depend on the code page last given to
 * SetLegacyCodePage, so their tests set it first.
 */
#include "util/ansi.h"
#include "util/utf.h"

#include <gtest/gtest.h>
#include <optional>

namespace kvx {

namespace {

// Builds the string byte by byte, so a zero is kept as content instead of ending it.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

TEST(Utf, WideToUtf8_CodesEachUnitInOneToThreeBytes)
{
    const char16_t units[] = {0x41, 0x0000, 0xE9, 0x20AC};
    auto out = WideToUtf8(units, 4);
    // The four units take 1, 2, 2 and 3 bytes. The ninth byte is the terminator, which
    // Utf8ByteCount leaves out.
    EXPECT_EQ(std::string(out.get(), 9), Bytes({0x41, 0xC0, 0x80, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0x00}));
    EXPECT_EQ(Utf8ByteCount(units, 4), 8u);
}

TEST(Utf, WideToUtf8_SurrogatePairBecomesTwoThreeByteSequences)
{
    // U+1F600 is the pair D83D DE00, and each half is coded as if it were a character: ED A0 BD,
    // then ED B8 80.
    EXPECT_EQ(WideToUtf8String(u"\U0001F600"), Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}));
}

struct WideCase {
    std::string bytes;
    bool ok;
    std::u16string units;
};

TEST(Utf, Utf8ToWide_Table)
{
    const WideCase cases[] = {
        {Bytes({0x41, 0xA9, 0x42}), true, u"\x41\xA9\x42"},  // continuation byte in lead position: widened
        {Bytes({0xC3, 0xA9}), true, u"\xE9"},
        {Bytes({0x41, 0xE9, 0x42}), false, u""},
        {Bytes({0xC3, 0x41}), false, u""},
        {Bytes({0xC3, 0xA9, 0xC3}), false, u""},               // last sequence cut off
        {Bytes({0xC3}), true, u"\xC3"},                        // count equals length: widened
        {Bytes({0xC0, 0x80}), true, std::u16string(1, 0)},
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), true, u"\xF0\x9F\x98\x80"},  // no 4-byte sequences: widened
        {"", true, u""},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        auto wide = Utf8ToWide(c.bytes.data(), c.bytes.size());
        // A null result means malformed input. Empty input is valid and still yields a terminated
        // buffer.
        ASSERT_EQ(wide != nullptr, c.ok);
        if (!c.ok) continue;
        // The length comes from the count, since a converted U+0000 is content and cannot be told
        // from the terminator by its value.
        const size_t n = Utf16UnitCount(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(std::u16string(wide.get(), n), c.units);
        EXPECT_EQ(wide[n], 0);
    }
}

TEST(Utf, StringFormsRoundTripEveryUnit)
{
    std::u16string all;
    // Runs over all 65536 units, so NUL and the surrogate halves, lone or paired, must survive as
    // well.
    for (unsigned u = 0; u <= 0xFFFF; ++u) all.push_back(static_cast<char16_t>(u));
    EXPECT_EQ(Utf8ToWideString(WideToUtf8String(all)), all);
    EXPECT_TRUE(Utf8ToWideString(Bytes({0x41, 0xE9, 0x42})).empty());
}

TEST(Utf, NativeUtf8_JoinsPairsAndRefusesNul)
{
    EXPECT_EQ(*NativeUtf8(WideToUtf8String(u"a\U0001F600")), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(*NativeUtf8("a\xF0\x9F\x98\x80"), "a\xF0\x9F\x98\x80");
    EXPECT_FALSE(NativeUtf8(Bytes({0x61, 0xC0, 0x80})).has_value());
    // With the flag set, the two-byte NUL is accepted and becomes a real zero byte; without it the
    // whole text is refused.
    EXPECT_EQ(*NativeUtf8(Bytes({0xC0, 0x80}), true), std::string(1, '\0'));
    EXPECT_FALSE(NativeUtf8(Bytes({0x41, 0xE9})).has_value());
    EXPECT_FALSE(NativeUtf8(Bytes({0xED, 0xA0, 0xBD})).has_value());  // lone high half
}

// Linux file names are bytes: only the program's own forms are changed.
TEST(Utf, NativePath_PassesBytesThrough_JoinsPairs_RefusesNul)
{
    // An empty optional stands for a refused path: one holding a NUL in either form, or an empty
    // one.
    const struct {
        std::string path;
        std::optional<std::string> native;
    } cases[] = {
        {"/tmp/caf\xE9.swf", "/tmp/caf\xE9.swf"},  // Latin-1
        {"/tmp/\xFF", "/tmp/\xFF"},
        {Bytes({0xED, 0xA0, 0xBD}), Bytes({0xED, 0xA0, 0xBD})},  // a lone half stays as it is
        {WideToUtf8String(u"/a\U0001F600"), "/a\xF0\x9F\x98\x80"},
        {"/a\xF0\x9F\x98\x80", "/a\xF0\x9F\x98\x80"},
        {Bytes({0x61, 0xC0, 0x80}), std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(NativePath(c.path), c.native) << c.path;
}

TEST(Utf, DisplayText_EscapesWhatIsNotUtf8AndControlCharacters)
{
    // Bytes that are not strict UTF-8 are shown one by one as \xNN with capital digits, while a
    // surrogate pair in the six-byte form is joined and shown as the character.
    const std::pair<std::string, std::string> cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"caf\xE9.swf", "caf\\xE9.swf"},
        {"\xFF\xFE", "\\xFF\\xFE"},
        {"a\nb\x1B[31m", "a\\x0Ab\\x1B[31m"},
        {Bytes({0xC0, 0x80}), "\\xC0\\x80"},  // overlong
        {Bytes({0xED, 0xA0, 0xBD}), "\\xED\\xA0\\xBD"},
        {WideToUtf8String(u"\U0001F600"), "\xF0\x9F\x98\x80"},
        {"\xF0\x9F\x98", "\\xF0\\x9F\\x98"},  // cut off
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(DisplayText(text), shown) << text;
}

TEST(Utf, NativeForms_RoundTrip)
{
    const std::u16string text = u"Caf\xE9 \x20AC \U0001F600";
    EXPECT_EQ(NativeUtf8ToWide(WideToNativeUtf8(text)), text);
    // Unlike Utf8ToWideString, which gives up on malformed text, this direction puts U+FFFD in
    // place of the stray byte.
    EXPECT_EQ(NativeUtf8ToWide(Bytes({0x41, 0xFF})), u"A\xFFFD");
}

TEST(Ansi, ConvertsThroughTheLegacyCodePage)
{
    SetLegacyCodePage("WINDOWS-1252");
    EXPECT_EQ(AnsiToWide("\x80 caf\xE9"), u"\x20AC caf\xE9");
    EXPECT_EQ(WideToAnsi(u"\x20AC caf\xE9"), "\x80 caf\xE9");
    EXPECT_EQ(WideToAnsi(u"\x4E2D"), "?");  // not in the code page
    EXPECT_EQ(AnsiToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9"), "caf\xE9");
    EXPECT_EQ(AnsiFirstWideChar("\x80x"), 0x20AC);
    EXPECT_EQ(AnsiFirstWideChar(""), 0);
}

TEST(Ansi, Utf8ToAnsi_ReturnsTextThatIsNotUtf8Unchanged)
{
    // E9 opens a three-byte sequence but 42 cannot continue it, so the input comes back as it was.
    EXPECT_EQ(Utf8ToAnsi(Bytes({0x41, 0xE9, 0x42})), Bytes({0x41, 0xE9, 0x42}));
}

TEST(Ansi, ShiftJisSetting)
{
    SetLegacyCodePage("SHIFT_JIS");
    EXPECT_EQ(AnsiToWide("\x82\xA0"), u"\x3042");
    EXPECT_EQ(WideToAnsi(u"\x3042"), "\x82\xA0");
    EXPECT_EQ(AnsiToWide("\x82"), u"?");  // cut-off double-byte character
    // The code page outlives the test, so the setting the other test uses is put back.
    SetLegacyCodePage("WINDOWS-1252");
}

} // namespace

} // namespace kvx
