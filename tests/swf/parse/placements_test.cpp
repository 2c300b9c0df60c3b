/*
 * Checks how placement and removal records become the characters shown in each frame, and how clip
 * events, sprite bounds and links between characters are drawn from them. The placement tests
 * build a movie record by record, parse it from memory, then compare frames; ShowFrame closes a
 * frame, so the order of the builder calls decides what a frame holds. Most go through
 * ParsedMovie, which must outlive the references taken from it; the cancel test drives the parser
 * itself. The last two tests call the text formatters directly, with no movie.
 */
#include "swf/parse/value_texts.h"
#include "swf/records/tag_code.h"

#include "parsed_movie.h"
#include "placement_bytes.h"

#include <gtest/gtest.h>

#include <set>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::Placement;
using test::SwfFixtureBuilder;


// Returns the value the entry points to, not a copy, so tests can compare addresses to see whether
// two frames share one value. A missing entry throws from at() instead of reading past the end.
const CSWFCharacterVal& Shown(const CSWFFrame& frame, size_t index = 0)
{
    return *frame.Characters().at(index).value;
}

// A frame's record list leaves out definitions, so index 0 is the first placement or removal even
// when a DefineBinaryData comes before it in the frame.
const kvx::RecordSpan& PlacementRecord(const CSWFFrame& frame, size_t index = 0)
{
    return frame.Records().at(index);
}

// This layout stores the flags in one byte: bits above the low eight are dropped without notice,
// and fields such as the blend mode are not written. Placements that need those go through Place3.
ByteVector Place2(const Placement& p)
{
    return test::PlaceBody(p, 2);
}

// Flags take two bytes here, so the fields after them sit one byte further on than in Place2.
ByteVector Place3(const Placement& p)
{
    return test::PlaceBody(p, 3);
}

// The matrix flag is set even for the default matrix, so a matrix is always written. Without the
// move flag the record stands for a new character, not a change to the one at the depth.
Placement NewAt(uint16_t depth, uint16_t id, SWFMatrix matrix = {})
{
    Placement p;
    p.flags = kPlaceHasCharacter | kPlaceHasMatrix;
    p.depth = depth;
    p.id = id;
    p.matrix = matrix;
    return p;
}

// One clip event: flags in the movie's width, then the actions' length.
struct ClipEventBytes {
    // Cut to the low 16 bits when written in the narrow width, so an event such as 0x20000 needs
    // the wide one.
    uint32_t flags;
    ByteVector actions;  // a KeyPress event's key code included
};

// Writes a reserved 16-bit zero, the union of all event flags, the events, and a zero flags field
// that ends the list. With wide flags, one event of two action bytes takes 2 + 4 + (4 + 4 + 2) + 4
// = 20 bytes; the offsets expected in the tests below rest on this layout.
ByteVector ClipActions(bool wide, const std::vector<ClipEventBytes>& events)
{
    Bytes out;
    const auto flags = [&](uint32_t value) { wide ? out.U32(value) : out.U16(uint16_t(value)); };
    out.U16(0);
    uint32_t all = 0;
    for (const auto& e : events) all |= e.flags;
    flags(all);
    for (const auto& e : events) {
        flags(e.flags);
        out.U32(uint32_t(e.actions.size()));
        out.Raw(e.actions);
    }
    flags(0);
    return out;
}

