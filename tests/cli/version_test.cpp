#include "support/run_command.h"

#include <gtest/gtest.h>

namespace kvx {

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
    const std::vector<std::vector<std::string>> commands{{"no-such-command"}, {"version", "extra"}};
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].exitCode, 2) << commands[i][0];
}

} // namespace

} // namespace kvx
