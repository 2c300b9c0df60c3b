#include "cli_command.h"
#include "stand_in_cli.h"
#include "support/fixtures.h"
#include "support/output_lines.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace kvx {

namespace {

using test::Lines;

void WriteMovieText(const std::filesystem::path& file, std::string_view text)
{
    test::WriteFile(file, test::ByteVector(text.begin(), text.end()));
}

// The stand-in's exports ("$2": the format, "$3": the movie, "$4": the
// output): a .fla that gsf cannot list, an XML file cut short, a failure
// without a reason, no output at all, and a file beside the output folder
// for the movie that says "stray".
constexpr std::string_view kFaultyExports = R"(case "$2" in
  fla) { printf '\320\317\021\340\241\261\032\341'; head -c 600 /dev/zero; } >"$4" ;;
  xfl) mkdir "${4%.xfl}" && echo '<DOMDocument>' >"${4%.xfl}/DOMDocument.xml" ;;
  html5) false ;;
  svg) echo '<svg/>' >"$4"; if grep -q stray "$3"; then touch "$HOME/stray"; fi ;;
esac)";

// Each fault is named for its movie and export, whether the movie's exports
// ran in one batch or, after a stray file, again one process each.
TEST(ExportHardening, NamesTheMovieAndExportOfEachFault)
{
    test::ScratchDir dir;
    const auto cli = test::WriteStandInCli(dir, kFaultyExports);
    std::filesystem::create_directories(dir / "movies");
    WriteMovieText(dir / "movies/calm.swf", "calm");
    WriteMovieText(dir / "movies/stray.swf", "stray");

    const auto r = test::Tool(KORVEX_EXPORT_HARDENING,
                              {(dir / "movies").string(), "--cli", cli.string(), "--mutations", "0"});
    EXPECT_NE(r.exitCode, 0);
    for (const std::string movie : {"calm.swf", "stray.swf"}) {
        for (const std::string& fault : {"fla " + movie + ": gsf list: gsf: Failed to recognize ",
                                         "xfl " + movie + ": xmllint: ",
                                         "html5 " + movie + ": exit status 1 without a reason",
                                         "xfl-zip " + movie + ": exit status 0 without movie.fla"})
            EXPECT_NE(r.out.find("FAIL " + fault), std::string::npos) << fault << "\n" << r.out;
    }
    EXPECT_NE(r.out.find("FAIL svg stray.swf: wrote outside its output folder: home/stray"), std::string::npos)
        << r.out;
    EXPECT_EQ(Lines(r.out).back(), "14 runs, 9 failed") << r.out;
}

