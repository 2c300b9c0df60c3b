/*
 * These tests build small movies tag by tag, parse them and check what the walk over the tags
 * leaves behind. The walk reports each tag to a listener, steps into sprites one level deeper, and
 * sorts records either under the root or into the frame that the next ShowFrame or End closes. A
 * sprite joins the root when its own tags are done, which decides both the order of the root's
 * children and what a cancelled parse keeps. The other tests cover progress reports, the nesting
 * limit, and records that are too short or run past the movie's end.
 */
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"
#include "util/limits.h"
#include "util/progress_subjects.h"

#include "movie_file.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::SwfFixtureBuilder;


// Parses on construction and keeps each tag visit. The listener holds this, so the object has to
// stay where it was built for as long as its parse may call back.
struct Parsed {
    explicit Parsed(const ByteVector& bytes)
    {
        // Set before ParseBytes, because the visits happen during that call.
        parse.SetTagListener([this](const kvx::TagVisit& visit) { visits.push_back(visit); });
        ok = parse.ParseBytes(bytes, false);
    }
    CMySWFParse parse;
    std::vector<kvx::TagVisit> visits;
    bool ok = false;

    // The root's direct children, without the records that were put into frames.
    const std::vector<CSWFTag*>& Records() const { return parse.GetRoot()->Children(); }
    // Finds a sprite by its place among the root's sprites, counted from 0. The counter moves on
    // sprites alone, since && skips seen++ for other codes. Returns null when there are too few.
    const CSWFSpriteTag* Sprite(size_t index) const
    {
        size_t seen = 0;
        for (CSWFTag* record : Records())
            if (record->tagCode == TagCode::DefineSprite && seen++ == index) return static_cast<const CSWFSpriteTag*>(record);
        return nullptr;
    }
};

// A record that goes into a frame instead of hanging under the root, which is what the frame tests
// need.
ByteVector FreeCharacterBody()
{
    return Bytes().U16(1);
}

TEST(TagWalk, LastFrameWithRecords_IsClosedAtEnd)
{
    // ShowFrame closes the first frame. The second has a record but no ShowFrame, so End has to
    // close it, as frame number 1 counting from 0.
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::FreeCharacter, FreeCharacterBody()).ShowFrame().Tag(TagCode::FreeCharacter, FreeCharacterBody()).End();
    const Parsed parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    const auto& frames = parsed.parse.GetRoot()->Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1]->frameNumber, 1u);
    EXPECT_EQ(frames[1]->Records().size(), 1u);
    EXPECT_EQ(frames[1]->owner, parsed.parse.GetRoot());
    EXPECT_TRUE(parsed.Records().empty()) << "frame records do not hang under the root";
}

TEST(TagWalk, EndRightAfterShowFrame_AddsNoEmptyFrame)
{
    SwfFixtureBuilder movie;
    // No record follows the second ShowFrame, so End finds nothing to close.
    movie.ShowFrame().ShowFrame().End();
    const Parsed parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.parse.GetRoot()->Frames().size(), 2u);
}

TEST(TagWalk, SpriteWithoutEnd_EndsAtRecordEnd_CountingItsOwnFrames)
{
    SwfFixtureBuilder inner;
    inner.ShowFrame().ShowFrame().Tag(TagCode::FreeCharacter, FreeCharacterBody()).ShowFrame();
    SwfFixtureBuilder movie;
    // The sprite declares one frame but holds three ShowFrames and no End; the walk has to trust
    // the tags and count three.
    movie.Tag(39, test::SpriteBody(7, 1, inner.Records())).Tag(77).ShowFrame().End();
    const Parsed parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    const CSWFSpriteTag* sprite = parsed.Sprite(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->characterId, 7);
    EXPECT_EQ(sprite->sequence, 0);
    EXPECT_EQ(sprite->GetPropertyText("Frame Count"), "3");
    EXPECT_EQ(sprite->Frames().size(), 3u);
    // The record stands just before the third ShowFrame, so it belongs to the frame at index 2.
    EXPECT_EQ(sprite->Frames()[2]->Records().size(), 1u);
    EXPECT_EQ(sprite->recordOffset, parsed.visits[0].offset);
    // Two bytes of short header, four of id and frame count, then the inner records: 2 + 2 + 4 + 2
    // = 10, which makes 16.
    EXPECT_EQ(sprite->recordLength, 2 + 4 + inner.Records().size());
    // The outer walk goes on right after the sprite.
    ASSERT_EQ(parsed.Records().size(), 2u);
    EXPECT_EQ(parsed.Records()[0], sprite) << "a sprite joins the root at its end";
    EXPECT_EQ(parsed.Records()[1]->tagCode, 77);
    EXPECT_EQ(parsed.parse.GetRoot()->Frames().size(), 1u);
    // The list holds 0 beside the sprite's 7, though no tag here defines a character 0.
    EXPECT_EQ(parsed.parse.GetCharacterIds(), (std::vector<uint16_t>{0, 7}));
}

