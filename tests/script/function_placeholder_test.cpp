/*
 * Checks that a function's number can be written into a marker and read back from a text with
 * several of them.
 */
#include "script/function_placeholder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(ParseFunctionMarker, FindsTheNumberOfEachPlaceholderInTurn)
{
    const std::string two = "a = @%@function ()@%@12@%@; b = @%@function (x)@%@7@%@;";
    // Placeholders count from 0, and -1 means there is none at that index or it lacks its closing
    // mark. An empty number reads as 0, and one too large stops at 2147483647.
    const std::tuple<std::string, int, int> cases[] = {
        {two, 0, 12},
        {two, 1, 7},
        {two, 2, -1},
        {"no placeholder", 0, -1},
        {"@%@head@%@3", 0, -1},
        {"@%@@%@@%@", 0, 0},
        {"@%@h@%@-4@%@", 0, -4},
        {"@%@h@%@99999999999@%@", 0, 2147483647},
    };
    for (const auto& [text, n, number] : cases)
        EXPECT_EQ(ParseFunctionMarker(text, uint8_t(n)), number) << text << " " << n;
}

TEST(MakeFunctionMarker, ReadsBackItsNumber)
{
    const std::string marker = MakeFunctionMarker("function ()", 4000000000u);
    EXPECT_EQ(marker, "@%@function ()@%@4000000000@%@");
    EXPECT_EQ(ParseFunctionMarker("f(" + MakeFunctionMarker("function ()", 12) + ")", 0), 12);
}

} // namespace

} // namespace kvx