// The move carries a colour transform and nothing else, so the matrix in frame 1 can come only
// from the value placed in frame 0. The third ShowFrame adds a frame with no placement of its own.
TEST(Placements, MoveWithoutMatrix_KeepsTheMatrix_AndTheEarlierFrameKeepsItsValues)
{
    Placement move;
    move.flags = kPlaceMove | kPlaceHasColorTransform;
    // Multipliers count in 1/256, so 128 halves the alpha.
    move.cxform.alphaMul = 128;
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    movie.Tag(TagCode::PlaceObject2, Place2(NewAt(1, 5, test::Translation(100, 200))));
    movie.ShowFrame().Tag(TagCode::PlaceObject2, Place2(move)).ShowFrame().ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    const CSWFCharacterVal& first = Shown(parsed.Frame(0));
    const CSWFCharacterVal& moved = Shown(parsed.Frame(1));
    EXPECT_EQ(first.matrix, test::Translation(100, 200));
    EXPECT_EQ(first.colorTransform, SWFCxform{});
    EXPECT_EQ(moved.matrix, test::Translation(100, 200));
    EXPECT_EQ(moved.colorTransform.alphaMul, 128);
    // Distinct addresses prove that the move made a new value; writing into the old one would have
    // changed frame 0 as well.
    EXPECT_NE(&first, &moved);
    EXPECT_TRUE(parsed.Frame(1).Characters()[0].moved);
    // A frame without placements shows the same value as the one before it.
    EXPECT_EQ(&Shown(parsed.Frame(2)), &moved);
    // The entry merely borrows the value made for the earlier frame, so that value has to live as
    // long as this entry does.
    EXPECT_FALSE(parsed.Frame(2).Characters()[0].OwnsValue());
}

// The second record has the character flag but no move flag, and its depth is the default 1, which
// "ball" already holds. The entry must start afresh and take nothing over from the one it
// replaces.
TEST(Placements, NewCharacterOnAnOccupiedDepth_ReplacesTheEntry)
{
    Placement named = NewAt(1, 5);
    named.flags |= kPlaceHasName;
    named.name = "ball";
    Placement replace;
    replace.flags = kPlaceHasCharacter;
    replace.id = 6;
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5)).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(6));
    movie.Tag(TagCode::PlaceObject2, Place2(named)).ShowFrame().Tag(TagCode::PlaceObject2, Place2(replace)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    ASSERT_EQ(parsed.Frame(1).Characters().size(), 1u);
    EXPECT_EQ(Shown(parsed.Frame(1)).characterId, 6);
    // An inherited name would show up here, as the replacing record carries none.
    EXPECT_EQ(Shown(parsed.Frame(1)).name, "");
    EXPECT_TRUE(parsed.Frame(1).Characters()[0].isNew);
    EXPECT_EQ(Shown(parsed.Frame(0)).characterId, 5);
    EXPECT_EQ(Shown(parsed.Frame(0)).name, "ball");
    EXPECT_TRUE(parsed.Frame(0).hasNamedInstance);
    EXPECT_FALSE(parsed.Frame(1).hasNamedInstance);
    ASSERT_EQ(parsed.parse.GetNamedInstanceFrames().size(), 1u);
    EXPECT_EQ(parsed.parse.GetNamedInstanceFrames()[0], &parsed.Frame(0));
    // The last instance name is kept for the whole movie, so it outlasts the entry that bore it.
    EXPECT_EQ(parsed.parse.GetLastInstanceName(), "ball");
}

// Both scales are zero and there is no skew, so the determinant is 0 and the matrix would flatten
// the character to a point. The move must leave the matrix from frame 0 in place.
TEST(Placements, SingularMatrix_IsIgnored_AndItsFlagCleared)
{
    SWFMatrix collapsed;
    collapsed.scaleX = collapsed.scaleY = 0;
    Placement move;
    move.flags = kPlaceMove | kPlaceHasMatrix;
    move.matrix = collapsed;
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5)).Tag(TagCode::PlaceObject2, Place2(NewAt(1, 5, test::Translation(40, 60))));
    movie.ShowFrame().Tag(TagCode::PlaceObject2, Place2(move)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    EXPECT_EQ(Shown(parsed.Frame(1)).matrix, test::Translation(40, 60));
    EXPECT_EQ(PlacementRecord(parsed.Frame(1)).tagCode, TagCode::PlaceObject2);
}

