/*
 * Builds small movies in memory, parses them and checks which script blocks come out: who holds
 * them, where their bytes lie and in what order they are listed. Frame actions go to their frame,
 * init actions to the sprite they name, clip events to the timeline that places the character, and
 * ABC blocks to a list of their own. A block refers back to its record, so its offset and length
 * are compared with those of the record. Init actions find their sprite only if it is defined
 * earlier in the file, which fixes the order of records in the fixtures.
 */
#include "parsed_movie.h"
#include "swf/records/tag_code.h"
#include "placement_bytes.h"
#include "support/abc_asm.h"
#include "support/action_asm.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::SwfFixtureBuilder;


// "text"; as a statement: something every rendering shows.
ByteVector Statement(std::string_view text)
{
    // The text is what tells one block's bytes from another's when the tests compare them.
    return test::ActionAsm().Push({test::PushValue::Str(text)}).Op(0x17).Op(0x00).Bytes();
}

ByteVector InitActionBody(uint16_t spriteId, const ByteVector& actions)
{
    // The two bytes of the sprite id come before the actions, which is why init blocks are
    // expected to have an actionOffset of 2.
    return Bytes().U16(spriteId).Raw(actions);
}

// A placement of the character with one clip event (SWF 6 and later).
ByteVector PlacementWithClipEvent(uint16_t id, uint32_t events, const ByteVector& actions)
{
    test::Placement p = test::NewCharacter(1, id);
    // The flag announces the clip actions in the placement; without it the bytes set below would
    // not belong to any field.
    p.flags |= kPlaceHasClipActions;
    // The event mask is written twice, first as the union for the whole list and then for the
    // single entry. The size counts only the action bytes, and a zero mask closes the list. Masks
    // are 32 bits wide from SWF 6 on, so the movie's version must match.
    p.clipActions = Bytes().U16(0).U32(events).U32(events).U32(uint32_t(actions.size())).Raw(actions).U32(0);
    return test::PlaceBody(p, 2);
}

TEST(ScriptBlocks, TwoDoActionsInAFrame_GiveTwoBlocksAndTwoFrameRecords_InFileOrder)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DoAction, Statement("first")).Tag(TagCode::DoAction, Statement("second")).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    const CSWFFrame& frame = parsed.Frame(0);
    EXPECT_TRUE(frame.hasActions);
    EXPECT_TRUE(parsed.Root().HasActions());
    ASSERT_EQ(frame.Records().size(), 2u);
    ASSERT_EQ(frame.ActionBlocks().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const kvx::ActionBlock& block = frame.ActionBlocks()[i];
        const kvx::RecordSpan& record = frame.Records()[i];
        EXPECT_EQ(record.tagCode, TagCode::DoAction);
        EXPECT_EQ(block.owner, record);
        EXPECT_EQ(block.kind, ASK_FRAME);
        EXPECT_EQ(block.actionOffset, 0u);
        // The main timeline has no character id, and -1 takes its place.
        EXPECT_EQ(block.spriteId, -1);
        // Both bodies are short enough for the two-byte record header, so the block starts 2 bytes
        // into the record. recordLength counts the header too, hence the same 2 is taken off the
        // length.
        EXPECT_EQ(block.offset, record.recordOffset + 2);
        EXPECT_EQ(block.length, record.recordLength - 2);
    }
    const auto second = parsed.parse.GetBlockBytes(frame.ActionBlocks()[1]);
    EXPECT_EQ(ByteVector(second.begin(), second.end()), Statement("second"));
    EXPECT_EQ(parsed.Record(TagCode::DoAction), nullptr) << "frame actions leave no record under the root";
    EXPECT_EQ(parsed.parse.GetScriptVersion(), 1);
}

