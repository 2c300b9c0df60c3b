#include "as3/abc_file.h"

#include "parsed_movie.h"
#include "placement_bytes.h"
#include "support/abc_asm.h"
#include "support/action_asm.h"

#include <gtest/gtest.h>

namespace {

using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::SwfFixtureBuilder;

constexpr uint16_t kDoAction = 12;
constexpr uint16_t kPlaceObject2 = 26;
constexpr uint16_t kDefineSprite = 39;
constexpr uint16_t kDoInitAction = 59;
constexpr uint16_t kDoAbc = 72;
constexpr uint16_t kDoAbc2 = 82;
constexpr uint16_t kBinaryData = 87;

// "text"; as a statement: something every rendering shows.
ByteVector Statement(std::string_view text)
{
    return test::ActionAsm().Push({test::PushValue::Str(text)}).Op(0x17).Op(0x00).Bytes();
}

ByteVector InitActionBody(uint16_t spriteId, const ByteVector& actions)
{
    return Bytes().U16(spriteId).Raw(actions);
}

// A placement of the character with one clip event (SWF 6 and later).
ByteVector PlacementWithClipEvent(uint16_t id, uint32_t events, const ByteVector& actions)
{
    test::Placement p = test::NewCharacter(1, id);
    p.flags |= kPlaceHasClipActions;
    p.clipActions = Bytes().U16(0).U32(events).U32(events).U32(uint32_t(actions.size())).Raw(actions).U32(0);
    return test::PlaceBody(p, 2);
}

std::vector<const CSWFActionSegment*> Segments(const CSWFParse& parse)
{
    std::vector<const CSWFActionSegment*> segments;
    for (const kvx::SegmentPlace& place : parse.GetActionSegments()) segments.push_back(place.segment);
    return segments;
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find("\r\n"));
}

TEST(ScriptBlocks, TwoDoActionsInAFrame_GiveTwoSegmentsAndTwoFrameRecords_InFileOrder)
{
    SwfFixtureBuilder movie;
    movie.Tag(kDoAction, Statement("first")).Tag(kDoAction, Statement("second")).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    const CSWFFrame& frame = parsed.Frame(0);
    EXPECT_TRUE(frame.hasActions);
    EXPECT_TRUE(parsed.Root().HasActions());
    ASSERT_EQ(frame.Records().size(), 2u);
    ASSERT_EQ(frame.ActionSegments().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const CSWFActionSegment& segment = *frame.ActionSegments()[i];
        const CSWFTag& record = *frame.Records()[i];
        EXPECT_EQ(record.tagCode, kDoAction);
        EXPECT_EQ(segment.GetOwner(), &record);
        EXPECT_EQ(segment.GetKind(), ASK_FRAME);
        EXPECT_EQ(segment.GetActionOffset(), 0u);
        EXPECT_EQ(segment.GetSpriteId(), -1);
        EXPECT_EQ(segment.GetSwfVersion(), 10);
        EXPECT_EQ(segment.GetByteCodeKind(), 1);
        EXPECT_EQ(segment.GetData(), parsed.parse.GetRecordBytes(record).data() + 2);
        EXPECT_EQ(segment.GetLength(), record.recordLength - 2);
    }
    EXPECT_EQ(FirstLine(frame.ActionSegments()[1]->RenderText(RM_SOURCE)), "\"second\";");
    EXPECT_EQ(parsed.Record(kDoAction), nullptr) << "frame actions leave no record under the root";
    EXPECT_EQ(parsed.parse.GetScriptVersion(), 1);
}

