/*
 * Checks how locale names become Windows language ids, which environment variable supplies the
 * locale, and how an id is matched against a range of ids separated by bars.
 */
#include "appcore/lang_id.h"

#include "support/user_folders.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(LangId, LocaleNamesMapToWindowsIds)
{
    struct Case {
        const char* locale;
        const char* id;
    };
    // An unknown country falls back to its language, so "de_XX" gives the id of "de_DE". "C" and
    // "POSIX" count as US English, while an unknown language gives an empty id.
    const Case cases[] = {
        {"zh_HK.UTF-8", "0c04"}, {"zh_CN.UTF-8", "0804"}, {"zh_TW", "0404"},   {"zh", "0804"},
        {"de_DE.UTF-8", "0407"}, {"de_AT@euro", "0c07"},  {"de_XX", "0407"},   {"en_GB.UTF-8", "0809"},
        {"pt_BR", "0416"},       {"pt_PT.UTF-8", "0816"}, {"C", "0409"},       {"C.UTF-8", "0409"},
        {"POSIX", "0409"},       {"tlh_QO", ""},          {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(kvx::LangIdOfLocale(c.locale), c.id) << c.locale;
}

TEST(LangId, UserLocaleComesFromLcAllThenLcMessagesThenLang)
{
    const test::ScopedEnv all("LC_ALL", std::nullopt);
    const test::ScopedEnv messages("LC_MESSAGES", "fr_FR.UTF-8");
    const test::ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(kvx::UserLangId(), "040c");
    {
        const test::ScopedEnv allSet("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(kvx::UserLangId(), "0411");
    }
    // A variable set to an empty value counts as unset, so LANG decides here.
    const test::ScopedEnv noMessages("LC_MESSAGES", "");
    EXPECT_EQ(kvx::UserLangId(), "0407");
}

TEST(LangId, RangePiecesAreHexInEitherCase_OthersIgnored)
{
    EXPECT_TRUE(kvx::LangRangeContains(" 0804|0C04 ", "0c04"));
    EXPECT_TRUE(kvx::LangRangeContains("0804|0C04", "0804"));
    EXPECT_TRUE(kvx::LangRangeContains("xyz|0c04", "0C04"));
    // Pieces are compared as numbers, so c04 equals 0c04. A piece must be hex from end to end,
    // which is why "0c04g" does not match.
    EXPECT_TRUE(kvx::LangRangeContains("0804 | c04", "0c04")) << "same value, blanks around a piece";
    EXPECT_FALSE(kvx::LangRangeContains("xyz", "0c04"));
    EXPECT_FALSE(kvx::LangRangeContains("0c04g|12", "0c04"));
    EXPECT_FALSE(kvx::LangRangeContains("", "0c04"));
    // Empty pieces are skipped rather than read as zero.
    EXPECT_FALSE(kvx::LangRangeContains("|||", "0"));
    EXPECT_FALSE(kvx::LangRangeContains("0409", ""));
    EXPECT_FALSE(kvx::LangRangeContains("123456789", "23456789")) << "nine digits are no id";
    EXPECT_EQ(kvx::ParseLangId("FfFf"), 0xFFFFu);
    EXPECT_EQ(kvx::ParseLangId("-1"), std::nullopt);
}

} // namespace

} // namespace kvx
