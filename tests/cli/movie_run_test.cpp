#include "cli_command.h"
#include "stand_in_cli.h"
#include "support/fixtures.h"
#include "support/output_lines.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace kvx {

namespace {

using test::Lines;
using test::SwfFixtureBuilder;

// A folder nobody prepared for it: odd names, nesting, files that are no movies.
TEST(MovieRun, HandlesEveryFileOfAFolderItKnowsNothingAbout)
{
    test::ScratchDir dir;
    const auto movie = SwfFixtureBuilder().Version(6).Tag(12, {0x07, 0x00}).ShowFrame().End().Cws();
    std::filesystem::create_directories(dir / "nested/deeper");
    test::WriteFile((dir / "with space.swf").string(), movie);
    test::WriteFile((dir / "nested/deeper/LOUD.SWF").string(), movie);
    test::WriteFile((dir / "\xff\xfe.swf").string(), movie);
    test::WriteFile((dir / "junk.swf").string(), std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'});
    test::WriteFile((dir / "empty.swf").string(), {});
    test::WriteFile((dir / "notes.txt").string(), movie);
    std::filesystem::create_directories(dir / "folder.swf");
    ASSERT_EQ(mkfifo((dir / "pipe.swf").c_str(), 0600), 0);
    const std::string report = (dir / "report.csv").string();

    const auto r = test::Tool(KORVEX_MOVIE_RUN, {dir.path().string(), "--out", report, "--cli", KORVEX_CLI});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(Lines(r.out).back(), "5 passed, 0 failed") << r.out;
    const std::vector<std::string> rows = Lines(test::ReadText(report));
    ASSERT_EQ(rows.size(), 6u) << test::ReadText(report);
    EXPECT_TRUE(rows[0].starts_with("file,size,signature,version,parse ok,records,AS1/2 segments,AS3 classes,methods,"))
        << rows[0];
    EXPECT_TRUE(rows[1].starts_with("empty.swf,0,-,,no,")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("junk.swf,11,not,,no,")) << rows[2];
    EXPECT_NE(rows[2].find("tags: korvex-cli: "), std::string::npos) << rows[2];
    EXPECT_TRUE(rows[3].starts_with("nested/deeper/LOUD.SWF,37,CWS,6,yes,3,1,0,0,0,0,")) << rows[3];
    EXPECT_TRUE(rows[4].starts_with("with space.swf,37,CWS,6,yes,3,1,0,0,0,0,")) << rows[4];
    // Linux names are bytes: one that is not UTF-8 loads as any other.
    EXPECT_TRUE(rows[5].starts_with("\\xff\\xfe.swf,37,CWS,6,yes,3,1,0,0,0,0,")) << rows[5];
}

// Recorded outputs catch a change of any one of them, wherever the folder lies.
TEST(MovieRun, RecordedDigests_CatchAChangedOutputOnly)
{
    test::ScratchDir first, second;
    const auto movie = [](uint8_t action) {
        return SwfFixtureBuilder().Version(6).Tag(12, {action, 0x00}).ShowFrame().End().Fws();
    };
    test::WriteFile((first / "a.swf").string(), movie(0x07));
    test::WriteFile((first / "b.swf").string(), movie(0x07));
    test::WriteFile((second / "a.swf").string(), movie(0x07));
    test::WriteFile((second / "b.swf").string(), movie(0x06));  // Play instead of Stop
    const std::string digests = (first / "outputs.digests").string();

    auto r = test::Tool(KORVEX_MOVIE_RUN, {first.path().string(), "--cli", KORVEX_CLI, "--digests", digests});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    r = test::Tool(KORVEX_MOVIE_RUN, {first.path().string(), "--cli", KORVEX_CLI, "--check-digests", digests});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    r = test::Tool(KORVEX_MOVIE_RUN, {second.path().string(), "--cli", KORVEX_CLI, "--check-digests", digests});
    EXPECT_NE(r.exitCode, 0);
    // The HTML5 page holds the frame actions too.
    EXPECT_NE(r.err.find("FAIL b.swf: output differs from the recorded one: export-movie html5, export-swfs, scripts, "
                         "scripts --bytes, scripts --html, scripts --pcode"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("FAIL a.swf"), std::string::npos) << r.err;
}

// The commands of a movie share a process: one that kills it fails the movie,
// and the commands after it still run, in a new one.
TEST(MovieRun, ACommandKillingItsProcess_FailsTheMovie_TheRestStillRun)
{
    test::ScratchDir dir;
    // Its "scripts FILE --pcode" takes its process down.
    const auto cli = test::WriteStandInCli(dir, R"([ "$1 $3" = "scripts --pcode" ] && kill -SEGV $$; echo "$1")");
    std::filesystem::create_directories(dir / "movies");
    test::WriteFile(dir / "movies" / "m.swf", SwfFixtureBuilder().ShowFrame().End().Fws());
    const std::string digests = (dir / "outputs.digests").string();

    const auto r = test::Tool(KORVEX_MOVIE_RUN, {(dir / "movies").string(), "--cli", cli.string(), "--out",
                                                 (dir / "report.csv").string(), "--digests", digests});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("FAIL m.swf: scripts --pcode: killed by SIGSEGV"), std::string::npos) << r.out << r.err;
    std::vector<std::string> labels;
    for (const std::string& line : Lines(test::ReadText(digests))) labels.push_back(test::Fields(line).at(1));
    EXPECT_EQ(labels, (std::vector<std::string>{"abc", "export-swfs", "scripts", "scripts --bytes", "scripts --html",
                                                "scripts --pcode", "tags", "tree"}));
}

// korvex-cli reports leaks once, when a batch ends: the commands of a batch
// that reports one run again alone, so the leak is named for its command; a
// leak that shows in a batch only is the batch's; and the commands of a
// process stopped early run again, so their leaks are checked too.
TEST(MovieRun, LeaksAreNamedForTheirCommand)
{
    test::ScratchDir dir;
    // "abc" leaks after another command ran in its process; "tags" fails on junk.swf, leaking.
    const auto cli = test::WriteStandInCli(dir, R"(case "$1 ${2##*/}" in
  "tags junk.swf") leak; echo "korvex-cli: $2: no movie" >&2; false ;;
  "tree tree.swf") leak; echo tree ;;
  "abc together.swf") [ -z "$seen" ] || leak; echo abc ;;
  *) seen=1; echo "$1" ;;
esac)");
    std::filesystem::create_directories(dir / "movies");
    for (const char* name : {"calm.swf", "junk.swf", "together.swf", "tree.swf"})
        test::WriteFile(dir / "movies" / name, SwfFixtureBuilder().ShowFrame().End().Fws());

    const auto r = test::Tool(KORVEX_MOVIE_RUN, {(dir / "movies").string(), "--cli", cli.string(), "--out",
                                                 (dir / "report.csv").string()});
    EXPECT_NE(r.exitCode, 0);
    std::map<std::string, std::string> failures;
    for (const std::string& line : Lines(r.out))
        if (line.starts_with("FAIL ")) failures[line.substr(5, line.find(':') - 5)] = line.substr(line.find(':') + 2);
    const std::string leak = "==ERROR: LeakSanitizer: detected memory leaks";
    const auto reported = [&](const std::string& movie, const std::string& label, const std::string& after = "") {
        const std::string& failure = failures[movie];
        return failure.starts_with(label + ": ==") && failure.find(leak) != std::string::npos &&
               failure.ends_with("leaks" + after);
    };
    EXPECT_TRUE(reported("junk.swf", "tags")) << r.out;
    EXPECT_TRUE(reported("tree.swf", "tree")) << r.out;
    EXPECT_TRUE(reported("together.swf", "batch", " (no command leaks alone)")) << r.out;
    EXPECT_EQ(failures.count("calm.swf"), 0u) << r.out;
    EXPECT_EQ(Lines(r.out).back(), "1 passed, 3 failed") << r.out;
}