TEST(TagWalk, SpriteRecordsListedOneLevelDeeper)
{
    SwfFixtureBuilder inner;
    inner.ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(39, test::SpriteBody(2, 1, inner.Records())).ShowFrame().End();
    const Parsed parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    std::vector<std::pair<int, uint16_t>> seen;
    for (const auto& visit : parsed.visits) seen.emplace_back(visit.depth, visit.code);
    // The sprite is reported before the tags inside it, even though it joins the root after them.
    // Its own End comes at depth 1, the movie's at depth 0.
    EXPECT_EQ(seen, (std::vector<std::pair<int, uint16_t>>{{0, 39}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}));
    EXPECT_EQ(parsed.visits[0].characterId, 2);
    // A tag that carries no character id is reported with -1, not 0.
    EXPECT_EQ(parsed.visits[1].characterId, -1);
}

TEST(TagWalk, AlignZonesLeaveNoRecord_UnknownCodesDo)
{
    SwfFixtureBuilder movie;
    movie.Tag(73, Bytes().Fill(4)).Tag(16, Bytes().Fill(3)).Tag(120).End();
    const Parsed parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    // Three tags go in and two records come out: code 73 is the one that leaves nothing.
    ASSERT_EQ(parsed.Records().size(), 2u);
    EXPECT_EQ(parsed.Records()[0]->tagCode, 16);
    EXPECT_EQ(parsed.Records()[0]->characterId, 0);
    // The record length counts the header: 2 bytes plus a body of 3.
    EXPECT_EQ(parsed.Records()[0]->recordLength, 5u);
    EXPECT_EQ(parsed.Records()[1]->tagCode, 120);
}

TEST(TagWalk, CountedRecords_AreNumberedInFileOrderAcrossTimelines)
{
    SwfFixtureBuilder inner;
    inner.Tag(2, Bytes().U16(1).Fill(8)).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(39, test::SpriteBody(3, 1, inner.Records())).Tag(32, Bytes().U16(2).Fill(8)).ShowFrame().End();
    const Parsed parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    std::vector<std::pair<uint16_t, uint16_t>> shapes;  // code, sequence
    // A shape defined inside the sprite hangs under the root too, so this one loop finds both.
    for (const CSWFTag* record : parsed.Records())
        if (record->GetCategory() == ResourceCategory::Shape) shapes.emplace_back(record->tagCode, record->sequence);
    // The shape in the sprite comes first in the file and gets 0. Code 32 shares the counter with
    // code 2, so it goes on with 1.
    EXPECT_EQ(shapes, (std::vector<std::pair<uint16_t, uint16_t>>{{2, 0}, {32, 1}}));
    EXPECT_EQ(parsed.parse.GetResourceCount(ResourceCounter::Shape), 2);
    EXPECT_EQ(parsed.parse.GetResourceCount(ResourceCounter::Sprite), 1);
    EXPECT_EQ(GetResourceCounterName(ResourceCounter::StreamSound), "streamsound");
}

