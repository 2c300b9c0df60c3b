/*
 * Checks the movies built by the test kit, which other tests rely on as input. Each one is written
 * to a scratch folder, parsed in this process and also listed by the command line tool, whose
 * output must show the tag codes the kit states for that movie. A second test reads the filters of
 * one placement back from the parsed timeline.
 */
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/output_lines.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/timeline_records.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <vector>

namespace kvx {

namespace {

// The tag codes of a "korvex-cli tags" listing (its fifth column).
std::set<uint16_t> ListedCodes(const std::string& listing)
{
    // Heading lines starting with "#" and lines with fewer than five fields are passed over. A
    // code that occurs several times in the movie is held once.
    std::set<uint16_t> codes;
    for (const std::string& line : test::Lines(listing)) {
        const std::vector<std::string> fields = test::Fields(line);
        if (!line.starts_with("#") && fields.size() > 4) codes.insert(uint16_t(std::stoi(fields[4])));
    }
    return codes;
}

TEST(MovieKit, EveryMovieParsesCleanlyAndListsItsRecords)
{
    test::ScratchDir dir;
    const auto& movies = test::kit::AllMovies();
    std::vector<std::future<test::CommandResult>> listings;
    for (const test::kit::Entry& entry : movies) {
        const std::string file = (dir / (entry.name + ".swf")).string();
        test::WriteFile(file, entry.build());
        CMySWFParse parse;
        EXPECT_TRUE(parse.ParseFile(file, false)) << entry.name << ": " << parse.GetLoadError();
        // Warnings count as failures too: a kit movie has to load without one.
        EXPECT_EQ(parse.GetLoadWarning(), "") << entry.name;
        // The tool starts slowly under the sanitizers: the listings run side by side.
        listings.push_back(std::async(std::launch::async, [file] { return test::RunCommand(KORVEX_CLI, {"tags", file}); }));
    }
    for (size_t i = 0; i < movies.size(); ++i) {
        // Each movie pushed one future, also when its parse check failed, so index i means the
        // same movie in both lists. get() waits for that tool run to finish.
        const test::CommandResult listing = listings[i].get();
        EXPECT_EQ(listing.exitCode, 0) << movies[i].name << ": " << listing.err;
        EXPECT_EQ(listing.err, "") << movies[i].name;
        const std::set<uint16_t> listed = ListedCodes(listing.out);
        // Checked one way only: the tool may list codes that the kit does not state.
        for (const uint16_t code : movies[i].codes)
            EXPECT_TRUE(listed.contains(code)) << movies[i].name << ": tag " << code;
    }
}

TEST(MovieKit, TheFilterPlacementCarriesEveryKindInOrder)
{
    test::ScratchDir dir;
    const std::string file = (dir / "filters.swf").string();
    test::WriteFile(file, test::kit::AllFilters());
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseFile(file, false));
    const auto& frames = parse.GetRoot()->Frames();
    ASSERT_FALSE(frames.empty());
    // Both ASSERTs guard the indexing that follows them.
    ASSERT_EQ(frames[0]->Characters().size(), 1u);
    std::vector<unsigned> kinds;
    for (const auto& filter : frames[0]->Characters()[0].value->filters) kinds.push_back(filter->filterId);
    // Comparing vectors makes order and repeats count, so a filter that is missing, doubled or
    // moved fails.
    EXPECT_EQ(kinds, (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7}));
}

} // namespace

} // namespace kvx