// The stage's corner lies at (-200, 100), so a main timeline placement at (0, 0) comes out at (0 +
// 200, 0 - 100) = (200, -100). The placement inside the sprite keeps its matrix as stored, since a
// sprite has its own origin.
TEST(Placements, MainTimeline_IsRelativeToTheStageCorner_SpritesAreNot)
{
    SwfFixtureBuilder inner;
    inner.Tag(TagCode::PlaceObject2, Place2(NewAt(1, 5))).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Stage(-200, 8000, 100, 8000).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(9, 1, inner.Records()));
    // The single zero byte is a whole matrix: no scale, no rotation and a translation width of 0
    // take 1 + 1 + 5 = 7 bits, padded to a byte. It checks that the shift applies to PlaceObject
    // as well as PlaceObject2.
    movie.Tag(TagCode::PlaceObject2, Place2(NewAt(1, 5))).Tag(TagCode::PlaceObject, Bytes().U16(5).U16(2).U8(0));
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    ASSERT_EQ(parsed.Frame(0).Characters().size(), 2u);
    EXPECT_EQ(Shown(parsed.Frame(0), 0).matrix, test::Translation(200, -100));
    EXPECT_EQ(Shown(parsed.Frame(0), 1).matrix, test::Translation(200, -100));
    const auto* sprite = static_cast<const CSWFSpriteTag*>(parsed.Record(TagCode::DefineSprite));
    EXPECT_EQ(Shown(*sprite->Frames().at(0)).matrix, SWFMatrix{});
}

// PlaceObject has no flags, so the bytes left after the matrix are what tells whether a colour
// transform follows. The first record has some left and the second ends right there.
TEST(Placements, PlaceObject_ReadsTheColourTransformOnlyWhenTheRecordHasOne)
{
    // Written bit by bit, since PlaceBody always emits both multiply and add terms. The bits are
    // add flag, multiply flag, a 4-bit width and three terms, 2 + 4 + 24 = 30, flushed to four
    // bytes.
    FBitStream cxform;  // add terms only, 8 bits: red +10, green -5, blue 0
    cxform.WriteBits(1, 1);
    cxform.WriteBits(0, 1);
    cxform.WriteBits(8, 4);
    // Negative terms go out in two's complement: the low 8 bits of -5 are 0xFB, which must be
    // sign-extended on reading. Eight bits hold -128 to 127.
    for (const int32_t term : {10, -5, 0}) cxform.WriteBits(uint32_t(term), 8);
    cxform.FlushBits();
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    const ByteVector matrix = test::MatrixBytes(test::Translation(20, 0));
    movie.Tag(TagCode::PlaceObject, Bytes().U16(5).U16(1).Raw(matrix).Raw(cxform.TakeBytes()));
    movie.Tag(TagCode::PlaceObject, Bytes().U16(5).U16(2).Raw(test::MatrixBytes({})));
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.Frame(0).Characters().size(), 2u);
    // Blue is 0, hence neutral and left out; every term printed is followed by a space, the last
    // one too.
    EXPECT_EQ(FormatColorTransformText(Shown(parsed.Frame(0), 0).colorTransform), "+10 -5 ");
    EXPECT_EQ(Shown(parsed.Frame(0), 0).matrix, test::Translation(20, 0));
    EXPECT_EQ(Shown(parsed.Frame(0), 1).colorTransform, SWFCxform{});
    EXPECT_TRUE(parsed.Frame(0).Characters()[1].isNew);
}

