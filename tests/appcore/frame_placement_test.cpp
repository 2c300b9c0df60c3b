/*
 * Checks how the main window's placement is restored from the profile for a given screen size. The
 * tests store a show state and four edges, then read back a rectangle and a maximised flag. The
 * two are decided separately: a rectangle that cannot be used gives way to the default, while the
 * stored state still counts.
 */
#include "appcore/frame_placement.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

constexpr char kSection[] = "Windows\\Main";

// Section and key names must match those the reader uses; with a wrong name the value would count
// as not stored, and tests could get the default rectangle without noticing why.
kvx::ProfileStore Stored(int show, int left, int top, int right, int bottom)
{
    kvx::ProfileStore profile;
    profile.SetInt(kSection, "showCmd", show);
    profile.SetInt(kSection, "Left", left);
    profile.SetInt(kSection, "Top", top);
    profile.SetInt(kSection, "Right", right);
    profile.SetInt(kSection, "Bottom", bottom);
    return profile;
}

void ExpectRect(const kvx::ScreenRect& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST(FramePlacement, NothingStored_StandsInsideTheScreen)
{
    const kvx::FramePlacement placement = kvx::ReadMainFramePlacement(kvx::ProfileStore(), 1280, 800);
    // On a screen of 1280 by 800 the default starts at 50, 50, and its far edges lie 100 short of
    // the screen's.
    ExpectRect(placement.rect, 50, 50, 1180, 700);
    EXPECT_FALSE(placement.maximized);
}

TEST(FramePlacement, StoredRectangle_IsUsed_OnlyStateThreeMaximises)
{
    ExpectRect(kvx::ReadMainFramePlacement(Stored(1, 10, 20, 810, 620), 1280, 800).rect, 10, 20, 810, 620);
    EXPECT_TRUE(kvx::ReadMainFramePlacement(Stored(3, 10, 20, 810, 620), 1280, 800).maximized);
    EXPECT_FALSE(kvx::ReadMainFramePlacement(Stored(2, 10, 20, 810, 620), 1280, 800).maximized);
    EXPECT_FALSE(kvx::ReadMainFramePlacement(Stored(0, 10, 20, 810, 620), 1280, 800).maximized);
}

TEST(FramePlacement, OffTheScreen_MovesOntoIt)
{
    // The right edge 5600 is 4320 beyond 1280, so both sides move left by 4320: 5000 becomes 680
    // and the width stays 600. The next rectangle moves right by 300 and down by 50.
    ExpectRect(kvx::ReadMainFramePlacement(Stored(1, 5000, 100, 5600, 500), 1280, 800).rect, 680, 100, 1280, 500);
    ExpectRect(kvx::ReadMainFramePlacement(Stored(1, -300, -50, 100, 350), 1280, 800).rect, 0, 0, 400, 400);
}

TEST(FramePlacement, EmptyOrAbsurdRectangle_GivesTheDefault_TooLargeShrinks)
{
    ExpectRect(kvx::ReadMainFramePlacement(Stored(1, 500, 500, 100, 100), 1280, 800).rect, 50, 50, 1180, 700);
    ExpectRect(kvx::ReadMainFramePlacement(Stored(1, 0, 0, 0, 0), 1280, 800).rect, 50, 50, 1180, 700);
    // This width is 4,000,000,000, more than a 32-bit int can hold, so the size must not be worked
    // out in plain int. The result is the default, not a rectangle cut to the screen.
    ExpectRect(kvx::ReadMainFramePlacement(Stored(1, -2000000000, 0, 2000000000, 600), 1280, 800).rect, 50, 50,
               1180, 700);
    // Larger than the screen but still plausible, so it is cut down to 1280 by 800 and not
    // replaced.
    ExpectRect(kvx::ReadMainFramePlacement(Stored(1, 0, 0, 3000, 2000), 1280, 800).rect, 0, 0, 1280, 800);
}



TEST(FramePlacement, TooSmallRectangle_GivesTheDefault_MaximisedStateKept)
{
    // The width and height limits are tried one below and exactly at the minimum, which shows that
    // the minimum itself is usable.
    const struct {
        int left, top, right, bottom;
        bool usable;
    } cases[] = {
        {0, 0, 89, 50, false},  // a size caught while the window was being mapped
        {100, 100, 100 + kvx::kMinimumFrameWidth - 1, 700, false},
        {100, 100, 900, 100 + kvx::kMinimumFrameHeight - 1, false},
        {100, 100, 100 + kvx::kMinimumFrameWidth, 100 + kvx::kMinimumFrameHeight, true},
    };
    for (const auto& c : cases) {
        const kvx::FramePlacement placement =
            kvx::ReadMainFramePlacement(Stored(3, c.left, c.top, c.right, c.bottom), 1280, 800);
        // The rows all store state 3, and the flag must hold even where the rectangle is rejected.
        EXPECT_TRUE(placement.maximized);
        if (c.usable) ExpectRect(placement.rect, c.left, c.top, c.right, c.bottom);
        else ExpectRect(placement.rect, 50, 50, 1180, 700);
    }
}

} // namespace

} // namespace kvx
