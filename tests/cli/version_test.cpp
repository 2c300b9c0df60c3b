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

// Each library loaded at start costs every run: the video decoders, the
// sound file reader, the zip writer and the network and cryptography
// libraries are loaded when first used.
TEST(KorvexCli, StartsWithoutTheLibrariesOnlySomeCommandsUse)
{
    // The dynamic loader lists what it would load and runs nothing.
    const auto r = test::RunCommand("/bin/sh", {"-c", "LD_TRACE_LOADED_OBJECTS=1 exec \"$0\"", KORVEX_CLI});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("libstdc++"), std::string::npos) << r.out;
    for (const char* library : {"libavcodec", "libavutil", "libswscale", "libsndfile", "libzip", "libcurl", "libcrypto"})
        EXPECT_EQ(r.out.find(library), std::string::npos) << library;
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