// Stand-in exports that log every command and print where they write; html5
// fails without a reason on the movie that says "fault".
constexpr std::string_view kLoggedExports = R"(echo "$1 $2" >>"${0%/*}/commands.log"; case "$1 $2" in
  "export-movie html5") if grep -q fault "$3"; then false; else echo "$4"; echo '<html/>' >"$4"; fi ;;
  "export-movie xfl") mkdir "${4%.xfl}" && echo "$4" && echo '<xfl/>' >"$4" ;;
  "export-movie flex") [ "$3" = --find ] || echo "$4" ;;
  "export-movie "*) echo "$4"; echo '<x/>' >"$4" ;;
  *) echo "$1" ;;
esac)";

// korvex-cli reports leaks once, when a batch ends: the exports of a movie
// whose batch reports one go again alone, so the leak is named for its
// export; a leak that shows in the batch only is named for its first export;
// the exports a crashed batch had finished go again alone, to be checked.
TEST(ExportHardening, LeaksAreNamedForTheirExport)
{
    test::ScratchDir dir;
    // svg leaks on leaky.swf; html5 leaks on together.swf after another export ran in its process; on
    // crash.swf fla leaks and xfl crashes (a movie's file holds its name).
    const auto cli = test::WriteStandInCli(
        dir, std::string(R"sh(case "$2 $(cat "$3" 2>/dev/null)" in
  "svg leaky.swf" | "fla crash.swf") leak ;;
  "html5 together.swf") [ -z "$seen" ] || leak ;;
  "xfl crash.swf") kill -SEGV $$ ;;
esac; seen=1; )sh") + std::string(kLoggedExports),
        true);
    std::filesystem::create_directories(dir / "movies");
    for (const char* name : {"calm.swf", "crash.swf", "leaky.swf", "together.swf"})
        WriteMovieText(dir / "movies" / name, name);

    const auto r = test::Tool(KORVEX_EXPORT_HARDENING,
                              {(dir / "movies").string(), "--cli", cli.string(), "--mutations", "0"});
    EXPECT_NE(r.exitCode, 0);
    std::vector<std::string> failures;
    for (const std::string& line : Lines(r.out))
        if (line.starts_with("FAIL ")) failures.push_back(line);
    ASSERT_EQ(failures.size(), 4u) << r.out;
    const std::string leak = "==ERROR: LeakSanitizer: detected memory leaks";
    EXPECT_TRUE(failures[0].starts_with("FAIL fla crash.swf: ==") && failures[0].ends_with(leak)) << failures[0];
    EXPECT_EQ(failures[1], "FAIL xfl crash.swf: killed by SIGSEGV");
    EXPECT_TRUE(failures[2].starts_with("FAIL svg leaky.swf: ==") && failures[2].ends_with(leak)) << failures[2];
    EXPECT_TRUE(failures[3].starts_with("FAIL fla together.swf: ==") &&
                failures[3].ends_with(leak + " (in the batch; no export leaks alone)"))
        << failures[3];
    EXPECT_EQ(Lines(r.out).back(), "28 runs, 4 failed") << r.out;
}

// movie-run takes the results of the whole-movie exports export-hardening
// ran instead of running them again: the outputs digest as its own, a
// failure stays named for its export, and the results of another korvex-cli
// count for nothing.
TEST(ExportHardening, HandsItsResultsToMovieRun)
{
    test::ScratchDir dir;
    const auto cli = test::WriteStandInCli(dir, kLoggedExports, true);
    const std::string movies = (dir / "movies").string();
    std::filesystem::create_directories(movies);
    WriteMovieText(dir / "movies/good.swf", "good");
    WriteMovieText(dir / "movies/bad.swf", "fault");
    const std::string digests = (dir / "outputs.digests").string(), results = (dir / "results").string();
    const auto movieRun = [&](std::vector<std::string> args) {
        std::filesystem::remove(dir / "commands.log");
        args.insert(args.begin(), {movies, "--cli", cli.string(), "--out", (dir / "report.csv").string()});
        return test::Tool(KORVEX_MOVIE_RUN, args);
    };

    auto r = movieRun({"--digests", digests});
    EXPECT_NE(r.out.find("FAIL bad.swf: export-movie html5: exit status 1 without a reason"), std::string::npos)
        << r.out;
    r = test::Tool(KORVEX_EXPORT_HARDENING,
                   {movies, "--cli", cli.string(), "--mutations", "0", "--results", results});
    EXPECT_EQ(Lines(r.out).back(), "14 runs, 1 failed") << r.out;

    r = movieRun({"--check-digests", digests, "--exports-from", results});
    EXPECT_EQ(r.out.find("FAIL good.swf"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FAIL bad.swf: export-movie html5: exit status 1 without a reason"), std::string::npos)
        << r.out;
    EXPECT_EQ(Lines(r.out).back(), "1 passed, 1 failed") << r.out;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(test::ReadText(dir / "commands.log").find("export-movie"), std::string::npos);

    // Results that lack an export: movie-run runs the movie's exports itself, judged alike.
    std::string handed = test::ReadText(results);
    for (size_t at; (at = handed.find("\"export-movie svg\"")) != std::string::npos;)
        handed.replace(at, 18, "\"export-movie svgz\"");
    WriteMovieText(results, handed);
    r = movieRun({"--check-digests", digests, "--exports-from", results});
    EXPECT_EQ(Lines(r.out).back(), "1 passed, 1 failed") << r.out;
    EXPECT_NE(r.out.find("FAIL bad.swf: export-movie html5: exit status 1 without a reason"), std::string::npos)
        << r.out;
    EXPECT_NE(test::ReadText(dir / "commands.log").find("export-movie fla"), std::string::npos);

    std::string recorded = test::ReadText(digests);
    const size_t svg = recorded.find("good.swf\texport-movie svg\t");
    ASSERT_NE(svg, std::string::npos) << recorded;
    recorded[recorded.find('\n', svg) - 1] ^= 1;
    WriteMovieText(digests, recorded);
    r = movieRun({"--check-digests", digests, "--exports-from", results});
    EXPECT_NE(r.out.find("FAIL good.swf: output differs from the recorded one: export-movie svg\n"), std::string::npos)
        << r.out;

    std::filesystem::last_write_time(cli, std::filesystem::last_write_time(cli) + std::chrono::seconds(1));
    r = movieRun({"--exports-from", results});
    EXPECT_NE(test::ReadText(dir / "commands.log").find("export-movie svg"), std::string::npos);
}

} // namespace

} // namespace kvx