TEST(TagWalk, ExportsInTheFirstMainFrame_AreMarkedSo)
{
    const ByteVector exportBall = Bytes().U16(1).U16(5).Str("Ball");
    SwfFixtureBuilder emptySprite;
    emptySprite.ShowFrame().End();
    SwfFixtureBuilder exportingSprite;
    exportingSprite.Tag(56, exportBall).ShowFrame().End();
    SwfFixtureBuilder movie;
    // The same export stands in three places: inside sprite 6, in the first main frame and in the
    // second. The walk should mark the middle one alone.
    movie.Tag(39, test::SpriteBody(5, 1, emptySprite.Records()))
        .Tag(39, test::SpriteBody(6, 1, exportingSprite.Records()))
        .Tag(56, exportBall)
        .ShowFrame()
        .Tag(56, exportBall)
        .ShowFrame()
        .End();
    const test::ByteVector bytes = movie.Fws();
    CMySWFParse parse;
    // The flags as the walk leaves them, before the passes at the end of the parse.
    std::vector<std::string> walkFlags;
    parse.SetTagListener([&](const kvx::TagVisit& visit) {
        // Waits for the End of the main timeline. A sprite's End also has code 0 but is visited at
        // depth 1.
        if (visit.code != 0 || visit.depth != 0) return;
        for (const CSWFTag* record : parse.GetRoot()->Children())
            if (record->tagCode == 56) walkFlags.push_back(record->GetPropertyText("Export in first frame"));
    });
    ASSERT_TRUE(parse.ParseBytes(bytes, false));
    EXPECT_EQ(walkFlags, (std::vector<std::string>{"false", "true", "false"}));

    // Index 3 follows from the order of joining: sprite 5, the export inside sprite 6, sprite 6 at
    // its end, then the first export of the main timeline.
    const CSWFTag* first = parse.GetRoot()->Children()[3];
    // For an export this is the id it names, not a running number: the movie has just three
    // exports.
    EXPECT_EQ(first->sequence, 5);
    EXPECT_EQ(first->name, "Ball");
    EXPECT_EQ(first->GetPropertyText("Export"), "sprite5 as \"Ball\"");
    // The exported name is passed on to the sprite itself.
    EXPECT_EQ(parse.GetRoot()->Children()[0]->name, "Ball");
    // Nothing places sprite 5, so every export of it loads with the first frame.
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (record->tagCode != 56) continue;
        EXPECT_EQ(record->GetPropertyText("Export in first frame"), "true");
    }
}

TEST(TagWalk, CancelBeforeTheWalk_ReadsNoRecord)
{
    SwfFixtureBuilder movie;
    movie.Tag(77).ShowFrame().End();
    const test::ByteVector bytes = movie.Fws();
    CMySWFParse parse;
    int visits = 0;
    parse.SetTagListener([&](const kvx::TagVisit&) { ++visits; });
    // The flag is raised ahead of ParseBytes, so the parse must not clear it when it starts.
    parse.SetCancelFlag(true);
    EXPECT_FALSE(parse.ParseBytes(bytes, false));
    EXPECT_EQ(visits, 0);
    EXPECT_TRUE(parse.GetRoot()->Children().empty());
}

TEST(TagWalk, CancelInsideASprite_DropsTheSpriteBeingBuilt)
{
    SwfFixtureBuilder inner;
    inner.ShowFrame().ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(77).Tag(39, test::SpriteBody(4, 2, inner.Records())).End();
    const test::ByteVector bytes = movie.Fws();
    CMySWFParse parse;
    parse.SetTagListener([&](const kvx::TagVisit& visit) {
        // The first visit at depth 1 is the sprite's first ShowFrame, so the parse stops while the
        // sprite is still being built and has not joined the root. Code 77 came before it and
        // stays.
        if (visit.depth == 1) parse.SetCancelFlag(true);
    });
    EXPECT_FALSE(parse.ParseBytes(bytes, false));
    EXPECT_EQ(parse.GetLoadError(), "the parse was cancelled");
    ASSERT_EQ(parse.GetRoot()->Children().size(), 1u);
    EXPECT_EQ(parse.GetRoot()->Children()[0]->tagCode, 77);
}

// Keeps the notified values in the order they arrive.
class Recorder : public CObserver {
public:
    void Update(int value) override { values.push_back(value); }
    std::vector<int> values;
};