// The three fields between the blend mode and the clip actions take 1 + 1 + 4 bytes. Miscounting
// any of them would shift the start of the clip actions and spoil the offsets below.
TEST(Placements, CacheVisibleAndBackgroundBytes_AreSteppedOver_ClipActionsFollow)
{
    Placement p;
    p.flags = kPlaceHasCharacter | kPlaceHasBlendMode | kPlaceHasCacheAsBitmap | kPlaceHasVisible |
              kPlaceHasBackgroundColor | kPlaceHasClipActions;
    p.id = 5;
    p.blendMode = 3;
    p.clipActions = ClipActions(true, {{0x1, {0x07, 0x00}}});
    SwfFixtureBuilder movie;
    movie.Version(8).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5)).Tag(TagCode::PlaceObject3, Place3(p)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    const auto& events = parsed.Root().ActionBlocks();
    ASSERT_EQ(events.size(), 1u);
    // flags 2, depth 2, id 2, blend 1, cache 1, visible 1, background 4;
    // then reserved 2, all events 4, flags 4, length 4.
    EXPECT_EQ(events[0].kind, ASK_CLIP_EVENT);
    // Counted from the start of the record's body: 13 bytes up to the clip actions, then 14 up to
    // the first action byte.
    EXPECT_EQ(events[0].actionOffset, 27u);
    EXPECT_EQ(events[0].length, 2u);
    EXPECT_EQ(events[0].eventFlags, 1u);
    EXPECT_EQ(events[0].spriteId, 5);
    EXPECT_EQ(events[0].owner, PlacementRecord(parsed.Frame(0)));

    const CSWFCharacterVal& shown = Shown(parsed.Frame(0));
    const kvx::RecordSpan& record = PlacementRecord(parsed.Frame(0));
    EXPECT_EQ(shown.blendMode, 3);
    EXPECT_EQ(shown.bitmapCaching, 1);
    // Here the count starts at the record's header, unlike actionOffset. The body is 13 + 20 = 33
    // bytes, short enough for the two-byte header, so the clip actions begin 15 bytes in and fill
    // the remaining 20.
    EXPECT_EQ(shown.clipActionsOffset, record.recordOffset + 2 + 13);
    EXPECT_EQ(shown.clipActionsLength, record.recordLength - 2 - 13);
}

// Runs the same events in both widths. The KeyPress event joins in the wide run alone, because its
// flag does not fit in 16 bits.
TEST(Placements, ClipEventFlags_Are16BitBeforeVersion6_And32BitFrom6)
{
    for (const uint8_t version : {5, 6}) {
        SCOPED_TRACE(int(version));
        const bool wide = version >= 6;
        Placement p;
        p.flags = kPlaceHasCharacter | kPlaceHasClipActions;
        p.id = 5;
        std::vector<ClipEventBytes> events = {{0x0001, {1, 2, 3}}, {0x0004, {4}}};
        if (wide) events.push_back({0x20000, {65, 7, 0}});  // KeyPress 'A'
        p.clipActions = ClipActions(wide, events);
        SwfFixtureBuilder movie;
        movie.Version(version).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5)).Tag(TagCode::PlaceObject2, Place2(p));
        movie.ShowFrame().ShowFrame().End();
        const ParsedMovie parsed(movie.Fws());
        ASSERT_TRUE(parsed.ok);

        const auto& found = parsed.Root().ActionBlocks();
        ASSERT_EQ(found.size(), events.size());
        // flags 1, depth 2, id 2, reserved 2, all events 2 or 4.
        const uint32_t flagBytes = wide ? 4 : 2;
        // Follows the layout by hand, stopping at the actions of each event. Narrow: 7 + 2 = 9,
        // then 15 for the first event and 15 + 3 + 6 = 24 for the second. Wide: 11, then 19, 30
        // and 39.
        uint32_t offset = 7 + flagBytes;
        for (size_t i = 0; i < events.size(); ++i) {
            offset += flagBytes + 4;
            EXPECT_EQ(found[i].eventFlags, events[i].flags);
            EXPECT_EQ(found[i].frame, 0);
            const bool keyPress = events[i].flags == 0x20000;
            EXPECT_EQ(found[i].keyCodeOrInitOrder, keyPress ? 65 : 0);
            // The key code byte counts in the event's stored length but is no action, so the
            // offset moves up by one and the length drops by one: the KeyPress event at 39 with 3
            // bytes is found at 40 with 2.
            EXPECT_EQ(found[i].actionOffset, offset + (keyPress ? 1 : 0));
            EXPECT_EQ(found[i].length, events[i].actions.size() - (keyPress ? 1 : 0));
            offset += uint32_t(events[i].actions.size());
        }
    }
}

