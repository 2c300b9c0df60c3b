/*
 * Compares the running refusal count with a reading taken just before, under a policy that
 * ScopedOverwriteRun installs for the length of a scope and ConfirmOverwriteFile answers by.
 */
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "util/overwrite_prompt.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

// A writer's caller tells a kept file from a failed one by the refusals
// counted around the writer.
TEST(OverwriteRefusals, CountKeptFilesAndEverythingAfterACancel_NotNewFiles)
{
    test::ScratchDir scratch;
    const std::string existing = (scratch / "old.png").string();
    const std::string fresh = (scratch / "new.png").string();
    test::WriteFile(existing, {1});

    FixedOverwritePolicy skip(OverwriteChoice::Skip);
    {
        const kvx::ScopedOverwriteRun run(&skip);
        const uint64_t before = OverwriteRefusalCount();
        EXPECT_TRUE(ConfirmOverwriteFile(fresh));
        EXPECT_EQ(OverwriteRefusalCount(), before);
        EXPECT_FALSE(ConfirmOverwriteFile(existing));
        EXPECT_EQ(OverwriteRefusalCount(), before + 1);
    }
    // The skipping run has to end before this one starts, hence the inner block above.
    FixedOverwritePolicy cancel(OverwriteChoice::Cancel);
    const kvx::ScopedOverwriteRun run(&cancel);
    const uint64_t before = OverwriteRefusalCount();
    EXPECT_FALSE(ConfirmOverwriteFile(existing));
    // Nothing exists at this path, yet it is refused because the run was cancelled, and no second
    // question is put: two refusals, TimesAsked still 1.
    EXPECT_FALSE(ConfirmOverwriteFile(fresh));
    EXPECT_EQ(OverwriteRefusalCount(), before + 2);
    EXPECT_EQ(cancel.TimesAsked(), 1);
}

} // namespace

} // namespace kvx
