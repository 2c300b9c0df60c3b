/*
 * Tests the script search at two levels: plain text matching on a local engine, and whole searches
 * over the script items of an opened movie on the shared engine. A whole search sets text and
 * mode, marks the state as running, collects the items, then calls SearchFirst and SearchNext
 * until one returns 0. Results and parser outlive a single test, so the fixture clears them. The
 * last test runs the same loop on a second thread and stops it through searchState.
 */
#include "browser/core/as_search_engine.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "tree_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace kvx {

namespace {

using test::Bytes;
using test::SwfFixtureBuilder;

struct Hit {
    int line;
    int column;
    bool operator==(const Hit&) const = default;
};

// Searches one text with a fresh engine and reduces the results to line and column. The number 7
// is an arbitrary item id that must come back in each hit. The text is copied first because the
// engine takes a writable buffer.
std::vector<Hit> Search(const std::string& text, const std::string& pattern, int flags)
{
    AsSearchEngine engine;
    engine.searchState = SEARCH::kSearchRunning;
    engine.SetFlags(flags);
    std::string buffer = text;
    engine.SearchInText(buffer.data(), buffer.size(), pattern, 7);
    std::vector<Hit> hits;
    for (const SEARCH::search_info& hit : engine.GetResults()) {
        EXPECT_EQ(hit.item, 7u);
        EXPECT_EQ(hit.text, pattern);
        hits.push_back({hit.line, hit.column});
    }
    return hits;
}

TEST(AsSearchEngine, SearchInText_CaseWordsLinesAndOverlaps)
{
    constexpr int kCase = AsSearchEngine::kMatchCase;
    constexpr int kWord = AsSearchEngine::kWholeWord;
    struct Case {
        std::string text;
        std::string pattern;
        int flags;
        std::vector<Hit> hits;
    };
    // Lines and columns count from 0, and \r\n is one line break. As a whole word, "play" matches
    // neither in "display" nor in "play_1", since the underscore belongs to the word. In "aaaa"
    // the search for "aa" resumes behind a match, giving columns 0 and 2 but not 1. Columns count
    // bytes, so a three-byte UTF-8 mark puts "stop" at column 3.
    const Case cases[] = {
        {"Stop stop STOP", "Stop", 0, {{0, 0}, {0, 5}, {0, 10}}},
        {"Stop stop STOP", "Stop", kCase, {{0, 0}}},
        {"play();\r\na.play\r\ndisplay play_1", "play", kWord, {{0, 0}, {1, 2}}},
        {"play();\r\na.play\r\ndisplay play_1", "play", 0, {{0, 0}, {1, 2}, {2, 3}, {2, 8}}},
        {"x = 1;\nstop();", "stop", 0, {{1, 0}}},
        {"aaaa", "aa", 0, {{0, 0}, {0, 2}}},
        // A match never runs over a line feed; the line after it still counts.
        {"sto\nstop", "stop", 0, {{1, 0}}},
        {"\xEF\xBB\xBFstop", "stop", 0, {{0, 3}}},
        {"abc", "", 0, {}},
        {"ab", "abc", 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Search(c.text, c.pattern, c.flags), c.hits) << c.text << " / " << c.pattern;
}

// Frame 1 holds two scripts, frame 2 one.
test::ByteVector ScriptMovie()
{
    SwfFixtureBuilder movie;
    movie.Tag(12, Bytes().U8(0x07).U8(0x00))   // stop
        .Tag(12, Bytes().U8(0x06).U8(0x00))    // play
        .ShowFrame()
        .Tag(12, Bytes().U8(0x04).U8(0x00))    // nextFrame
        .ShowFrame()
        .End();
    return movie.Fws();
}

struct SearchTest : ::testing::Test {
    // Results are cleared before the test as well as after it, because the engine is shared by the
    // whole process.
    SearchTest() { ClearSearchResults(); }
    ~SearchTest() override
    {
        ClearSearchResults();
        DeleteSwfParser();
    }
    void Open()
    {
        tree.OpenFile(test::WriteMovie(scratch, "movie.swf", ScriptMovie()), false);
        ASSERT_TRUE(tree.IsParsed());
    }
    // Runs the worker's loop on this thread.
    std::vector<SEARCH::search_info> Run(const std::u16string& text, int mode)
    {
        // The state must be running before the loop starts, and the items must be collected before
        // SearchFirst. Hits are returned as a copy, so a later Run does not alter them.
        AsSearchEngine& engine = GetAsSearchEngine();
        engine.SetSearchText(text);
        engine.SetDisplayMode(mode);
        engine.searchState = SEARCH::kSearchRunning;
        engine.CollectActionItems(tree);
        if (engine.SearchFirst(tree) != 0)
            while (engine.SearchNext(tree) != 0) {
            }
        engine.searchState = SEARCH::kSearchEnded;
        return engine.GetResults();
    }

    test::ScratchDir scratch;
    test::RecordingHost host;
    kvx::CResourceTree tree{host};
};

TEST_F(SearchTest, HitInAFrameScript_AlsoFoundInTheFrameAndItsEntry)
{
    Open();
    const std::vector<SEARCH::search_info> hits = Run(u"play", 0);
    std::set<TreeItemId> items;
    for (const auto& hit : hits) {
        items.insert(hit.item);
        EXPECT_EQ(hit.mode, 0);
        EXPECT_EQ(hit.text, "play");
    }
    // The entry of the main timeline, its frame 1 and the second script of that frame.
    ASSERT_EQ(items.size(), 3u) << hits.size();
    const TreeItemId entry = test::FindChild(tree, tree.FindActionCategory(), "MainMovie");
    const TreeItemId frame = test::FindChild(tree, entry, "frame 1");
    EXPECT_TRUE(items.count(entry));
    EXPECT_TRUE(items.count(frame));
    // Each in its own text: the entry's text holds more lines before it.
    int entryLine = -1, frameLine = -1;
    for (const auto& hit : hits) {
        // Keeps the line of the last hit for an item. The entry's text also contains the frame's
        // script, so its line can't be smaller than the frame's.
        if (hit.item == entry) entryLine = hit.line;
        if (hit.item == frame) frameLine = hit.line;
    }
    EXPECT_GE(entryLine, frameLine);
}

TEST_F(SearchTest, PcodeMode_SearchesTheListingsAndStoresItsMode)
{
    Open();
    const std::vector<SEARCH::search_info> hits = Run(u"nextFrame", 1);
    ASSERT_FALSE(hits.empty());
    for (const auto& hit : hits) EXPECT_EQ(hit.mode, 1);
    EXPECT_TRUE(Run(u"no such text", 0).empty());
}

TEST_F(SearchTest, StopAskedFromAnotherThread_EndsTheWorkerAndKeepsItsHits)
{
    Open();
    AsSearchEngine& engine = GetAsSearchEngine();
    engine.SetSearchText(u"frame");
    engine.SetDisplayMode(0);
    engine.searchState = SEARCH::kSearchRunning;
    // Set before the thread starts; the worker clears it as its last step.
    engine.searchRunning = true;
    const int count = engine.CollectActionItems(tree);
    ASSERT_GT(count, 2);
    std::atomic<int> lastDone{0};
    // The worker checks the state between items, so a stop takes effect after the item in progress
    // and keeps the hits found so far.
    std::thread worker([&] {
        int n = engine.SearchFirst(tree);
        while (n != 0 && engine.searchState != SEARCH::kSearchEnded) {
            lastDone = n;
            n = engine.SearchNext(tree);
        }
        engine.searchState = SEARCH::kSearchEnded;
        engine.searchRunning = false;
    });
    // The stop may arrive before the worker has searched anything or after it has finished, so the
    // checks below only set bounds and demand no exact number. Results are read after join, when
    // no other thread writes them.
    engine.searchState = SEARCH::kSearchEnded;
    worker.join();
    EXPECT_FALSE(engine.searchRunning);
    EXPECT_LE(lastDone.load(), count);
    // The hits found before the stop stay; a new search finds them all again
    // from the kept dumps.
    const size_t kept = engine.GetResults().size();
    const std::vector<SEARCH::search_info> all = Run(u"frame", 0);
    EXPECT_GE(all.size(), kept);
    EXPECT_FALSE(all.empty());
}

} // namespace

} // namespace kvx