TEST(Placements, HostileClipEvents_EndTheListAtTheRecord)
{
    // An event claiming more bytes than the record has ends the list; an
    // empty KeyPress event has no key code, and the next event follows it.
    Bytes tooLong;
    // The event claims 1000 bytes while five remain in the record, so this placement yields no
    // block at all.
    tooLong.U16(0).U32(1).U32(1).U32(1000).U8(0x07).U32(0);
    Placement first;
    first.flags = kPlaceHasCharacter | kPlaceHasClipActions;
    first.id = 7;
    first.clipActions = tooLong;
    Placement second;
    second.flags = kPlaceHasCharacter | kPlaceHasClipActions;
    second.depth = 2;
    second.id = 7;
    Bytes emptyKey;
    // Holds an empty KeyPress event and then an ordinary event of one byte. Taking a key code from
    // the empty one would swallow the first byte of the next event's flags.
    emptyKey.U16(0).U32(0x20001).U32(0x20000).U32(0).U32(0x1).U32(1).U8(0).U32(0);
    second.clipActions = emptyKey;
    SwfFixtureBuilder movie;
    movie.Version(6).Tag(TagCode::PlaceObject2, Place2(first)).Tag(TagCode::PlaceObject2, Place2(second));
    // Finding this label shows that the walk went on at the next record after both placements.
    movie.Tag(TagCode::FrameLabel, Bytes().Str("after")).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    const auto& events = parsed.Root().ActionBlocks();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].eventFlags, 0x20000u);
    EXPECT_EQ(events[0].length, 0u);
    EXPECT_EQ(events[0].keyCodeOrInitOrder, 0);
    EXPECT_EQ(events[0].spriteId, 0xFFFF) << "no record defines id 7";
    EXPECT_EQ(events[1].eventFlags, 1u);
    EXPECT_EQ(events[1].length, 1u);
    ASSERT_NE(parsed.Frame(0).FindLabel(), nullptr);
    EXPECT_EQ(*parsed.Frame(0).FindLabel(), "after");
}

// Covers nesting: the bounds of the outer sprite depend on those of the inner one, which is
// therefore defined first.
TEST(Placements, SpriteBounds_GrowToHoldWhatItPlaces_FromItsOrigin)
{
    // Sprite 2 places a character at (100, 100): its bounds become
    // (0, 100, 0, 100); sprite 1 places sprite 2 at (100, 100) and so
    // holds (100, 200, 100, 200), widened to its own origin.
    SwfFixtureBuilder two;
    two.Tag(TagCode::PlaceObject2, Place2(NewAt(1, 5, test::Translation(100, 100)))).ShowFrame().End();
    SwfFixtureBuilder one;
    one.Tag(TagCode::PlaceObject2, Place2(NewAt(1, 2, test::Translation(100, 100)))).ShowFrame().End();
    SwfFixtureBuilder movie;
    // Binary data has no drawing, so it adds just the point where it is placed.
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(2, 1, two.Records()));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(1, 1, one.Records())).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    // Records are found in file order, not by id: skip 0 gives sprite 2 and skip 1 gives sprite 1.
    EXPECT_EQ(parsed.Record(TagCode::DefineSprite, 0)->bounds, (kvx::TwipsRect{0, 100, 0, 100}));
    EXPECT_EQ(parsed.Record(TagCode::DefineSprite, 1)->bounds, (kvx::TwipsRect{0, 200, 0, 200}));
}

