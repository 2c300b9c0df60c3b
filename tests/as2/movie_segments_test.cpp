// The action segments made from a parsed movie's blocks.
#include "as2/movie_segments.h"
#include "swf/records/tag_code.h"

#include "support/action_asm.h"
#include "swf/parse/parsed_movie.h"
#include "swf/parse/placement_bytes.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::SwfFixtureBuilder;


// "text"; as a statement: something every rendering shows.
ByteVector Statement(std::string_view text)
{
    // The trailing zero byte is part of the block, so lengths taken from size() include it.
    return test::ActionAsm().Push({test::PushValue::Str(text)}).Op(0x17).Op(0x00).Bytes();
}

// Without a line break, find returns npos and substr gives back the whole text.
std::string FirstLineOf(const std::string& text)
{
    return text.substr(0, text.find("\r\n"));
}

// A DoAction, init actions of sprite 7 and clip events on both timelines
// (sprite 7 places character 5 in its second frame, the movie places sprite 7).
ByteVector EveryKindOfScript()
{
    test::Placement inner = test::NewCharacter(1, 5);
    inner.flags |= kPlaceHasClipActions;
    const ByteVector unload = Statement("unload");
    // One event record in a list: the first flags word covers the events of the whole list and so
    // repeats the record's own flags, the length has to equal the action bytes that follow, and a
    // zero word ends the list. The flags are 32 bits wide, as the movie's version 9 requires.
    inner.clipActions = Bytes().U16(0).U32(4).U32(4).U32(uint32_t(unload.size())).Raw(unload).U32(0);
    test::Placement outer = test::NewCharacter(1, 7);
    outer.flags |= kPlaceHasClipActions;
    const ByteVector load = Statement("load");
    outer.clipActions = Bytes().U16(0).U32(1).U32(1).U32(uint32_t(load.size())).Raw(load).U32(0);

    SwfFixtureBuilder sprite;
    // The ShowFrame before the placement puts it in the sprite's second frame. The two ShowFrame
    // tags match the frame count of 2 given to SpriteBody.
    sprite.ShowFrame().Tag(TagCode::PlaceObject2, test::PlaceBody(inner, 2)).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Version(9).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(7, 2, sprite.Records()));
    movie.Tag(TagCode::DoInitAction, Bytes().U16(7).Raw(Statement("init")));
    movie.Tag(TagCode::DoAction, Statement("frame")).ShowFrame();
    movie.Tag(TagCode::PlaceObject2, test::PlaceBody(outer, 2)).ShowFrame().End();
    return movie.Fws();
}

TEST(MovieSegments, OnePerBlock_WithTheBlocksPlacesAndFields)
{
    // The segments point into the parse for their bytes and owners, so parsed must live longer
    // than they do.
    const ParsedMovie parsed(EveryKindOfScript());
    ASSERT_TRUE(parsed.ok);
    const kvx::MovieSegments segments(parsed.parse);
    const auto blocks = parsed.parse.GetActionBlocks();
    // Stops here on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(segments.Places().size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        const kvx::SegmentPlace& place = segments.Places()[i];
        const kvx::ActionBlock& block = *blocks[i].block;
        EXPECT_EQ(place.holder, blocks[i].holder);
        EXPECT_EQ(place.frame, blocks[i].frame);
        EXPECT_EQ(segments.Find(block), place.segment);
        const CSWFActionSegment& segment = *place.segment;
        EXPECT_EQ(segment.GetKind(), block.kind);
        // Compares addresses, as does GetData below: the segment refers to the block's own owner
        // and to the movie's buffer, and holds no copies.
        EXPECT_EQ(segment.GetOwner(), &block.owner);
        EXPECT_EQ(segment.GetSpriteId(), block.spriteId);
        EXPECT_EQ(segment.GetFrame(), block.frame);
        EXPECT_EQ(segment.GetSwfVersion(), 9);
        EXPECT_EQ(segment.GetByteCodeKind(), 1);
        EXPECT_EQ(segment.GetData(), parsed.parse.GetBlockBytes(block).data());
        EXPECT_EQ(segment.GetLength(), block.length);
    }
    // The indices follow the order of GetActionBlocks. The sprite number in the heading is the id
    // of the placed character, 5.
    EXPECT_EQ(FirstLineOf(segments.Places()[2].segment->RenderText(RM_SOURCE)),
              "// [onClipEvent of sprite 5 in frame 2]");
    EXPECT_EQ(segments.Places()[3].segment->RenderText(RM_SOURCE),
              "// [Initial MovieClip Action of sprite 7]\r\n#initclip 1\r\n\"init\";\r\n#endinitclip\r\n");
    // Find goes by the block object itself, so a block that did not come from this parse gives
    // null.
    const kvx::ActionBlock other;
    EXPECT_EQ(segments.Find(other), nullptr);
}

TEST(MovieSegments, DecompileWhileParsing_OnFillsEverySegmentsText_OffLeavesItEmpty)
{
    for (const bool decompile : {false, true}) {
        SCOPED_TRACE(decompile);
        // Declared before parse and so destroyed after it, which keeps the bytes valid for as long
        // as the parse and its segments may read them.
        const test::ByteVector bytes = EveryKindOfScript();
        CMySWFParse parse;
        // Has to come before ParseBytes, because the texts are made during parsing.
        parse.SetDecompileWhileParsing(decompile);
        ASSERT_TRUE(parse.ParseBytes(bytes, false));
        const kvx::MovieSegments segments(parse);
        // Four scripts: the frame action, the init action and two clip events. Without this check
        // an empty list would pass the loop unnoticed.
        ASSERT_EQ(segments.Places().size(), 4u);
        for (const kvx::SegmentPlace& place : segments.Places()) {
            const CSWFActionSegment& segment = *place.segment;
            if (decompile) {
                EXPECT_NE(segment.GetText(), "");
                // Text made during parsing must equal what rendering gives afterwards.
                EXPECT_EQ(segment.GetText(), segment.RenderText(RM_SOURCE));
            } else {
                EXPECT_EQ(segment.GetText(), "");
            }
        }
    }
}

// Segments made once the movie's buffer is gone have no bytes and render nothing.
TEST(MovieSegments, ReleasedBuffer_SegmentsRenderEmpty)
{
    const test::MovieFile file(EveryKindOfScript());
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseAndRelease(file.path()));
    const kvx::MovieSegments segments(parse);
    ASSERT_EQ(segments.Places().size(), 4u);
    for (const kvx::SegmentPlace& place : segments.Places()) {
        // The places remain, but the length is 0 and not the one recorded in the block, so nothing
        // tries to read bytes that are gone.
        EXPECT_EQ(place.segment->GetLength(), 0u);
        EXPECT_EQ(place.segment->RenderText(RM_PCODE), "");
    }
}

} // namespace

} // namespace kvx
