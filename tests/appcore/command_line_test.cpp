/*
 * Checks how an argument list, given without the program's name, is read: as a conversion request,
 * as a file to open or as a path to send. A list that is refused as a conversion can still yield a
 * path to open.
 */
#include "appcore/command_line.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, FlaConversion_NeedsExactlyTheSwitchAndAPath)
{
    // The switch is matched whole and with its case, comes first and takes exactly one argument
    // after it.
    const struct {
        Args args;
        bool converts;
    } cases[] = {
        {{"-fla", "movie.swf"}, true},
        {{"/fla", "movie.swf"}, true},
        {{"-FLA", "movie.swf"}, false},
        {{"-fla"}, false},
        {{"-fla", "a.swf", "b.swf"}, false},
        {{"movie.swf", "-fla"}, false},
        {{"-flax", "movie.swf"}, false},
        {{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(kvx::IsFlaConversion(c.args), c.converts) << ::testing::PrintToString(c.args);
}

TEST(CommandLine, PathToOpen_IsTheFirstArgumentThatIsNoSwitch)
{
    EXPECT_EQ(kvx::CommandLinePath({"-FLA", "movie.swf"}), "movie.swf");
    EXPECT_EQ(kvx::CommandLinePath({"-fla", "a.swf", "b.swf"}), "a.swf");
    EXPECT_EQ(kvx::CommandLinePath({"/home/user/clip.swf"}), "/home/user/clip.swf");
    // "-x" is passed over as a switch and the empty argument is not taken as a path, so nothing is
    // left.
    EXPECT_EQ(kvx::CommandLinePath({"-x", ""}), std::nullopt);
    EXPECT_EQ(kvx::CommandLinePath({}), std::nullopt);
}

TEST(SendOpenPath, IsTheSwitchAndExactlyOnePath)
{
    EXPECT_EQ(kvx::SendOpenPath({"--send-open", "/t/a.swf"}), "/t/a.swf");
    EXPECT_EQ(kvx::SendOpenPath({"--send-open"}), std::nullopt);
    EXPECT_EQ(kvx::SendOpenPath({"--send-open", "a.swf", "b.swf"}), std::nullopt);
    EXPECT_EQ(kvx::SendOpenPath({"/t/a.swf"}), std::nullopt);
}

} // namespace

} // namespace kvx