// References may point forward in the file, so some links and the export property can be settled
// only once all the records have been read.
TEST(Placements, SpritePlacements_RecordDependencies_AndTheFinalPassesUseThem)
{
    // Sprite 1 places binary data 5 (defined before it) and 6 (defined
    // after it); sprite 3 is exported and placed nowhere.
    SwfFixtureBuilder one;
    one.Tag(TagCode::PlaceObject2, Place2(NewAt(1, 5))).Tag(TagCode::PlaceObject2, Place2(NewAt(2, 6))).ShowFrame().End();
    SwfFixtureBuilder three;
    three.ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5)).Tag(TagCode::DefineSprite, test::SpriteBody(1, 1, one.Records()));
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(6)).Tag(TagCode::DefineSprite, test::SpriteBody(3, 1, three.Records()));
    movie.Tag(TagCode::PlaceObject2, Place2(NewAt(1, 1))).ShowFrame();
    // Both exports come in the second frame, and sprite 1 is already on the stage by then.
    movie.Tag(TagCode::ExportAssets, Bytes().U16(1).U16(3).Str("Three")).Tag(TagCode::ExportAssets, Bytes().U16(1).U16(1).Str("One"));
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    CSWFTag* sprite = parsed.parse.GetRoot()->FindById(1, false);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->referencedIds, (std::set<uint16_t>{5, 6}));
    // The children follow the order of linking: 5 was known when sprite 1 was read, 6 was not.
    ASSERT_EQ(sprite->Children().size(), 2u) << "6 is linked after the walk";
    EXPECT_EQ(sprite->Children()[0]->characterId, 5);
    EXPECT_EQ(sprite->Children()[1]->characterId, 6);
    // Timelines are not named by character id: the timeline of sprite 1 is 0 here, and the main
    // timeline is -1.
    EXPECT_EQ(parsed.parse.GetRoot()->FindById(5, false)->placingTimelines, (std::set<int32_t>{0}));
    EXPECT_EQ(sprite->placingTimelines, (std::set<int32_t>{-1}));

    const CSWFTag* unplaced = parsed.Record(TagCode::ExportAssets, 0);
    const CSWFTag* placed = parsed.Record(TagCode::ExportAssets, 1);
    // An exported sprite that no timeline places reports "true", a placed one "false".
    EXPECT_EQ(unplaced->GetPropertyText("Export in first frame"), "true");
    EXPECT_EQ(placed->GetPropertyText("Export in first frame"), "false");
}

// The move names neither a character nor a name, so both must come from the value set in frame 0,
// though nothing was shown for it. The definition follows the move within the same frame, so it is
// enough for it to arrive before that ShowFrame.
TEST(Placements, UndefinedCharacter_IsNotShown_YetItsValueLivesOnForLaterMoves)
{
    Placement undefined = NewAt(1, 99);
    undefined.flags |= kPlaceHasName;
    undefined.name = "ghost";
    Placement move;
    move.flags = kPlaceMove | kPlaceHasMatrix;
    move.matrix = test::Translation(20, 20);
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::PlaceObject2, Place2(undefined)).ShowFrame().ShowFrame();
    movie.Tag(TagCode::PlaceObject2, Place2(move)).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(99)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    EXPECT_TRUE(parsed.Frame(0).Characters().empty());
    EXPECT_TRUE(parsed.Frame(1).Characters().empty());
    ASSERT_EQ(parsed.Frame(2).Characters().size(), 1u);
    EXPECT_EQ(Shown(parsed.Frame(2)).name, "ghost");
    EXPECT_EQ(Shown(parsed.Frame(2)).matrix, test::Translation(20, 20));
}