// The order counts the DoInitAction records of one walk in 8 bits; a
// sprite's own walk counts afresh.
TEST(ScriptBlocks, InitActions_NumberTheirOrderPerWalk_AndWrapAfter256)
{
    SwfFixtureBuilder empty;
    empty.End();
    SwfFixtureBuilder inner;
    inner.Tag(TagCode::DoInitAction, InitActionBody(5, Statement("inner"))).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(5, 0, empty.Records()));
    // 257 records are one more than 8 bits can number: the orders run from 0 to 255 and the last
    // one is 0 again.
    for (int i = 0; i < 257; ++i) movie.Tag(TagCode::DoInitAction, InitActionBody(5, Statement("init")));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(6, 1, inner.Records()));
    movie.Tag(TagCode::DoInitAction, InitActionBody(5, Statement("last"))).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    // The first sprite record is number 5. All init blocks gather on it, including the one whose
    // record stands inside sprite 6.
    const auto& sprite = dynamic_cast<const CSWFSpriteTag&>(*parsed.Record(TagCode::DefineSprite));
    ASSERT_EQ(sprite.characterId, 5);
    EXPECT_TRUE(sprite.HasActions());
    const auto& blocks = sprite.ActionBlocks();
    // 257 from the loop, one from inside sprite 6 and the last one.
    ASSERT_EQ(blocks.size(), 259u);
    const struct {
        size_t index;
        // Block 257 comes from the walk of sprite 6 and starts at 0. Block 258 is the 258th init
        // record of the main walk, and since 257 modulo 256 is 1, its order is 1; the nested
        // record did not advance the count.
        uint8_t order;
    } cases[] = {{0, 0}, {2, 2}, {255, 255}, {256, 0}, {257, 0}, {258, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const kvx::ActionBlock& block = blocks[c.index];
        EXPECT_EQ(block.kind, ASK_INIT_CLIP);
        EXPECT_EQ(block.keyCodeOrInitOrder, c.order);
        EXPECT_EQ(block.spriteId, 5);
        EXPECT_EQ(block.frame, 0);
        EXPECT_EQ(block.actionOffset, 2u);
        // Even the owner of block 257, read inside sprite 6, is looked up among the root's
        // children.
        const auto& records = parsed.parse.GetRoot()->Children();
        const auto owner = std::ranges::find_if(
            records, [&](const CSWFTag* record) { return kvx::RecordSpan(*record) == block.owner; });
        ASSERT_NE(owner, records.end()) << "the record lies under the root";
        EXPECT_EQ((*owner)->tagCode, TagCode::DoInitAction);
        // The record's sequence wraps together with the block's order, so it does not identify an
        // init record in a long movie.
        EXPECT_EQ((*owner)->sequence, c.order);
    }
    EXPECT_EQ(kvx::RecordSpan(*parsed.Record(TagCode::DoInitAction, 2)), blocks[2].owner);
}

TEST(ScriptBlocks, InitActionsWithoutTheirSprite_KeepTheRecordAndMakeNoBlock)
{
    SwfFixtureBuilder empty;
    empty.End();
    SwfFixtureBuilder movie;
    // Sprite 5 is defined only three records later. The actions are not kept back for it, so it
    // ends up without any.
    movie.Tag(TagCode::DoInitAction, InitActionBody(5, Statement("early")));     // before its sprite
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(9));
    movie.Tag(TagCode::DoInitAction, InitActionBody(9, Statement("not a sprite")));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(5, 0, empty.Records()));
    movie.Tag(TagCode::DoInitAction, Bytes().U8(5));  // too short for its sprite id
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    EXPECT_TRUE(parsed.parse.GetActionBlocks().empty());
    EXPECT_FALSE(dynamic_cast<const CSWFSpriteTag&>(*parsed.Record(TagCode::DefineSprite)).HasActions());
    for (uint16_t i = 0; i < 3; ++i) {
        const CSWFTag* record = parsed.Record(TagCode::DoInitAction, i);
        ASSERT_NE(record, nullptr) << i;
        // The records are numbered 0, 1 and 2 although none of them made a block.
        EXPECT_EQ(record->sequence, i);
    }
}

TEST(ScriptBlocks, DoAbcAndDoAbc2_GiveRecordsOfCode82_AndBlocksOfTheirOwnCodes)
{
    const ByteVector abc = test::AbcAsm().Build();
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DoAbc, abc).Tag(TagCode::DoAbc2, Bytes().U32(1).Str("frame1").Raw(abc), true).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    EXPECT_EQ(parsed.parse.GetScriptVersion(), 2);
    EXPECT_EQ(parsed.Record(TagCode::DoAbc), nullptr);
    const auto& blocks = parsed.parse.GetAbcBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    const uint16_t codes[] = {TagCode::DoAbc, TagCode::DoAbc2};
    // The first record has the short header of 2 bytes. The second is written with the long form,
    // 2 bytes and a 4-byte length, hence 6.
    const uint32_t headers[] = {2, 6};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CSWFTag* record = parsed.Record(TagCode::DoAbc2, i);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(blocks[i].record, record);
        EXPECT_EQ(blocks[i].code, codes[i]);
        // The block starts right after the record header, so for DoAbc2 it still includes the
        // flags and the name in front of the ABC data.
        EXPECT_EQ(blocks[i].offset, record->recordOffset + headers[i]);
        EXPECT_EQ(blocks[i].length, record->recordLength - headers[i]);
    }
}

