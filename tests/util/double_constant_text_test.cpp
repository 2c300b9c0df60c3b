/*
 * Checks the text FormatDoubleConstant gives for a double: the fewest digits that read back to the
 * same value, with whole values written without a decimal point. The first test compares exact
 * texts, the second reads texts back through strtod, and the third repeats a few values under a
 * German locale. The locale belongs to the whole process, so that last test restores it before it
 * ends.
 */
#include "util/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <string>

namespace kvx {

namespace {

TEST(DoubleConstantText, ShortestDigitsThatReadBackWholeValuesWithoutAPoint)
{
    struct Case {
        double value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The literal 9007199254740993 is 2^53 + 1, which no double holds. It has already become
    // 9007199254740992 when the call is made, and that is the text expected. The plain form
    // reaches up to just below 1e21, where the exponent form takes over.
    for (const Case& c : {Case{3.0, "3"}, Case{-42.0, "-42"}, Case{0.0, "0"}, Case{1.0e21, "1e+21"},
                          // 17 significant digits at most, the rest zeros.
                          Case{999999999999999868928.0, "999999999999999900000"},
                          Case{123456789012345683968.0, "123456789012345680000"},
                          Case{-9007199254740993.0, "-9007199254740992"}, Case{-0.0, "-0"},
                          Case{4294967296.0, "4294967296"}, Case{2.5, "2.5"},
                          // Six digits would change these values when the source is compiled again.
                          Case{3.14159265, "3.14159265"}, Case{47721858.5, "47721858.5"}, Case{123456.5, "123456.5"},
                          Case{1000.0 / 3, "333.3333333333333"}, Case{333.33333333333337, "333.33333333333337"},
                          Case{0.1, "0.1"}, Case{1.0e-7, "1e-7"}, Case{-0.000123456789, "-0.000123456789"},
                          Case{inf, "Infinity"}, Case{-inf, "-Infinity"}, Case{std::nan(""), "NaN"}})
        EXPECT_EQ(kvx::FormatDoubleConstant(c.value), c.text) << c.text;
    EXPECT_EQ(kvx::FormatDoubleConstant(std::numeric_limits<double>::max()), "1.7976931348623157e+308");
    EXPECT_EQ(kvx::FormatDoubleConstant(-std::numeric_limits<double>::max()), "-1.7976931348623157e+308");
}

TEST(DoubleConstantText, EveryFiniteTextReadsBackToTheSameDouble)
{
    const double lowest = std::numeric_limits<double>::denorm_min();
    // The comparison is exact, with no tolerance. NaN could not stand in this list, as it never
    // equals itself.
    for (const double value : {1.0 / 3, -2.0 / 3, 0.1 + 0.2, 4.77219e+07 + 0.25, 1.7976931348623157e308, lowest,
                               2.2250738585072014e-308, 9007199254740993.0, 0.5e-6, 123456789.123456789,
                               999999999999999868928.0, 1000.0 / 3, 333.33333333333337})
        EXPECT_EQ(std::strtod(kvx::FormatDoubleConstant(value).c_str(), nullptr), value) << value;
}

TEST(DoubleConstantText, GermanLocaleChangesNothing)
{
    // scripts/setup generates this locale.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A null result means the locale is not installed, and nothing has been changed yet. Without
    // this stop, the std::locale constructor below would throw for the unknown name.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 is missing";
    const std::locale previousGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
    EXPECT_EQ(kvx::FormatDoubleConstant(2.5), "2.5");
    EXPECT_EQ(kvx::FormatDoubleConstant(1234567.0), "1234567");
    EXPECT_EQ(kvx::FormatDoubleConstant(1.0e-7), "1e-7");
    // Setting a named global C++ locale also sets the C locale, so the saved C locale goes back
    // last.
    std::locale::global(previousGlobal);
    std::setlocale(LC_ALL, previous.c_str());
}

} // namespace

} // namespace kvx
