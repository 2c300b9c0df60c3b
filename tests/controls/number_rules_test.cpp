/*
 * Checks the rules behind the number and colour edits without any window: parsing, range checks
 * with their corrections and message numbers, accepted characters, and the formatting of decimals.
 * A rules object is given a range first; validating a text then returns a verdict with a
 * correction, while committing a text sets the value that unreadable input falls back to.
 */
#include "controls/number_rules.h"

#include <clocale>
#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(NumberRules, IntegerRange_CorrectsAndExplains)
{
    NumberRules rules;
    rules.SetRange(1, 16, 5, false);
    // Blanks around the number are ignored; 20 is above the range, so the nearest bound comes
    // back, and both bounds go into the message.
    const NumberRules::Check high = rules.Validate(" 20 ");
    EXPECT_FALSE(high.ok);
    EXPECT_EQ(high.correction, "16");
    EXPECT_EQ(high.messageId, 322u);
    ASSERT_EQ(high.messageArgs.size(), 2u);
    EXPECT_EQ(high.messageArgs[0].Signed(), 1);
    EXPECT_EQ(high.messageArgs[1].Signed(), 16);
    const NumberRules::Check empty = rules.Validate("");
    // An empty text gets the default, not a bound, and has a message of its own.
    EXPECT_EQ(empty.correction, "5");
    EXPECT_EQ(empty.messageId, 321u);
    EXPECT_EQ(rules.Validate("0").correction, "1");
    EXPECT_TRUE(rules.Validate("16").ok);
    EXPECT_FALSE(rules.AcceptsChar('-'));
    EXPECT_FALSE(rules.AcceptsChar('.'));
    EXPECT_TRUE(rules.AcceptsChar('7'));
    EXPECT_TRUE(rules.AcceptsChar('\b'));

    // Not a number: the last committed value comes back.
    rules.Commit("12");
    const NumberRules::Check bad = rules.Validate("1x");
    EXPECT_EQ(bad.correction, "12");
    EXPECT_EQ(bad.messageId, 323u);
    // The same corrections as numbers: last committed value, nearest bound, default.
    EXPECT_EQ(rules.ValidateValue("1x"), 12);
    EXPECT_EQ(rules.ValidateValue("99"), 16);
    EXPECT_EQ(rules.ValidateValue(""), 5);

    // Bounds given in the wrong order are swapped. The limit of 4 has room for a minus and the
    // three digits of 100.
    rules.SetRange(100, -5, 0, true);
    EXPECT_EQ(rules.Minimum(), -5);
    EXPECT_EQ(rules.Maximum(), 100);
    EXPECT_EQ(rules.TextLimit(), 4);
    EXPECT_TRUE(rules.AcceptsChar('-'));
    EXPECT_TRUE(rules.Validate("").ok);
    EXPECT_EQ(rules.Validate("").messageId, 0u);
}

TEST(NumberRules, IntegersAreDigitsWithAnOptionalMinus)
{
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"42", 42},           {"  -7 ", -7},          {"-", std::nullopt},       {"", std::nullopt},
        {"+3", std::nullopt}, {"1 2", std::nullopt},  {"0x10", std::nullopt},    {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    // Values beyond 32 bits give no result instead of wrapping: 2147483647 is read, 2147483648 is
    // not.
    for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

TEST(NumberRules, DecimalsReadTheSameInEveryLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed, because the next setlocale call may overwrite the returned string.
    const std::string saved = before ? before : "C";
    // A locale whose decimal separator is a comma, where one is installed.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE");
    EXPECT_EQ(ParseDecimal("1.5"), 1.5);
    // Unlike ParseInteger, which gives no value for an empty text, this reads it as zero.
    EXPECT_EQ(ParseDecimal(""), 0.0);
    EXPECT_EQ(ParseDecimal("1,5"), std::nullopt);
    EXPECT_EQ(ParseDecimal("inf"), std::nullopt);
    EXPECT_EQ(ParseDecimal("1e999"), std::nullopt);
    EXPECT_EQ(FormatDecimal(1.5, 2), "1.50");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!german) GTEST_LOG_(INFO) << "no German locale here: checked in the C locale only";
}

TEST(NumberRules, DecimalCorrectionsDropTrailingZeros)
{
    NumberRules rules;
    rules.SetRangeFloat(2, 1.5, 3, 2, false);
    EXPECT_EQ(rules.Validate("0.2").correction, "1.5");
    EXPECT_EQ(rules.Validate("0.2").messageId, 320u);
    EXPECT_EQ(rules.Validate("7").correction, "3");
    EXPECT_EQ(rules.Validate("").correction, "2");
    EXPECT_EQ(rules.Validate("").messageId, 324u);
    EXPECT_TRUE(rules.Validate("2.75").ok);
    EXPECT_TRUE(rules.AcceptsChar('.'));
    // The minus is accepted although the minimum is 1.5, unlike in the integer rules above.
    EXPECT_TRUE(rules.AcceptsChar('-'));
    EXPECT_FALSE(rules.AcceptsChar('e'));

    const struct {
        const char* in;
        const char* out;
    } trims[] = {{"12.500", "12.5"}, {"12.000", "12"}, {"0.0", "0"}, {"100", "100"}, {".50", ".50"}, {"5.", "5."}};
    // Zeros go only after a decimal point, and the point goes with the last of them: "12.000"
    // gives "12", while "100" and "5." stay.
    for (const auto& t : trims) EXPECT_EQ(TrimTrailingZeros(t.in), t.out) << t.in;
}

TEST(NumberRules, HexColourTexts)
{
    // Unfinished texts count as valid, since they occur while a colour is being typed.
    for (const char* good : {"", "#", "#12345a", "ABCDEF", "0"}) EXPECT_TRUE(IsValidHexColorText(good)) << good;
    for (const char* bad : {"#12345G", "1234567", "#1234567", "12 34", "##1"})
        EXPECT_FALSE(IsValidHexColorText(bad)) << bad;
    EXPECT_EQ(CutHexColorText("1234567"), "123456");
    // The "#" does not count towards the six digits, so seven characters remain here.
    EXPECT_EQ(CutHexColorText("#12345678"), "#123456");
}

} // namespace

} // namespace kvx