// Odd frames move the character and even ones leave it alone, so a value must be made per move and
// not per frame, or long timelines would cost memory for frames where nothing changes.
TEST(Placements, TenThousandFramesOfMoves_EachFrameKeepsItsOwnMatrix_UnmovedFramesShare)
{
    constexpr int kFrames = 10000;
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5)).Tag(TagCode::PlaceObject2, Place2(NewAt(1, 5))).ShowFrame();
    for (int frame = 1; frame < kFrames; ++frame) {
        if (frame % 2 == 1) {
            Placement move;
            move.flags = kPlaceMove | kPlaceHasMatrix;
            move.matrix = test::Translation(frame, -frame);
            movie.Tag(TagCode::PlaceObject2, Place2(move));
        }
        movie.ShowFrame();
    }
    movie.End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.Root().Frames().size(), size_t(kFrames));

    // Addresses, not contents, are gathered: frames that share a value add one entry. All values
    // stay alive in the parsed movie, so no address can be reused.
    std::set<const CSWFCharacterVal*> values;
    for (int frame = 0; frame < kFrames; ++frame) {
        const CSWFCharacterVal& shown = Shown(parsed.Frame(frame));
        values.insert(&shown);
        // An even frame shows the move before it: frame 6 expects (5, -5). For frame 0 this gives
        // -1, which the next line leaves unused.
        const int lastMove = frame % 2 == 1 ? frame : frame - 1;
        const SWFMatrix expected = frame == 0 ? SWFMatrix{} : test::Translation(lastMove, -lastMove);
        ASSERT_EQ(shown.matrix, expected) << "frame " << frame;
    }
    // Frames 1 to 9999 hold 5000 odd numbers, and the first placement makes 5001.
    EXPECT_EQ(values.size(), size_t(kFrames / 2 + 1)) << "one value per move, plus the first placement";
}

TEST(Placements, ManyRemovalsOfEmptyDepths_ChangeNothing)
{
    constexpr int kRemovals = 100000;
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(5)).Tag(TagCode::PlaceObject2, Place2(NewAt(7, 5)));
    // The depths run from 8 to 60007 and then start over, so they fit in 16 bits and never hit
    // depth 7, the one in use.
    for (int i = 0; i < kRemovals; ++i) movie.Tag(TagCode::RemoveObject2, Bytes().U16(uint16_t(i % 60000 + 8)));
    movie.ShowFrame().Tag(TagCode::RemoveObject2, Bytes().U16(7)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    // Removals that find nothing are still listed among the frame's records, next to the single
    // placement.
    EXPECT_EQ(parsed.Frame(0).Records().size(), size_t(kRemovals + 1));
    ASSERT_EQ(parsed.Frame(0).Characters().size(), 1u);
    EXPECT_EQ(Shown(parsed.Frame(0)).depth, 7);
    EXPECT_TRUE(parsed.Frame(1).Characters().empty());
    // Removing depth 7 in the second frame empties the list that is carried from frame to frame.
    EXPECT_TRUE(parsed.parse.GetMainDisplayList().empty());
}

// The sprite has one finished frame and one still open when the parse is cancelled; both must go,
// along with their events, while the main timeline keeps what it had.
TEST(Placements, CancelledInsideASprite_ForgetsTheSpritesFramesAndEvents)
{
    Placement withEvent;
    withEvent.flags = kPlaceHasCharacter | kPlaceHasClipActions;
    // No record defines character 5; its clip event is collected all the same.
    withEvent.id = 5;
    withEvent.clipActions = ClipActions(true, {{0x1, {0}}});
    SwfFixtureBuilder inner;
    inner.Tag(TagCode::FrameLabel, Bytes().Str("in")).Tag(TagCode::PlaceObject2, Place2(withEvent)).ShowFrame();
    inner.Tag(TagCode::FrameLabel, Bytes().Str("open")).Tag(TagCode::DefineBinaryData, test::BinaryDataBody(8)).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::FrameLabel, Bytes().Str("main")).Tag(TagCode::PlaceObject2, Place2(withEvent)).ShowFrame();
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(3, 2, inner.Records())).ShowFrame().End();
    const test::ByteVector bytes = movie.Fws();
    CMySWFParse parse;
    // Runs during ParseBytes, so it can watch the labels grow. The third label, "open", belongs to
    // a frame not yet closed by its ShowFrame, which places the stop in the middle of the sprite.
    parse.SetProgressCallback([&](int stage, int) {
        // Stop at the binary data record inside the sprite.
        if (stage == 1 && parse.GetFrameLabels().size() == 3)
            parse.SetCancelFlag(true);
    });
    EXPECT_FALSE(parse.ParseBytes(bytes, false));
    // Even the finished frame "in" is forgotten, since its sprite was never completed.
    ASSERT_EQ(parse.GetFrameLabels().size(), 1u);
    EXPECT_EQ(*parse.GetFrameLabels()[0]->FindLabel(), "main");
    const auto blocks = parse.GetActionBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    // The same placement body stands inside the sprite too; the holder shows that the surviving
    // block is the main timeline's.
    EXPECT_EQ(blocks[0].holder, parse.GetRoot());
}

