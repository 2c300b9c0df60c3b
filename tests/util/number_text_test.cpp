/*
 * Checks the number formatters against tables of exact texts: fixed, exponent, general and
 * ActionScript forms, plain integers, and the reading of a leading integer. The tables concentrate
 * on where the forms change: exact halves, a carry into a new digit, negative zero, the smallest
 * and largest doubles, infinities and NaN. The last test repeats one value per formatter under a
 * German locale and restores the process's locale afterwards.
 */
#include "util/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale>
#include <string_view>

namespace kvx {

namespace {

TEST(NumberText, FixedHasSixDecimalsAndRoundsHalvesAwayFromZero)
{
    // 0.0078125 is 2^-7 and has an exact binary form, so its seventh decimal is a true half and
    // goes up to 0.007813. A negative value keeps its sign even when all its digits round to zero.
    const std::pair<double, const char*> cases[] = {
        {0.5, "0.500000"},
        {0.0, "0.000000"},
        {-0.0, "-0.000000"},
        {1e-20, "0.000000"},
        {-1e-20, "-0.000000"},
        {0.0078125, "0.007813"}, // an exact half: glibc's printf would give 0.007812
        {-0.0078125, "-0.007813"},
        {0.00781249, "0.007812"},
        {9.9999996, "10.000000"},
        {123456.25, "123456.250000"},
        {1e20, "100000000000000000000.000000"},
        {3.4028234663852886e38, "340282346638528859811704183484516925440.000000"},
        {std::numeric_limits<double>::denorm_min(), "0.000000"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(kvx::FormatFixed(value), text) << value;
    // The largest double has 309 digits before the point; the point and six decimals add 7.
    EXPECT_EQ(kvx::FormatFixed(std::numeric_limits<double>::max()).size(), 309u + 7u);
}

TEST(NumberText, ExponentHasOneDigitSixDecimalsAndTwoExponentDigits)
{
    // 9.9999996 rounds up to 10, so the carry must move into the exponent and give 1.000000E+01.
    // The exponent has at least two digits and grows to three for E+308.
    const std::pair<double, const char*> cases[] = {
        {0.5, "5.000000E-01"},
        {0.0, "0.000000E+00"},
        {1e20, "1.000000E+20"},
        {-1e-20, "-1.000000E-20"},
        {123456789.0, "1.234568E+08"},
        {1.0078125, "1.007813E+00"}, // exact half
        {9.9999996, "1.000000E+01"},
        {1.7976931348623157e308, "1.797693E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.940656E-324"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(kvx::FormatExponent(value), text) << value;
}

TEST(NumberText, GeneralHasSixSignificantDigitsWithoutTrailingZeros)
{
    // The exponent form starts where the rounded value needs more than six digits before the
    // point: 100000 stays plain, but 999999.5 rounds to 1000000 and becomes 1e+06. At the small
    // end, 0.0001 is the last power of ten written plainly.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.5, "0.5"},
        {-0.125, "-0.125"},
        {double(0.1f), "0.1"},
        {3.14159265, "3.14159"},
        {100000.0, "100000"},
        {999999.5, "1e+06"},
        {1234567.0, "1.23457e+06"},
        {1234565.0, "1.23457e+06"}, // an exact half: glibc's printf would give 1.23456e+06
        {0.0001, "0.0001"},
        {0.00001234, "1.234e-05"},
        {1e100, "1e+100"},
        {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(kvx::FormatGeneral(value), text) << value;
}

TEST(NumberText, ActionScriptNumberIsTheShortestTextThatReadsBack)
{
    // The limits differ from the general form: plain digits reach down to 0.000001 and up to just
    // below 1e21. The exponent is not padded either, so it reads 1.5e-7 and not 1.5e-07.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.73, "0.73"},
        {0.123456789, "0.123456789"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.000001, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {1e-20, "1e-20"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1.25e300, "1.25e+300"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(kvx::FormatActionScriptNumber(value), text) << text;
        // NaN never equals itself, so the values that are not finite are compared by text only.
        if (std::isfinite(value)) {
            EXPECT_EQ(std::strtod(text, nullptr), value) << text;
        }
    }
    // Shortest for the float: the float read from "0.1" is the pushed float.
    EXPECT_EQ(kvx::FormatActionScriptNumber(0.1f), "0.1");
    // This is the largest float. Widened to a double first, it would need more digits,
    // 3.4028234663852886e+38.
    EXPECT_EQ(kvx::FormatActionScriptNumber(3.4028235e38f), "3.4028235e+38");
}

TEST(NumberText, IntegersInDecimal)
{
    EXPECT_EQ(kvx::FormatInt(0), "0");
    EXPECT_EQ(kvx::FormatInt(-42), "-42");
    // The magnitude of INT32_MIN does not fit in 32 signed bits, so negating it at that width
    // before printing would overflow.
    EXPECT_EQ(kvx::FormatInt(INT32_MIN), "-2147483648");
    EXPECT_EQ(kvx::FormatInt(INT64_MAX), "9223372036854775807");
}

TEST(NumberText, LeadingIntegerAsAtoiReadsIt)
{
    // A sign counts only directly before a digit, so "- 7" gives 0. Values out of range stop at
    // the nearest limit: 2147483648 becomes INT_MAX.
    const std::pair<std::string_view, int> cases[] = {
        {"", 0}, {"abc", 0}, {" \t\n-42x", -42}, {"+7", 7}, {"- 7", 0}, {"12 34", 12},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(kvx::ParseLeadingInt(text), value) << text;
}

TEST(NumberText, GermanLocaleChangesNothing)
{
    // scripts/setup generates this locale.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The test stops here if the locale is missing, before anything has been changed.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 is missing";
    const std::locale previousGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
    // German writes a comma as the decimal sign and points between thousands, so a formatter that
    // follows the locale could give 1234,500000 here.
    EXPECT_EQ(kvx::FormatFixed(1234.5), "1234.500000");
    EXPECT_EQ(kvx::FormatExponent(1234.5), "1.234500E+03");
    EXPECT_EQ(kvx::FormatInt(1234567), "1234567");
    EXPECT_EQ(kvx::FormatGeneral(1234.5), "1234.5");
    EXPECT_EQ(kvx::FormatActionScriptNumber(1234.5), "1234.5");
    // Setting a named C++ locale also changes the C locale, so the C locale is restored after it.
    std::locale::global(previousGlobal);
    std::setlocale(LC_ALL, previous.c_str());
}

} // namespace

} // namespace kvx
