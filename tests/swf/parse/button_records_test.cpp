/*
 * Builds small movies byte by byte, parses them and checks what their button records become in the
 * tag tree. ButtonRecords makes the list of characters per state, Button2Body puts the id, track
 * flags and action offset before it, and Conditions makes the action records that follow it.
 * Shapes and sounds are defined ahead of the buttons that use them. The records and action blocks
 * looked up belong to the ParsedMovie, which has to outlive them.
 */
#include "definition_bytes.h"
#include "swf/records/tag_code.h"
#include "parsed_movie.h"
#include "placement_bytes.h"

#include <gtest/gtest.h>

#include <optional>

namespace kvx {

namespace {

using test::BitBytes;
using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::SwfFixtureBuilder;


// State bits of a button record's flag byte, joined with | when one record serves several states.
// The tests also set 0x10 for a filter list and 0x20 for a blend mode.
constexpr uint8_t kUp = 0x01, kOver = 0x02, kDown = 0x04, kHit = 0x08;

// One entry of a button's list. Its depth is no field because ButtonRecords writes 1 for all of
// them. The offsets go into 17 signed bits, so they must stay within -65536 to 65535.
struct ButtonRecord {
    uint8_t flags;
    uint16_t id;
    int32_t x = 0, y = 0;
    ByteVector extra = {};  // filter list and blend mode, as the flags ask
};

// withCxform has to match the tag: true for DefineButton2, false for DefineButton. The matrix is 2
// + 5 + 17 + 17 = 41 bits, padded to 6 bytes, so a record without extra bytes takes 1 + 2 + 2 + 6
// = 11 bytes, or 12 with the transform byte.
ByteVector ButtonRecords(const std::vector<ButtonRecord>& records, bool withCxform, bool withEnd = true)
{
    BitBytes out;
    for (const ButtonRecord& r : records) {
        out.U8(r.flags).U16(r.id).U16(1).Translate(r.x, r.y);
        if (withCxform) out.U8(0);  // no add or multiply terms
        out.Raw(r.extra);
    }
    if (withEnd) out.U8(0);
    return out.Take();
}

// DefineButton2 with the records and condition action records; the action
// offset points at the first condition record unless given.
ByteVector Button2Body(uint16_t id, uint8_t trackFlags, const std::vector<ButtonRecord>& records,
                       const ByteVector& conditions = {}, std::optional<uint16_t> actionOffset = {})
{
    const ByteVector buttonRecords = ButtonRecords(records, true);
    // The offset counts from its own first byte, hence the 2 for the field itself. One plain
    // record gives a list of 12 + 1 = 13 bytes and an offset of 15. Without conditions it is 0,
    // but a given value is written as it is, even 0.
    const uint16_t offset = actionOffset ? *actionOffset : conditions.empty() ? 0 : uint16_t(2 + buttonRecords.size());
    return Bytes().U16(id).U8(trackFlags).U16(offset).Raw(buttonRecords).Raw(conditions);
}

ByteVector ShapeAt(uint16_t id, const kvx::TwipsRect& bounds)
{
    return test::ShapeBody(id, 1, test::StyleArrays({}, 0, false), bounds);
}

// The shape covers 100 to 300 and is moved by 1000, so it lies at 1100 to 1300 on both axes. The
// expected bounds still start at 0, because they take in the button's origin.
TEST(ButtonHandlers, OneRecordForThreeStates_NamesTheShape_BoundsHoldTheOrigin)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineShape, ShapeAt(3, {100, 300, 100, 300}));
    movie.Tag(TagCode::DefineButton2, Button2Body(10, 0, {{kUp | kOver | kDown, 3, 1000, 1000}}));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* button = parsed.Record(TagCode::DefineButton2);
    const CSWFTag* shape = parsed.Record(TagCode::DefineShape);
    ASSERT_TRUE(button && shape);
    EXPECT_EQ(shape->name, "Up Over Down");
    EXPECT_EQ(shape->placingTimelines, std::set<int32_t>{10});
    EXPECT_EQ(button->bounds, (kvx::TwipsRect{0, 1300, 0, 1300}));
    EXPECT_EQ(button->Children(), std::vector<CSWFTag*>{const_cast<CSWFTag*>(shape)});
    EXPECT_EQ(button->referencedIds, std::set<uint16_t>{3});
    EXPECT_EQ(button->GetPropertyText("Track As"), "Button");
    EXPECT_NE(dynamic_cast<const CSWFSpriteTag*>(button), nullptr);
}