TEST(TagWalk, ImportSubject_HearsFromZeroToForty)
{
    SwfFixtureBuilder movie;
    // Fifty equal records of some size, so that progress climbs in small steps. With ShowFrame and
    // End they make the 52 notifications expected below.
    for (int i = 0; i < 50; ++i) movie.Tag(77, Bytes().Fill(100));
    movie.ShowFrame().End();
    const test::ByteVector bytes = movie.Fws();

    Recorder recorder;
    auto subject = std::make_shared<CSubject>();
    subject->Attach(&recorder);
    // The parse is not handed the subject; it looks it up under this name, so it must be
    // registered before the parse starts.
    CSubjectManager::GetInstance().Register(kImportSwfSubject, subject);
    CMySWFParse parse;
    std::vector<std::pair<int, int>> progress;
    parse.SetProgressCallback([&](int stage, int value) { progress.emplace_back(stage, value); });
    const bool parsed = parse.ParseBytes(bytes, false);
    // Done before the first ASSERT, which may leave the test early: the manager would otherwise
    // keep a subject that points at a recorder already gone.
    CSubjectManager::GetInstance().Unregister(kImportSwfSubject);

    ASSERT_TRUE(parsed);
    ASSERT_EQ(recorder.values.size(), 52u) << "one notification per record";
    EXPECT_EQ(recorder.values.front(), 0);
    EXPECT_TRUE(std::is_sorted(recorder.values.begin(), recorder.values.end()));
    EXPECT_LE(recorder.values.back(), 40);
    EXPECT_GE(recorder.values.back(), 39);
    // The 52 records and one opening call at stage 0.
    ASSERT_EQ(progress.size(), 53u);
    // The division comes first and drops the remainder: a size of 5325 would give 53 x 105 = 5565,
    // not 5591.
    EXPECT_EQ(progress[0], std::make_pair(0, int(parse.GetMovieSize() / 100 * 105)));
    EXPECT_EQ(progress[1], std::make_pair(1, int(parse.GetFirstRecordPosition())));
}

// Sprites nested `levels` deep, each body holding the next sprite; the
// innermost holds only End.
ByteVector NestedSprites(int levels)
{
    // Lengths are worked out from the inside, since each body includes the whole next sprite. The
    // innermost has 4 bytes of id and frame count and a 2-byte End; each one around it adds 4 and
    // a 6-byte long header. Three levels give 26, 16 and 6. levels must be at least 1.
    std::vector<uint32_t> bodyLength(static_cast<size_t>(levels));
    bodyLength[size_t(levels - 1)] = 4 + 2;
    for (int level = levels - 2; level >= 0; --level) bodyLength[size_t(level)] = 4 + 6 + bodyLength[size_t(level + 1)];
    Bytes bytes;
    // Ids run from 1 to 60000 and then start over, so they fit 16 bits and are never 0, which the
    // test below uses to tell an unwalked sprite.
    for (int level = 0; level < levels; ++level)
        bytes.U16(39 << 6 | 0x3F).U32(bodyLength[size_t(level)]).U16(uint16_t(level % 60000 + 1)).U16(1);
    // The single End belongs to the innermost sprite; the ones around it finish where their
    // lengths run out.
    bytes.U16(0);
    return bytes;
}

TEST(TagWalk, DeeplyNestedSprites_StopAtTheNestingLimit)
{
    SwfFixtureBuilder movie;
    movie.Raw(NestedSprites(100000)).ShowFrame().End();
    const Parsed parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    const int limit = kvx::GetLimits().spriteNesting.load();
    EXPECT_EQ(parsed.parse.GetResourceCount(ResourceCounter::Sprite), limit);
    // Sprites in this movie have ids from 1 up, so id 0 marks one whose body was not read.
    size_t unwalked = 0;
    for (const CSWFTag* record : parsed.Records())
        if (record->tagCode == 39 && record->characterId == 0) ++unwalked;
    EXPECT_EQ(unwalked, 1u) << "the first sprite past the limit is kept as an unknown record";
    EXPECT_EQ(parsed.Records().size(), size_t(limit) + 1);
    // The walk has come back out to the main timeline and still reads its ShowFrame and End.
    EXPECT_EQ(parsed.visits.back().depth, 0);
    EXPECT_EQ(parsed.parse.GetRoot()->Frames().size(), 1u);
}