// A DoAction, init actions of sprite 7, clip events on both timelines
// (sprite 7 places character 5 in its second frame, the movie places
// sprite 7) and an ABC block.
ByteVector EveryKindOfScript()
{
    SwfFixtureBuilder sprite;
    sprite.ShowFrame().Tag(TagCode::PlaceObject2, PlacementWithClipEvent(5, 0x4, Statement("unload"))).ShowFrame().End();
    SwfFixtureBuilder movie;
    // Version 9 makes the clip event masks 32 bits wide, as PlacementWithClipEvent writes them.
    // Character 5 is defined before the sprite that places it.
    movie.Version(9).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(7, 2, sprite.Records()));
    movie.Tag(TagCode::DoInitAction, InitActionBody(7, Statement("init")));
    movie.Tag(TagCode::DoAbc2, Bytes().U32(1).Str("").Raw(test::AbcAsm().Build()));
    movie.Tag(TagCode::DoAction, Statement("frame")).ShowFrame();
    movie.Tag(TagCode::PlaceObject2, PlacementWithClipEvent(7, 0x1, Statement("load"))).ShowFrame().End();
    return movie.Fws();
}

// The movie's own clip event, then its frame actions; the sprite's clip
// event of its second frame, then its init actions (the sprite's records
// come first in the file).
TEST(ScriptBlocks, EveryKindOfBlock_InTheOrderOfItsHolders)
{
    const ParsedMovie parsed(EveryKindOfScript());
    ASSERT_TRUE(parsed.ok);
    const std::vector<kvx::ActionBlockPlace> places = parsed.parse.GetActionBlocks();
    // The ABC block is not among the four; it is listed by GetAbcBlocks.
    ASSERT_EQ(places.size(), 4u);
    const CSWFSpriteTag* root = parsed.parse.GetRoot();
    EXPECT_EQ(places[0].holder, root);
    EXPECT_EQ(places[0].block->kind, ASK_CLIP_EVENT);
    // For a clip event spriteId is the id of the placed character, and frame counts from 0, so 1
    // is the second frame.
    EXPECT_EQ(places[0].block->spriteId, 7);
    EXPECT_EQ(places[0].block->frame, 1);
    EXPECT_EQ(places[1].holder, root);
    EXPECT_EQ(places[1].frame, root->Frames()[0].get());
    EXPECT_EQ(places[1].block->kind, ASK_FRAME);
    EXPECT_EQ(places[2].holder->characterId, 7);
    // Only blocks held by a frame carry a frame pointer. Clip events and init actions belong to
    // the timeline, and the block itself tells the frame number.
    EXPECT_EQ(places[2].frame, nullptr);
    EXPECT_EQ(places[2].block->spriteId, 5);
    EXPECT_EQ(places[2].block->frame, 1);
    EXPECT_EQ(places[3].holder, places[2].holder);
    EXPECT_EQ(places[3].block->kind, ASK_INIT_CLIP);
}

// A file shorter than its header says: the last records claim bytes the
// buffer never got, and the blocks hold only those that are there.
TEST(ScriptBlocks, CutShortMovie_BlocksHoldOnlyTheBytesRead)
{
    for (const uint16_t code : {TagCode::DoAction, TagCode::DoAbc}) {
        SCOPED_TRACE(code);
        SwfFixtureBuilder movie;
        movie.Tag(code, ByteVector(200, 0x17), true);
        // The declared size exceeds the real one by 1000 bytes, and the cut below takes 150 more.
        // As the record is the last thing written, the cut falls entirely in its body of 200
        // bytes.
        ByteVector bytes = movie.DeclaredSize(movie.MovieSize() + 1000).Fws();
        bytes.resize(bytes.size() - 150);
        const ParsedMovie parsed(bytes);
        ASSERT_TRUE(parsed.ok);
        EXPECT_EQ(parsed.parse.GetBufferSize(), bytes.size());
        const size_t held = 200 - 150;
        if (code == TagCode::DoAction) {
            const auto blocks = parsed.parse.GetActionBlocks();
            ASSERT_EQ(blocks.size(), 1u);
            // The record header still claims 200 bytes, so the length has to be limited by the
            // buffer to 50. No ShowFrame follows, and the block must be listed all the same.
            EXPECT_EQ(blocks[0].block->length, held);
            EXPECT_EQ(parsed.parse.GetBlockBytes(*blocks[0].block).size(), held);
        } else {
            ASSERT_EQ(parsed.parse.GetAbcBlocks().size(), 1u);
            EXPECT_EQ(parsed.parse.GetAbcBlocks()[0].length, held);
        }
    }
}

} // namespace

} // namespace kvx