// The first record linking a character names it; the bounds come from it too.
TEST(ButtonHandlers, ShapeInTwoRecords_KeepsTheFirstName)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineShape, ShapeAt(3, {-200, 100, -100, 50})).Tag(TagCode::DefineShape, ShapeAt(4, {0, 40, 0, 40}));
    // Shape 3 counts where the up record puts it; its hit record would push the bounds to 5100.
    // Shape 4 moves to x -100 to -60 and y 20 to 60, which only raises ymax from 50 to 60. No
    // character 77 is defined, so it adds no bounds, yet its id is still noted.
    movie.Tag(TagCode::DefineButton2,
              Button2Body(10, 1, {{kUp, 3}, {kHit, 3, 5000, 5000}, {kOver | kHit, 4, -100, 20}, {kDown, 77}}));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* button = parsed.Record(TagCode::DefineButton2);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(parsed.Record(TagCode::DefineShape)->name, "Up");
    EXPECT_EQ(parsed.Record(TagCode::DefineShape, 1)->name, "Over Hit");
    EXPECT_EQ(button->bounds, (kvx::TwipsRect{-200, 100, -100, 60}));
    EXPECT_EQ(button->referencedIds, (std::set<uint16_t>{3, 4, 77}));
    EXPECT_EQ(button->GetPropertyText("Track As"), "Menu");
}

// Filter lists and blend modes of button records are passed over in step.
TEST(ButtonHandlers, FiltersAndBlendModes_AreReadInStep)
{
    // One blur filter: the count, the filter type, two 16.16 fixed-point sizes of 4.0 and the pass
    // count in the upper five bits of the last byte, 11 bytes together.
    const ByteVector blur = Bytes().U8(1).U8(1).U32(0x40000).U32(0x40000).U8(1 << 3);
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineShape, ShapeAt(3, {0, 20, 0, 20})).Tag(TagCode::DefineShape, ShapeAt(4, {0, 20, 0, 20}));
    // The first record has a filter list and a blend mode, the second a blend mode alone. The id
    // and state of the second come out right only if exactly 12 extra bytes were passed over in
    // the first.
    movie.Tag(TagCode::DefineButton2,
              Button2Body(10, 0, {{kUp | 0x30, 3, 0, 0, Bytes().Raw(blur).U8(3)}, {kOver | 0x20, 4, 0, 0, {5}}}));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    EXPECT_EQ(parsed.Record(TagCode::DefineButton2)->referencedIds, (std::set<uint16_t>{3, 4}));
    EXPECT_EQ(parsed.Record(TagCode::DefineShape, 1)->name, "Over");
}

// A record list without its terminating 0 ends with the record; the bytes
// after it are the next record.
TEST(ButtonHandlers, RecordsWithoutTheirEnd_StopAtTheRecordEnd)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineShape, ShapeAt(3, {0, 20, 0, 20}));
    // The body stops after 2 + 11 bytes, where another flag byte would be due. Reading on would
    // take the next tag's header for a button record, and DefineBinaryData would be lost from the
    // three children.
    movie.Tag(TagCode::DefineButton, Bytes().U16(10).Raw(ButtonRecords({{kUp, 3}}, false, false)));
    movie.Tag(TagCode::DefineBinaryData, Bytes().U16(3).U32(0));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.Root().Children().size(), 3u);
    EXPECT_EQ(parsed.Record(TagCode::DefineButton)->referencedIds, std::set<uint16_t>{3});
    EXPECT_NE(parsed.Record(TagCode::DefineBinaryData), nullptr);
}