struct MatrixTexts {
    SWFMatrix matrix;
    const char* position;
    const char* scale;
};

TEST(ValueTexts, PositionAndScale)
{
    // The arguments are a, b, c, d in 16.16 fixed point, where 0x10000 is 1, then the translation
    // in twips, 20 to a pixel.
    const auto m = [](int32_t sx, int32_t r0, int32_t r1, int32_t sy, int32_t tx, int32_t ty) {
        return SWFMatrix{sx, r0, r1, sy, tx, ty};
    };
    // Positions are twips divided by 20, so 250 gives 12.5, and 5 gives 0.25, shown as 0.3. Scales
    // are lengths: 92682 / 65536 is 1.414, and the root of 2 + 2 is 2. A negative scale without
    // skew reads as positive and unrotated, so a mirrored character looks the same in the text as
    // a plain one.
    const MatrixTexts cases[] = {
        {m(0x10000, 0, 0, 0x10000, 0, 0), "0.0, 0.0", "Scale[1.000, 1.000] Rotate[0.0, 0.0]"},
        {m(-0x10000, 0, 0, 0x10000, 0, 0), "0.0, 0.0", "Scale[1.000, 1.000] Rotate[0.0, 0.0]"},
        {m(0x8000, 0, 0, 0x20000, 250, -130), "12.5, -6.5", "Scale[0.500, 2.000] Rotate[0.0, 0.0]"},
        // An exact half rounds away from zero.
        {m(0x10000, 0, 0, 0x10000, 5, -15), "0.3, -0.8", "Scale[1.000, 1.000] Rotate[0.0, 0.0]"},
        // A quarter turn: a = d = 0, b = 1, c = -1.
        {m(0, 0x10000, -0x10000, 0, 0, 0), "0.0, 0.0", "Scale[1.000, 1.000] Rotate[90.0, 90.0]"},
        {m(0, -0x10000, 0x10000, 0, 0, 0), "0.0, 0.0", "Scale[1.000, 1.000] Rotate[-90.0, -90.0]"},
        // 45 degrees at scale 2: a = d = b = -c = sqrt(2).
        {m(92682, 92682, -92682, 92682, 20, 20), "1.0, 1.0", "Scale[2.000, 2.000] Rotate[45.0, 45.0]"},
        // Rotated past a quarter turn: a < 0.
        {m(-0x10000, 0x10000, -0x10000, -0x10000, 0, 0), "0.0, 0.0", "Scale[1.414, 1.414] Rotate[135.0, 135.0]"},
    };
    for (const MatrixTexts& c : cases) {
        EXPECT_EQ(FormatPositionText(c.matrix), c.position);
        EXPECT_EQ(FormatScaleText(c.matrix), c.scale);
    }
}

// Multipliers print as a percentage with the channel's letter, add terms as a bare signed number.
TEST(ValueTexts, ColorTransform_NamesTheTermsThatAreNotNeutral)
{
    EXPECT_EQ(FormatColorTransformText(SWFCxform{}), "");
    SWFCxform c;
    c.redMul = 128;
    c.redAdd = 10;
    c.blueAdd = -255;
    c.alphaMul = 64;
    // The -255 belongs to blue, although no letter says so; neutral terms leave no gap behind.
    EXPECT_EQ(FormatColorTransformText(c), "R:50% +10 -255 A:25% ");
    // Reset first, or the red, blue and alpha terms set above would show up in the next text.
    c = SWFCxform{};
    c.greenMul = -100;  // truncated toward zero: -39.06 gives -39
    EXPECT_EQ(FormatColorTransformText(c), "G:-39% ");
}

} // namespace

} // namespace kvx