// The order counts the DoInitAction records of one walk in 8 bits; a
// sprite's own walk counts afresh.
TEST(ScriptBlocks, InitActions_NumberTheirOrderPerWalk_AndWrapAfter256)
{
    SwfFixtureBuilder empty;
    empty.End();
    SwfFixtureBuilder inner;
    inner.Tag(kDoInitAction, InitActionBody(5, Statement("inner"))).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(kDefineSprite, test::SpriteBody(5, 0, empty.Records()));
    for (int i = 0; i < 257; ++i) movie.Tag(kDoInitAction, InitActionBody(5, Statement("init")));
    movie.Tag(kDefineSprite, test::SpriteBody(6, 1, inner.Records()));
    movie.Tag(kDoInitAction, InitActionBody(5, Statement("last"))).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    const auto& sprite = dynamic_cast<const CSWFSpriteTag&>(*parsed.Record(kDefineSprite));
    ASSERT_EQ(sprite.characterId, 5);
    EXPECT_TRUE(sprite.HasActions());
    const auto& segments = sprite.ActionSegments();
    ASSERT_EQ(segments.size(), 259u);
    const struct {
        size_t index;
        uint8_t order;
    } cases[] = {{0, 0}, {2, 2}, {255, 255}, {256, 0}, {257, 0}, {258, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const CSWFActionSegment& segment = *segments[c.index];
        EXPECT_EQ(segment.GetKind(), ASK_INIT_CLIP);
        EXPECT_EQ(segment.GetInitOrder(), c.order);
        EXPECT_EQ(segment.GetSpriteId(), 5);
        EXPECT_EQ(segment.GetFrame(), 0);
        EXPECT_EQ(segment.GetActionOffset(), 2u);
        ASSERT_NE(segment.GetOwner(), nullptr);
        EXPECT_EQ(segment.GetOwner()->tagCode, kDoInitAction);
        EXPECT_EQ(segment.GetOwner()->sequence, c.order);
    }
    EXPECT_EQ(parsed.Record(kDoInitAction, 2), segments[2]->GetOwner()) << "the record lies under the root";
    const std::string third = segments[2]->RenderText(RM_SOURCE);
    EXPECT_EQ(third, "// [Initial MovieClip Action of sprite 5]\r\n#initclip 3\r\n\"init\";\r\n#endinitclip\r\n");
}

TEST(ScriptBlocks, InitActionsWithoutTheirSprite_KeepTheRecordAndMakeNoSegment)
{
    SwfFixtureBuilder empty;
    empty.End();
    SwfFixtureBuilder movie;
    movie.Tag(kDoInitAction, InitActionBody(5, Statement("early")));     // before its sprite
    movie.Tag(kBinaryData, test::BinaryDataBody(9));
    movie.Tag(kDoInitAction, InitActionBody(9, Statement("not a sprite")));
    movie.Tag(kDefineSprite, test::SpriteBody(5, 0, empty.Records()));
    movie.Tag(kDoInitAction, Bytes().U8(5));  // too short for its sprite id
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    EXPECT_TRUE(Segments(parsed.parse).empty());
    EXPECT_FALSE(dynamic_cast<const CSWFSpriteTag&>(*parsed.Record(kDefineSprite)).HasActions());
    for (uint16_t i = 0; i < 3; ++i) {
        const CSWFTag* record = parsed.Record(kDoInitAction, i);
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->sequence, i);
    }
}

// One class ui::Widget.
test::AbcAsm WidgetBlock()
{
    test::AbcAsm abc;
    const uint32_t widget = abc.QName("ui", "Widget");
    const uint32_t init = abc.AddMethod({});
    abc.AddClass({.name = widget, .instanceInit = init, .classInit = init});
    abc.AddScript(init, {test::AbcTrait::Class(widget, 0)});
    abc.AddBody({.method = init, .code = {0x47}});
    return abc;
}

TEST(ScriptBlocks, DoAbcAndDoAbc2_GiveRecordsOfCode82_AndBlocksOfTheirOwnCodes)
{
    const test::AbcAsm abc = WidgetBlock();
    SwfFixtureBuilder movie;
    movie.Tag(kDoAbc, abc.Build()).Tag(kDoAbc2, abc.BuildDoAbc2(1, "frame1"), true).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    EXPECT_EQ(parsed.parse.GetScriptVersion(), 2);
    EXPECT_EQ(parsed.Record(kDoAbc), nullptr);
    const auto& files = parsed.parse.GetAbcFiles();
    ASSERT_EQ(files.size(), 2u);
    const uint16_t codes[] = {kDoAbc, kDoAbc2};
    const uint32_t headers[] = {2, 6};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        AS3AbcFile& file = *files[i];
        const CSWFTag* record = parsed.Record(kDoAbc2, i);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(file.GetOwner(), record);
        EXPECT_EQ(file.GetTagCode(), codes[i]);
        EXPECT_EQ(file.GetOffset(), record->recordOffset + headers[i]);
        EXPECT_EQ(file.GetSize(), record->recordLength - headers[i]);
        EXPECT_FALSE(file.IsParsed()) << "blocks are read when asked";
        file.Parse(false);
        EXPECT_FALSE(file.IsTruncated()) << file.GetError();
        ASSERT_EQ(file.GetClassSources().size(), 1u);
        EXPECT_EQ(file.GetClassSources()[0].GetFullName(), "ui::Widget");
    }
}

// A DoAction, init actions of sprite 7, clip events on both timelines
// (sprite 7 places character 5 in its second frame, the movie places
// sprite 7) and an ABC block.
ByteVector EveryKindOfScript()
{
    SwfFixtureBuilder sprite;
    sprite.ShowFrame().Tag(kPlaceObject2, PlacementWithClipEvent(5, 0x4, Statement("unload"))).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Version(9).Tag(kBinaryData, test::BinaryDataBody(5));
    movie.Tag(kDefineSprite, test::SpriteBody(7, 2, sprite.Records()));
    movie.Tag(kDoInitAction, InitActionBody(7, Statement("init")));
    movie.Tag(kDoAbc2, WidgetBlock().BuildDoAbc2());
    movie.Tag(kDoAction, Statement("frame")).ShowFrame();
    movie.Tag(kPlaceObject2, PlacementWithClipEvent(7, 0x1, Statement("load"))).ShowFrame().End();
    return movie.Fws();
}

