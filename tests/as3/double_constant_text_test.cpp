/*
 * Checks how a double constant is turned into text: whole values with all their digits, others
 * with six significant digits, infinities and NaN by name, and a point whatever the locale.
 */
#include "as3/double_constant_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

TEST(DoubleConstantText, WholeValuesInFullOthersInSixDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{3.0, "3"}, Case{-42.0, "-42"}, Case{0.0, "0"}, Case{1.0e21, "1000000000000000000000"},
                          Case{4294967296.0, "4294967296"}, Case{2.5, "2.5"}, Case{3.14159265, "3.14159"},
                          Case{0.1, "0.1"}, Case{1.0e-7, "1e-07"}, Case{-0.000123456789, "-0.000123457"},
                          Case{inf, "Infinity"}, Case{-inf, "-Infinity"}, Case{std::nan(""), "NaN"}})
        EXPECT_EQ(kvx::FormatDoubleConstant(c.value), c.text) << c.text;
    // The largest double is about 1.8e308, so in full it takes 309 digits.
    EXPECT_EQ(kvx::FormatDoubleConstant(std::numeric_limits<double>::max()).size(), 309u);
}

TEST(DoubleConstantText, SameUnderACommaLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string the pointer refers to; the
    // locale is process-wide and must be put back.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(kvx::FormatDoubleConstant(2.5), "2.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