// The limit counts the processor time a command takes, not the time it waits
// (a busy machine stretches the clock, not the work).
TEST(MovieRun, TheTimeLimitCountsProcessorTime)
{
    test::ScratchDir dir;
    // Its "tree" waits and its "abc" never ends.
    const auto cli = test::WriteStandInCli(dir, R"(case "$1" in tree) sleep 2 ;; abc) while :; do :; done ;; esac; echo "$1")");
    std::filesystem::create_directories(dir / "movies");
    test::WriteFile(dir / "movies" / "m.swf", SwfFixtureBuilder().ShowFrame().End().Fws());

    const auto r = test::Tool(KORVEX_MOVIE_RUN, {(dir / "movies").string(), "--cli", cli.string(), "--out",
                                                 (dir / "report.csv").string(), "--time-limit", "1"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("FAIL m.swf: abc: over the time limit of 1 s"), std::string::npos) << r.out << r.err;
}

// What the commands the corpus cases read printed stays in the folder of
// --keep, named for the korvex-cli that printed it; other outputs do not.
TEST(MovieRun, KeptOutputsAreWhatTheCommandsPrinted)
{
    test::ScratchDir dir;
    std::filesystem::create_directories(dir / "movies/nested");
    const std::string movie = (dir / "movies/nested/m.swf").string();
    test::WriteFile(movie, SwfFixtureBuilder().Version(6).Tag(12, {0x07, 0x00}).ShowFrame().End().Fws());
    const std::filesystem::path kept = dir / "kept";
    std::filesystem::create_directories(kept / "stale");

    const auto r = test::Tool(KORVEX_MOVIE_RUN, {(dir / "movies").string(), "--cli", KORVEX_CLI, "--out",
                                                 (dir / "report.csv").string(), "--keep", kept.string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_FALSE(std::filesystem::exists(kept / "stale"));
    const std::filesystem::path outputs = kept / "nested/m.swf";
    const struct {
        std::string label;
        std::vector<std::string> args;
    } commands[] = {{"tags", {"tags", movie}}, {"tree", {"tree", movie}}, {"scripts --html", {"scripts", movie, "--html"}}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.label);
        const auto alone = test::RunCommand(KORVEX_CLI, c.args);
        EXPECT_EQ(test::ReadText(outputs / (c.label + ".out")), alone.out);
        EXPECT_EQ(test::ReadText(outputs / (c.label + ".err")), alone.err);
        EXPECT_EQ(test::ReadText(outputs / (c.label + ".status")), std::to_string(alone.exitCode) + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(outputs / "scripts --pcode.out"));
    EXPECT_FALSE(std::filesystem::exists(outputs / "export-swfs.out"));
    const auto stamp = Lines(test::ReadText(kept / "outputs-of"));
    ASSERT_EQ(stamp.size(), 2u);
    EXPECT_EQ(test::Fields(stamp[0]).at(0), std::filesystem::weakly_canonical(KORVEX_CLI).string());
    EXPECT_EQ(stamp[1], std::filesystem::weakly_canonical(dir / "movies").string());
}

TEST(MovieRun, AFolderWithoutMoviesIsAnError)
{
    test::ScratchDir dir;
    const auto r = test::Tool(KORVEX_MOVIE_RUN, {dir.path().string(), "--cli", KORVEX_CLI});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("no .swf file"), std::string::npos) << r.err;
}

} // namespace

} // namespace kvx
