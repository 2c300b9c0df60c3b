#include "support/run_command.h"

#include <gtest/gtest.h>

namespace {

TEST(KorvexCli, VersionPrintsTheVersionAndExitsZero)
{
    const auto r = test::RunCommand(KORVEX_CLI, {"version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.starts_with("korvex-cli ")) << r.out;
}

TEST(KorvexCli, WrongUsageExitsTwo)
{
    EXPECT_EQ(test::RunCommand(KORVEX_CLI, {}).exitCode, 2);
    for (const auto& r : test::RunBatch(KORVEX_CLI, {{"no-such-command"}, {"version", "extra"}}))
        EXPECT_EQ(r.exitCode, 2);
}

} // namespace