TEST(ScriptBlocks, DecompileWhileParsing_OnFillsEverySegmentsText_OffLeavesItEmpty)
{
    for (const bool decompile : {false, true}) {
        SCOPED_TRACE(decompile);
        const test::MovieFile file(EveryKindOfScript());
        CMySWFParse parse;
        parse.SetDecompileWhileParsing(decompile);
        ASSERT_TRUE(parse.ParseFile(file.path(), false));

        const std::vector<kvx::SegmentPlace> places = parse.GetActionSegments();
        ASSERT_EQ(places.size(), 4u);
        for (const kvx::SegmentPlace& place : places) {
            const CSWFActionSegment& segment = *place.segment;
            if (decompile) {
                EXPECT_NE(segment.GetText(), "");
                EXPECT_EQ(segment.GetText(), segment.RenderText(RM_SOURCE));
            } else {
                EXPECT_EQ(segment.GetText(), "");
            }
        }
        // The movie's own clip event, then its frame actions; the sprite's
        // clip event of its second frame, then its init actions (the
        // sprite's records come first in the file).
        const CSWFSpriteTag* root = parse.GetRoot();
        EXPECT_EQ(places[0].holder, root);
        EXPECT_EQ(places[0].segment->GetKind(), ASK_CLIP_EVENT);
        EXPECT_EQ(places[0].segment->GetSpriteId(), 7);
        EXPECT_EQ(places[0].segment->GetFrame(), 1);
        EXPECT_EQ(places[1].holder, root);
        EXPECT_EQ(places[1].frame, root->Frames()[0].get());
        EXPECT_EQ(places[1].segment->GetKind(), ASK_FRAME);
        EXPECT_EQ(places[2].holder->characterId, 7);
        EXPECT_EQ(places[2].frame, nullptr);
        EXPECT_EQ(places[2].segment->GetSpriteId(), 5);
        EXPECT_EQ(places[2].segment->GetFrame(), 1);
        EXPECT_EQ(FirstLine(places[2].segment->RenderText(RM_SOURCE)), "// [onClipEvent of sprite 5 in frame 2]");
        EXPECT_EQ(places[3].holder, places[2].holder);
        EXPECT_EQ(places[3].segment->GetKind(), ASK_INIT_CLIP);
    }
}

// The segments point into the movie's buffer: once it is gone they render
// nothing, while the ABC blocks keep their own copies.
TEST(ScriptBlocks, ReleasedBuffer_SegmentsRenderEmpty_AbcBlocksStayWhole)
{
    const test::MovieFile file(EveryKindOfScript());
    CMySWFParse parse;
    parse.SetDecompileWhileParsing(true);
    ASSERT_TRUE(parse.ParseAndRelease(file.path()));
    const std::vector<const CSWFActionSegment*> segments = Segments(parse);
    ASSERT_FALSE(segments.empty());
    for (const CSWFActionSegment* segment : segments) {
        EXPECT_NE(segment->GetText(), "") << "text made during the parse is kept";
        EXPECT_EQ(segment->GetData(), nullptr);
        EXPECT_EQ(segment->RenderText(RM_PCODE), "");
    }
    AS3AbcFile& abc = *parse.GetAbcFiles().at(0);
    abc.Parse(false);
    EXPECT_FALSE(abc.IsTruncated());
    EXPECT_EQ(abc.GetClassSources().size(), 1u);
}

// A file shorter than its header says: the last records claim bytes the
// buffer never got, and the blocks hold only those that are there.
TEST(ScriptBlocks, CutShortMovie_BlocksHoldOnlyTheBytesRead)
{
    for (const uint16_t code : {kDoAction, kDoAbc}) {
        SCOPED_TRACE(code);
        SwfFixtureBuilder movie;
        movie.Tag(code, ByteVector(200, 0x17), true);
        ByteVector bytes = movie.DeclaredSize(movie.MovieSize() + 1000).Fws();
        bytes.resize(bytes.size() - 150);
        const ParsedMovie parsed(bytes);
        ASSERT_TRUE(parsed.ok);
        EXPECT_EQ(parsed.parse.GetBufferSize(), bytes.size());
        const size_t held = 200 - 150;
        if (code == kDoAction) {
            const auto segments = Segments(parsed.parse);
            ASSERT_EQ(segments.size(), 1u);
            EXPECT_EQ(segments[0]->GetLength(), held);
            EXPECT_NE(segments[0]->RenderText(RM_PCODE_BYTES), "");
        } else {
            ASSERT_EQ(parsed.parse.GetAbcFiles().size(), 1u);
            EXPECT_EQ(parsed.parse.GetAbcFiles()[0]->GetSize(), held);
        }
    }
}

} // namespace
