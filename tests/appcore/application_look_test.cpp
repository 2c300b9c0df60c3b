/*
 * Checks the table of looks offered in the menu and how the chosen one is stored. The looks carry
 * consecutive ids, which serve both for the lookup and as the stored profile value. An unknown id
 * resolves to 776 instead of failing.
 */
#include "appcore/application_look.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace kvx {

namespace {

TEST(ApplicationLook, OneLookPerCommand_InOrder)
{
    // The id counts along with the table. The check after the loop catches a table that is too
    // short or too long, as the count must end one past kLastLookId.
    int id = kvx::kFirstLookId;
    for (const kvx::ApplicationLook& look : kvx::ApplicationLooks()) EXPECT_EQ(look.id, id++);
    EXPECT_EQ(id, kvx::kLastLookId + 1);
    EXPECT_STREQ(kvx::FindApplicationLook(776).menuText, "Pale &Blue, Shaded Down");
    EXPECT_STREQ(kvx::FindApplicationLook(771).menuText, "&Desktop Colours, Shaded Across");
    EXPECT_TRUE(kvx::FindApplicationLook(775).smartDocking);
    EXPECT_FALSE(kvx::FindApplicationLook(773).smartDocking);
}

// Each look is named for the colours and shading it draws, not for another
// system's products, and has an access key of its own in the menu.
TEST(ApplicationLook, NamesSayWhatTheLooksShow_WithAKeyEach)
{
    std::set<std::string> names;
    std::set<char> keys;
    for (const kvx::ApplicationLook& look : kvx::ApplicationLooks()) {
        const std::string text = look.menuText;
        for (const char* foreign : {"Windows", "Office", "Visual Studio", "Style"})
            EXPECT_EQ(text.find(foreign), std::string::npos) << text;
        names.insert(text);
        const size_t key = text.find('&');
        ASSERT_NE(key, std::string::npos) << text;
        // Lower case makes "&B" and "&b" the same key, since access keys ignore case.
        keys.insert(char(std::tolower(static_cast<unsigned char>(text[key + 1]))));
    }
    // Sets drop duplicates, so sizes equal to the table's prove that no name or key occurs twice.
    EXPECT_EQ(names.size(), kvx::ApplicationLooks().size());
    EXPECT_EQ(keys.size(), kvx::ApplicationLooks().size());
}

TEST(ApplicationLook, NothingOrAForeignValueStored_GivesTheBlueStyle)
{
    kvx::ProfileStore profile;
    EXPECT_EQ(kvx::ReadApplicationLook(profile), 776);
    profile.SetInt("Workspace", "ApplicationLook", 770);
    EXPECT_EQ(kvx::ReadApplicationLook(profile), 776);
    EXPECT_EQ(kvx::FindApplicationLook(12345).id, 776);
    kvx::WriteApplicationLook(profile, 779);
    EXPECT_EQ(kvx::ReadApplicationLook(profile), 779);
}

} // namespace

} // namespace kvx