TEST(ButtonHandlers, ButtonSound_NamesEachSoundOnce_AndReadsEverySoundInfo)
{
    Bytes body;
    body.U16(10);
    body.U16(0);
    // Flags 0x0F ask for all optional parts, in this order: in point, out point, loop count and an
    // envelope of 2 points with 8 bytes each. Passing over too few would misplace the two sounds
    // that follow.
    body.U16(9).U8(0x0F).U32(100).U32(200).U16(3).U8(2).U32(0).U16(1).U16(2).U32(10).U16(3).U16(4);
    body.U16(0);
    body.U16(9).U8(0x04).U16(2);
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(9));
    movie.Tag(TagCode::DefineButton2, Button2Body(10, 0, {}));
    // The second record ends right after sound id 5, without the sound info that should follow;
    // the id has to be noted all the same.
    movie.Tag(TagCode::DefineButtonSound, body).Tag(TagCode::DefineButtonSound, Bytes().U16(10).U16(0).U16(0).U16(0).U16(5));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* record = parsed.Record(TagCode::DefineButtonSound);
    const CSWFTag* short4 = parsed.Record(TagCode::DefineButtonSound, 1);
    ASSERT_TRUE(record && short4);
    // The record has no character id of its own and keeps 0, with the button's id in sequence.
    // That 0 is also the timeline noted on the sound below.
    EXPECT_EQ(record->characterId, 0);
    EXPECT_EQ(record->sequence, 10);
    EXPECT_EQ(record->referencedIds, (std::set<uint16_t>{0, 9}));
    EXPECT_EQ(record->Children().size(), 1u);
    EXPECT_EQ(parsed.Record(TagCode::DefineBinaryData)->name, "idel to over ");
    EXPECT_EQ(parsed.Record(TagCode::DefineBinaryData)->placingTimelines, std::set<int32_t>{0});
    EXPECT_TRUE(parsed.Record(TagCode::DefineButton2)->Children().empty());
    EXPECT_EQ(short4->referencedIds, (std::set<uint16_t>{0, 5}));
    EXPECT_EQ(parsed.parse.GetResourceCount(ResourceCounter::ButtonSound), 2);
}

// The record must not be null, as it is dereferenced before the cast. One that is no CSWFSpriteTag
// throws std::bad_cast, which fails the test.
const std::vector<kvx::ActionBlock>& BlocksOf(const CSWFTag* button)
{
    return dynamic_cast<const CSWFSpriteTag&>(*button).ActionBlocks();
}

// Condition records: size, condition word, actions. A size of 0 marks the
// last record, which takes the actions up to the record end.
ByteVector Conditions(const std::vector<std::pair<uint16_t, ByteVector>>& records)
{
    Bytes out;
    for (size_t i = 0; i < records.size(); ++i) {
        const bool last = i + 1 == records.size();
        // The size counts itself and the condition word, so two action bytes give 6, the distance
        // to the next record. A single record is also the last one and gets 0.
        out.U16(last ? 0 : uint16_t(4 + records[i].second.size())).U16(records[i].first).Raw(records[i].second);
    }
    return out;
}

TEST(ButtonHandlers, ConditionRecords_BecomeSegmentsInFileOrder)
{
    const ByteVector actions = Conditions({{0x0008, {0x07, 0x00}}, {0x0001, {0x06, 0x00}}, {0x0100, {0x09, 0x09, 0x00}}});
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineShape, ShapeAt(3, {0, 20, 0, 20}));
    movie.Tag(TagCode::DefineButton2, Button2Body(10, 0, {{kUp, 3}}, actions));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* button = parsed.Record(TagCode::DefineButton2);
    ASSERT_NE(button, nullptr);
    const auto& blocks = BlocksOf(button);
    ASSERT_EQ(blocks.size(), 3u);
    // Action offsets count from the start of the body. Without conditions it has 2 + 1 + 2 + 13 =
    // 18 bytes, and the size and condition word add 4, so the first actions start at 22. The two
    // records before the last take 6 bytes each, which gives 28 and 34.
    const uint32_t firstActions = uint32_t(Button2Body(10, 0, {{kUp, 3}}).size() + 4);
    const struct {
        uint32_t condition;
        uint32_t length;
        uint32_t offset;
    } expected[] = {{0x0008, 2, firstActions}, {0x0001, 2, firstActions + 6}, {0x0100, 3, firstActions + 12}};
    for (size_t i = 0; i < 3; ++i) {
        const kvx::ActionBlock& block = blocks[i];
        EXPECT_EQ(block.kind, ASK_BUTTON);
        EXPECT_EQ(block.eventFlags, expected[i].condition);
        EXPECT_EQ(block.length, expected[i].length);
        EXPECT_EQ(block.actionOffset, expected[i].offset);
        EXPECT_EQ(block.owner, kvx::RecordSpan(*button));
        EXPECT_EQ(block.spriteId, -1);
        EXPECT_EQ(parsed.parse.GetBlockBytes(block)[0], i == 0 ? 0x07 : i == 1 ? 0x06 : 0x09);
    }
}

