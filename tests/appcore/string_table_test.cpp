/*
 * Looks up sample ids in the program's English text table, two of which must give no text, and
 * checks the order of the table itself.
 */
#include "appcore/string_table.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(StringTable, HoldsTheProgramsEnglishTexts)
{
    EXPECT_EQ(kvx::EnglishString(57344), u"Korvex");
    EXPECT_EQ(kvx::EnglishString(50002), u"Failed to create directory:\r\n%s");
    EXPECT_EQ(kvx::EnglishString(62109), u"Failed to open \"%s\"\nThe file does not exist or is not accessible.");
    EXPECT_EQ(kvx::EnglishString(262),
              u"To change the current language, the program should be restarted. Do you want to continue?");
    EXPECT_EQ(kvx::EnglishString(0), std::nullopt);
    EXPECT_EQ(kvx::EnglishString(65535), std::nullopt);
}

TEST(StringTable, IsSortedWithUniqueIds)
{
    // Strict less-than on neighbours fails for a repeated id as well as for a swapped pair.
    for (size_t i = 1; i < kvx::kStringTableSize; ++i) EXPECT_LT(kvx::kStringTable[i - 1].id, kvx::kStringTable[i].id);
}

} // namespace

} // namespace kvx
