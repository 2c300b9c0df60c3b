/*
 * Runs the parser over the movies in the fixtures folder and checks rules that hold for any movie
 * rather than values of one. The first test adds up the sizes of the top-level records and
 * compares a full parse with a header-only one; the second walks the root and its sprites, frame
 * by frame, and then the action blocks.
 */
#include "swf/parse/swf_parse.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


TEST(Corpus, EveryMovieParses_AndItsRecordsFillIt)
{
    const auto movies = test::CorpusMovies();
    ASSERT_FALSE(movies.empty()) << "no movies in " << test::FixturesDir();
    for (const auto& movie : movies) {
        SCOPED_TRACE(movie.filename().string());
        CMySWFParse parse;
        uint64_t topLevel = 0;
        bool sawEnd = false;
        // The listener has to be set before ParseFile, which calls it. Nested records are left out
        // because their bytes already count in the body of the sprite around them.
        parse.SetTagListener([&](const kvx::TagVisit& visit) {
            if (visit.depth > 0) return;
            topLevel += visit.headerLength + visit.bodyLength;
            // Overwritten at each top-level record, so in the end it tells whether the last one
            // was End.
            sawEnd = visit.code == 0;
        });
        const bool parsed = parse.ParseFile(movie.string(), false);
        const auto bytes = test::ReadBytes(movie);
        // A first byte of Z marks LZMA compression. Such a movie has to fail with this exact
        // reason, and there is nothing more to check in it.
        if (bytes.size() >= 3 && bytes[0] == 'Z') {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(parse.GetLoadError(), "LZMA-compressed movies are not supported");
            EXPECT_EQ(parse.GetLoadFailure(), kvx::LoadFailure::LzmaCompressed);
            continue;
        }
        ASSERT_TRUE(parsed) << parse.GetLoadError();
        EXPECT_TRUE(sawEnd);
        // Bytes after the End record are trailing bytes, not records.
        const uint64_t recorded = parse.GetFirstRecordPosition() + topLevel;
        EXPECT_LE(recorded, parse.GetMovieSize());
        if (recorded != parse.GetMovieSize())
            std::printf("%s: %llu trailing bytes\n", movie.filename().c_str(),
                        static_cast<unsigned long long>(parse.GetMovieSize() - recorded));

        // A second parser reads the header alone, which has to give the same values as the full
        // parse.
        CMySWFParse header;
        ASSERT_TRUE(header.ParseFile(movie.string(), true)) << header.GetLoadError();
        EXPECT_EQ(header.GetVersion(), parse.GetVersion());
        EXPECT_EQ(header.GetFrameCount(), parse.GetFrameCount());
        EXPECT_EQ(header.GetStageRect(), parse.GetStageRect());
    }
}

// Every timeline numbers its frames from 0, and every frame's stage lists
// characters by rising depth, each with its values.
TEST(Corpus, EveryTimelineHoldsItsFramesAndStages)
{
    size_t placed = 0;
    for (const auto& movie : test::CorpusMovies()) {
        SCOPED_TRACE(movie.filename().string());
        CMySWFParse parse;
        if (!parse.ParseFile(movie.string(), false)) continue;  // LZMA, checked above
        // The root is a timeline too. Tag code 39 is DefineSprite, which makes the static_cast
        // below valid.
        std::vector<const CSWFSpriteTag*> timelines = {parse.GetRoot()};
        for (const CSWFTag* record : parse.GetRoot()->Children())
            if (record->tagCode == 39) timelines.push_back(static_cast<const CSWFSpriteTag*>(record));
        for (const CSWFSpriteTag* timeline : timelines) {
            for (size_t i = 0; i < timeline->Frames().size(); ++i) {
                const CSWFFrame& frame = *timeline->Frames()[i];
                EXPECT_EQ(frame.frameNumber, i);
                EXPECT_EQ(frame.owner, timeline);
                // Starting at -1 lets depth 0 pass, and the strict comparison also rules out two
                // characters at one depth.
                int lastDepth = -1;
                for (const auto& entry : frame.Characters()) {
                    ASSERT_NE(entry.value, nullptr);
                    EXPECT_GT(int(entry.value->depth), lastDepth);
                    lastDepth = entry.value->depth;
                    ++placed;
                }
            }
        }
        // Every action block lies inside the record it belongs to.
        for (const kvx::ActionBlockPlace& place : parse.GetActionBlocks()) {
            const kvx::ActionBlock& block = *place.block;
            const kvx::RecordSpan& owner = block.owner;
            EXPECT_GE(block.offset, owner.recordOffset + block.actionOffset);
            // Added up in 64 bits so that a large offset cannot wrap around and pass.
            EXPECT_LE(block.offset + block.length, uint64_t(owner.recordOffset) + owner.recordLength);
        }
    }
    // Without this, an empty folder or movies without placements would pass with nothing checked.
    EXPECT_GT(placed, 0u);
}

} // namespace

} // namespace kvx
