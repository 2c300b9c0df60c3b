/*
 * Runs lists of korvex-cli commands in one process, runs the same commands again in a process
 * each, and requires equal exit codes, printed text and error text. The lone runs supply the
 * expected values, and a few fixed codes and texts are checked beside them, because two equal
 * failures would otherwise pass. Commands that write files get one folder for the batch and
 * another for the lone runs, so neither run overwrites what it is compared with. The last test
 * covers batch command lines that are refused.
 */
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>
#include <regex>

namespace kvx {

namespace {

using test::Bytes;
using test::SwfFixtureBuilder;

// Each command prints, fails and writes files in a batch as it does alone,
// whatever ran before it in the same process.
TEST(KorvexCliBatch, EachCommandAsWhenRunAlone)
{
    test::ScratchDir dir;
    SwfFixtureBuilder movie;
    movie.Version(6).Tag(2, Bytes().U16(3).Fill(4)).Tag(12, {0x07, 0x00}).ShowFrame().End();
    const std::string path = (dir / "m.swf").string();
    test::WriteFile(path, movie.Cws());
    const std::string notMovie = (dir / "notes.txt").string();
    test::WriteFile(notMovie, {'h', 'e', 'l', 'l', 'o'});

    const std::vector<std::vector<std::string>> commands = {
        {"tags", path},
        {"scripts", path, "--html"},
        {"tags", notMovie},
        {"no-such-command"},
        {"tags"},
        {"export-swfs", path, (dir / "alone").string()},
        {"scripts", path, "--pcode"},
        {"version"},
    };
    std::vector<std::vector<std::string>> batched = commands;
    // Index 5 is export-swfs and its word 2 is the output folder. Only that word differs between
    // the two lists, so the batch's files stay apart from those of the lone run.
    batched[5][2] = (dir / "batched").string();
    const std::vector<test::CommandResult> results = test::RunBatch(KORVEX_CLI, batched);
    // The loop indexes both lists by the same i, so a missing result must end the test here.
    ASSERT_EQ(results.size(), commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i].front() + " (command " + std::to_string(i + 1) + ")");
        const test::CommandResult alone = test::RunCommand(KORVEX_CLI, commands[i]);
        EXPECT_EQ(results[i].exitCode, alone.exitCode);
        EXPECT_EQ(results[i].out, alone.out);
        EXPECT_EQ(results[i].err, alone.err);
    }
    // Fixed codes for the two failing commands: 1 for a file that is no movie, 2 for an unknown
    // command name.
    EXPECT_EQ(results[2].exitCode, 1);
    EXPECT_EQ(results[3].exitCode, 2);
    EXPECT_EQ(test::ReadText(dir / "batched" / "frame 1.swf"), test::ReadText(dir / "alone" / "frame 1.swf"));
    // The comparison above would also hold for two empty texts, so one side must be shown to have
    // content.
    EXPECT_FALSE(test::ReadText(dir / "alone" / "frame 1.swf").empty());
}

// The class texts one command decompiled serve those after it: each prints
// and writes what it does alone (but its timing).
TEST(KorvexCliBatch, ClassCommandsAsWhenRunAlone)
{
    test::ScratchDir dir;
    const std::string path = (dir / "as3.swf").string();
    test::WriteFile(path, test::kit::As3Class());
    // Builds the same six commands for either run, with their output paths under a folder named by
    // kind. Source, p-code and HTML forms alternate, so a text held in one form would show up if
    // it were served for another.
    const auto commands = [&](const std::string& kind) {
        const std::string out = (dir / kind).string();
        return std::vector<std::vector<std::string>>{
            {"scripts", path},
            {"as3", path, "--out", out + "/as3"},
            {"scripts", path, "--pcode"},
            {"as3", path, "--out", out + "/pcode", "--pcode"},
            {"export-movie", "xfl", path, out + "/movie.xfl"},
            {"scripts", path, "--html"},
        };
    };
    const std::vector<test::CommandResult> results = test::RunBatch(KORVEX_CLI, commands("batched"));
    const auto alone = commands("alone");
    ASSERT_EQ(results.size(), alone.size());
    // Timings differ from run to run, so both texts have them cut before comparing: "1.25 s"
    // becomes "s" on each side.
    const std::regex seconds(R"(\d+\.\d+ s)");
    for (size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(alone[i].front() + " (command " + std::to_string(i + 1) + ")");
        const test::CommandResult single = test::RunCommand(KORVEX_CLI, alone[i]);
        EXPECT_EQ(results[i].exitCode, 0) << results[i].err;
        EXPECT_EQ(results[i].exitCode, single.exitCode);
        EXPECT_EQ(std::regex_replace(results[i].out, seconds, "s"), std::regex_replace(single.out, seconds, "s"));
        EXPECT_EQ(results[i].err, single.err);
    }
    EXPECT_NE(results[0].out.find("class Main"), std::string::npos) << results[0].out;
    // The two as3 commands write under as3 and pcode. The third path lies directly in the folder
    // that holds movie.xfl, and comes from the xfl export.
    for (const char* file : {"as3/com/example/Main.as", "pcode/com/example/Main.as", "com/example/Main.as"}) {
        const std::string written = test::ReadText(dir / "alone" / file);
        EXPECT_NE(written.find("Main"), std::string::npos) << file;
        EXPECT_EQ(test::ReadText(dir / "batched" / file), written) << file;
    }
}

// A batch takes a folder and then commands parted by ";". Refused with status 2 are a missing
// folder, no command, an empty command in any place, and a batch inside a batch. The argument
// counts 1, 2, 3, 4, 6 and 5 all differ, so the printed size tells which case failed.
TEST(KorvexCliBatch, Usage)
{
    test::ScratchDir dir;
    const std::string out = (dir / "out").string();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"batch"},
             {"batch", out},
             {"batch", out, ";"},
             {"batch", out, "version", ";"},
             {"batch", out, "version", ";", ";", "version"},
             {"batch", out, "batch", out, "version"},
         })
        EXPECT_EQ(test::RunCommand(KORVEX_CLI, args).exitCode, 2) << args.size();
    // No folder can be made under /proc, so this well-formed batch fails with 1, not the usage
    // status 2, and prints nothing for its version command.
    const auto unwritable = test::RunCommand(KORVEX_CLI, {"batch", "/proc/korvex-no-such-folder", "version"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(unwritable.out, "");
    EXPECT_TRUE(unwritable.err.starts_with("korvex-cli: /proc/korvex-no-such-folder: ")) << unwritable.err;
}

} // namespace

} // namespace kvx