// An action offset of 0, or one pointing back into the button records,
// gives no segment; a DefineButton always gives one, possibly empty.
TEST(ButtonHandlers, SegmentCounts)
{
    const ByteVector actions = Conditions({{0x0008, {0x07, 0x00}}});
    // Offset 3 falls into the button records, which start at 2 and end before 15, where the
    // conditions begin; 500 lies beyond the 24-byte body. The button itself stays in the tree in
    // each case.
    const struct {
        uint16_t code;
        ByteVector body;
        size_t segments;
    } cases[] = {
        {TagCode::DefineButton2, Button2Body(10, 0, {{kUp, 3}}, actions, 0), 0},
        {TagCode::DefineButton2, Button2Body(10, 0, {{kUp, 3}}, actions, 3), 0},
        {TagCode::DefineButton2, Button2Body(10, 0, {{kUp, 3}}, actions, 500), 0},
        {TagCode::DefineButton2, Button2Body(10, 0, {{kUp, 3}}, actions), 1},
        {TagCode::DefineButton, Bytes().U16(10).Raw(ButtonRecords({{kUp, 3}}, false)), 1},
        {TagCode::DefineButton, Bytes().U16(10).Raw(ButtonRecords({{kUp, 3}}, false)).U8(0x07).U8(0), 1},
    };
    for (const auto& c : cases) {
        SwfFixtureBuilder movie;
        movie.Tag(c.code, c.body);
        const ParsedMovie parsed(movie.ShowFrame().End().Fws());
        const CSWFTag* button = parsed.Record(c.code);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(BlocksOf(button).size(), c.segments);
    }
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineButton, Bytes().U16(10).Raw(ButtonRecords({{kUp, 3}}, false)).U8(0x07).U8(0));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    // DefineButton has no condition word, so the flags are 0, and its actions start right after
    // the record list, at 2 + 12 = 14.
    const kvx::ActionBlock& block = BlocksOf(parsed.Record(TagCode::DefineButton)).at(0);
    EXPECT_EQ(block.length, 2u);
    EXPECT_EQ(block.eventFlags, 0u);
    EXPECT_EQ(block.actionOffset, uint32_t(2 + ButtonRecords({{kUp, 3}}, false).size()));
}

// A size pointing past the record end ends the list, and so does a record
// ending exactly at the record end or a last size with nothing after it.
TEST(ButtonHandlers, ConditionSizes_EndTheList)
{
    // In the first case the second record starts at byte 6 of 12 and claims 40, so it is dropped.
    // In the third a size of 4 means no actions, yet it still gives a block. In the last a size of
    // 0 has no condition word after it and gives none.
    const struct {
        ByteVector conditions;
        std::vector<uint32_t> flags;
    } cases[] = {
        {Bytes().U16(6).U16(1).U8(7).U8(0).U16(40).U16(2).U8(7).U8(0), {1}},
        {Bytes().U16(6).U16(1).U8(7).U8(0).U16(6).U16(2).U8(7).U8(0), {1, 2}},
        {Bytes().U16(4).U16(1).U16(0).U16(2).U8(7).U8(0), {1, 2}},
        {Bytes().U16(6).U16(1).U8(7).U8(0).U16(0), {1}},
    };
    for (const auto& c : cases) {
        SwfFixtureBuilder movie;
        movie.Tag(TagCode::DefineButton2, Button2Body(10, 0, {}, c.conditions));
        const ParsedMovie parsed(movie.ShowFrame().End().Fws());
        std::vector<uint32_t> flags;
        for (const auto& block : BlocksOf(parsed.Record(TagCode::DefineButton2))) flags.push_back(block.eventFlags);
        EXPECT_EQ(flags, c.flags);
    }
}

// The transform is read without failing the parse but gets no record, so the button stays the only
// child of the root.
TEST(ButtonHandlers, ButtonCxform_LeavesNoRecord)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineButton2, Button2Body(10, 0, {}));
    movie.Tag(TagCode::DefineButtonCxform, Bytes().U16(10).U8(0x4C).U8(0x12).U8(0x34).U8(0x56));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.Record(TagCode::DefineButtonCxform), nullptr);
    EXPECT_EQ(parsed.Root().Children().size(), 1u);
}

} // namespace

} // namespace kvx