TEST(TagWalk, RecordLengths_AddUpToTheMovieSize)
{
    SwfFixtureBuilder inner;
    inner.Tag(2, Bytes().U16(9).Fill(70)).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(9, Bytes().Fill(3)).Tag(39, test::SpriteBody(1, 1, inner.Records())).Tag(77, {}, true).ShowFrame().End();
    const Parsed parsed(movie.Cws());
    ASSERT_TRUE(parsed.ok);
    uint64_t total = parsed.parse.GetFirstRecordPosition();
    // Tags at depth 1 are left out because the sprite's body length already covers them. The movie
    // is compressed, but the sum works in unpacked bytes.
    for (const auto& visit : parsed.visits)
        if (visit.depth == 0) total += visit.headerLength + visit.bodyLength;
    EXPECT_EQ(total, parsed.parse.GetMovieSize());
    // Visit 5 is code 77: before it come code 9, the sprite, and the sprite's shape, ShowFrame and
    // End.
    EXPECT_EQ(parsed.visits[5].headerLength, 6u) << "long header form";
    EXPECT_EQ(parsed.visits[5].bodyLength, 0u);
    EXPECT_EQ(parsed.visits[2].characterId, 9);
}

TEST(TagWalk, LastRecordReachingTheMovieEnd_ReadsAsEnd)
{
    SwfFixtureBuilder movie;
    // The ShowFrame ends exactly where the movie does, so it counts as End and closes no frame.
    movie.Tag(77).ShowFrame();  // no End
    const Parsed parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.visits.size(), 2u);
    EXPECT_EQ(parsed.visits[1].code, 0);
    EXPECT_TRUE(parsed.parse.GetRoot()->Frames().empty());

    // A record running past the end is cut there and read as End.
    SwfFixtureBuilder cut;
    // The declared size cuts the movie at byte 40, inside the 50-byte body of the second record.
    cut.Tag(77).Raw(test::TagRecord(2, Bytes().Fill(50))).DeclaredSize(40);
    const Parsed shortened(cut.Fws());
    ASSERT_TRUE(shortened.ok);
    ASSERT_EQ(shortened.visits.size(), 2u);
    EXPECT_EQ(shortened.visits[1].code, 0);
    EXPECT_EQ(shortened.visits[1].offset + shortened.visits[1].headerLength + shortened.visits[1].bodyLength, 40u);
}

// A handler reads only its own body: fields its record lacks read as zeros,
// never as the next record's bytes, and the walk notes the record.
TEST(TagWalk, ShortRecord_ReadsZerosNotTheNextRecord_AndIsNoted)
{
    SwfFixtureBuilder movie;
    // A PlaceObject2 that claims a character id but ends after its depth.
    movie.Tag(TagCode::PlaceObject2, Bytes().U8(0x02).U16(1));
    // This record's header is not zero, so a read past the short body would show up as a character
    // id other than 0.
    movie.Tag(TagCode::DefineBinaryData, Bytes().U16(0x4242).U32(0)).ShowFrame().End();
    const Parsed parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    const uint32_t shortAt = parsed.visits.at(0).offset;
    EXPECT_EQ(parsed.parse.GetRoot()->Frames().at(0)->Records().at(0).tagCode, TagCode::PlaceObject2);
    const kvx::DisplayList& stage = parsed.parse.GetMainDisplayList();
    ASSERT_EQ(stage.size(), 1u);
    EXPECT_EQ(stage.begin()->first, 1);
    EXPECT_EQ(stage.begin()->second.value->characterId, 0) << "not the id the next record's header would give";
    // Short records are noted by their offset in the movie.
    EXPECT_EQ(parsed.parse.GetShortRecords(), std::vector<uint32_t>{shortAt});
}

} // namespace

} // namespace kvx
