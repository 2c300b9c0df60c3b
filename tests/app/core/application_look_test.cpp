/*
 * Checks the table of application looks and its link to the profile: ids run without gaps, a
 * lookup gives the entry with that id, and an unknown or absent value falls back to 776.
 */
#include "app/core/application_look.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationLook, OneLookPerCommand_InOrder)
{
    int id = kvx::kFirstLookId;
    // Counting along exposes a gap, a duplicate or a swap; the check after the loop exposes a
    // short table.
    for (const kvx::ApplicationLook& look : kvx::ApplicationLooks()) EXPECT_EQ(look.id, id++);
    EXPECT_EQ(id, kvx::kLastLookId + 1);
    EXPECT_STREQ(kvx::FindApplicationLook(776).menuText, "Office 2007 (&Blue Style)");
    EXPECT_STREQ(kvx::FindApplicationLook(771).menuText, "Windows &2000");
    EXPECT_TRUE(kvx::FindApplicationLook(775).smartDocking);
    EXPECT_FALSE(kvx::FindApplicationLook(773).smartDocking);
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
