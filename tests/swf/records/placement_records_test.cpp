/*
 * Compares the placement readers and writers with literal record bodies. PlaceObject2 runs in both
 * directions through ExpectRoundTrips, while PlaceObject, PlaceObject3 and bare clip-action blocks
 * are read alone through ExpectReads. Expected records come from Placed and then WithClipActions,
 * and one block constant supplies both the input bytes and the raw copy in the expected record.
 * Event flags take 16 bits in the SWF 5 cases and 32 bits from SWF 6, so a block must be paired
 * with a version of its width.
 */
#include "swf/records/placement_records.h"

#include "swf/records/record_reader.h"

#include "read_cases.h"
#include "round_trip.h"
#include "support/swf_fixture_builder.h"

namespace kvx {

namespace {

using test::ByteVector;

ByteVector Joined(ByteVector head, const ByteVector& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

SWFMatrix Translation(int32_t x, int32_t y)
{
    SWFMatrix m;
    m.translateX = x;
    m.translateY = y;
    return m;
}

// The closing 0x00 ends the action list and counts in the size a clip record stores: 3 here, 2 for
// kStop and kPlay.
const ByteVector kStopPlay = {0x07, 0x06, 0x00};
const ByteVector kStop = {0x07, 0x00};
const ByteVector kPlay = {0x06, 0x00};

// A SWF 5 block: a load event (stop, play), then a mouse-down event (stop).
const ByteVector kNarrowBlock = {0x00, 0x00, 0x21, 0x00,                                    // reserved, all events
                            0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x06, 0x00,      // load
                            0x20, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00,            // mouse down
                            0x00, 0x00};
// A SWF 6 block: a key-press event (key 0x41, stop), then a load event (play).
const ByteVector kWideBlock = {0x00, 0x00, 0x01, 0x00, 0x02, 0x00,                                // reserved, all events
                          0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x41, 0x07, 0x00,  // key press
                          0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00,        // load
                          0x00, 0x00, 0x00, 0x00};

PlaceObject2Record Placed(uint16_t flags, uint16_t depth, uint16_t id)
{
    PlaceObject2Record place;
    place.flags = flags;
    place.depth = depth;
    place.characterId = id;
    return place;
}

// The record holds its clip actions twice, parsed and as raw bytes, next to the flag that
// announces them. Setting the three together keeps them in step; block must encode the same
// allEvents and records, with its header.
PlaceObject2Record WithClipActions(PlaceObject2Record place, uint32_t allEvents,
                                   std::vector<ClipActionRecord> records, const ByteVector& block)
{
    place.flags |= kPlaceHasClipActions;
    place.clipActions = {allEvents, std::move(records)};
    place.clipActionBytes = block;
    return place;
}

TEST(PlacementRecords, PlaceObject2_RoundTrips)
{
    // 0x7E sets the bits for character, matrix, colour transform, ratio, name and clip depth,
    // leaving out move (0x01) and clip actions (0x80).
    PlaceObject2Record every = Placed(0x7E, 1, 5);
    every.matrix = Translation(10, -10);
    // The members run in multiplier and addend pairs with alpha first, so this adds 1 to red, 2 to
    // green, 3 to blue and -1 to alpha, with the multipliers at their neutral 256.
    every.colorTransform = {256, -1, 256, 1, 256, 2, 256, 3};
    every.ratio = 0x1234;
    every.name = "ball";
    every.clipDepth = 9;
    PlaceObject2Record move = Placed(kPlaceMove | kPlaceHasRatio, 3, 0);
    move.ratio = 7;
    const ByteVector placeHead = {0x82, 0x01, 0x00, 0x02, 0x00};

    test::ExpectRoundTrips<PlaceObject2Record>(
        {
            {"move with a ratio", 6, move, {0x11, 0x03, 0x00, 0x07, 0x00}},
            // Matrix 0 0 | 00101 01010 10110; colour transform 1 0 0011 | 1 2 3 -1.
            {"every field", 6, every,
             {0x7E, 0x01, 0x00, 0x05, 0x00, 0x0A, 0xAB, 0x00, 0x8C, 0xA7, 0xC0, 0x34, 0x12, 'b', 'a', 'l', 'l', 0x00,
              0x09, 0x00}},
            {"16-bit clip events", 5,
             WithClipActions(Placed(kPlaceHasCharacter, 1, 2), 0x21, {{0x01, {}, kStopPlay}, {0x20, {}, kStop}},
                             kNarrowBlock),
             Joined(placeHead, kNarrowBlock)},
            {"32-bit clip events, a key press with its key", 6,
             WithClipActions(Placed(kPlaceHasCharacter, 1, 2), 0x20001,
                             {{kvx::kClipEventKeyPress, 0x41, kStop}, {0x01, {}, kPlay}}, kWideBlock),
             Joined(placeHead, kWideBlock)},
        },
        [](kvx::RecordReader& in, uint8_t version) { return kvx::ReadPlaceObject2(in, 2, version); },
        [](FBitStream& out, const PlaceObject2Record& place, uint8_t version) {
            kvx::WritePlaceObject2(out, place, version);
        });
}

// PlaceObject has no flags, so the bytes left after the matrix decide whether a colour transform
// is read. In the second body the matrix is 02 00, a translation of 0 in one bit each, and the
// transform starts at 0x68.
TEST(PlacementRecords, PlaceObject_HasAColorTransformWhenBytesAreLeft)
{
    // Green stays at 256, the value its field holds. -512 is the lowest number that 10 signed bits
    // can hold, so a lost sign shows up here.
    SWFCxform multiply;
    multiply.redMul = 128;
    multiply.blueMul = -512;
    test::ExpectReads<kvx::PlaceObjectRecord>(
        {
            {"matrix only", 1, {0x05, 0x00, 0x02, 0x00, 0x0A, 0xAB, 0x00}, {5, 2, Translation(10, -10), {}}},
            // 0 1 1010 | 128 256 -512 in 10 bits.
            {"with a colour transform", 1,
             {0x05, 0x00, 0x02, 0x00, 0x02, 0x00, 0x68, 0x80, 0x40, 0x20, 0x00},
             {5, 2, {}, multiply}},
            {"cut in its depth", 1, {0x05, 0x00, 0x02}, {5, 2, {}, {}}},
        },
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadPlaceObject(in); });
}

TEST(PlacementRecords, PlaceObject3_StepsOverCacheVisibleAndBackgroundBeforeItsClipActions)
{
    const ByteVector block = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                         0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00};
    const ByteVector end = {0x00};
    const uint16_t flags = kPlaceHasClassName | kPlaceHasCharacter | kPlaceHasFilterList | kPlaceHasBlendMode |
                           kPlaceHasCacheAsBitmap | kPlaceHasVisible | kPlaceHasBackgroundColor;
    // Fields in stored order: two flag bytes, depth 1, class name, character 5, filter list, blend
    // mode 3, cache 1, visible 1, background colour. If one is stepped over wrongly, the clip
    // actions start at the wrong byte.
    const ByteVector head = {0x82, 0x6F, 0x01, 0x00, 'a', '.', 'B', 0x00, 0x05, 0x00,
                        0x01, kFilterBlur, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x08,  // one blur
                        0x03, 0x01, 0x01, 0x11, 0x22, 0x33, 0x44};
    PlaceObject2Record expected =
        WithClipActions(Placed(flags, 1, 5), 0x01, {{0x01, {}, end}}, block);
    expected.className = "a.B";
    auto blur = std::make_unique<CSWFFilterBlur>();
    blur->blurX = blur->blurY = 0x20000;
    blur->flags = 0x08;
    expected.filters.filters.push_back(std::move(blur));
    expected.blendMode = 3;
    expected.bitmapCache = 1;
    expected.visible = 1;
    expected.backgroundColor = 0x44112233;
    test::ExpectReads<PlaceObject2Record>({{"every PlaceObject3 field", 8, Joined(head, block), expected}},
                                          [](kvx::RecordReader& in, uint8_t version) {
                                              return kvx::ReadPlaceObject2(in, 3, version);
                                          });
}

// A zero event field or the end of the body ends the list, and a record whose size runs past the
// body is dropped while those before it stay. A key press counts its key in its size: 3 in
// kWideBlock is the key and two action bytes.
TEST(PlacementRecords, ClipActions_EndAtTheMarker_TheRecordEnd_OrActionsRunningPastIt)
{
    const ByteVector empty = {};
    test::ExpectReads<kvx::ClipActions>(
        {
            {"end marker", 6, kWideBlock, {0x20001, {{kvx::kClipEventKeyPress, 0x41, kStop}, {0x01, {}, kPlay}}}},
            {"no end marker", 5, ByteVector(kNarrowBlock.begin(), kNarrowBlock.end() - 2),
             {0x21, {{0x01, {}, kStopPlay}, {0x20, {}, kStop}}}},
            // The second record claims 255 bytes where one is left.
            {"actions past the end", 6,
             {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00,
              0x04, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x06},
             {0x05, {{0x01, {}, kPlay}}}},
            {"a key press without bytes has no key", 6,
             {0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
              0x00, 0x00, 0x00, 0x00},
             {0x20000, {{kvx::kClipEventKeyPress, {}, empty}}}},
            {"events cut short", 6, {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00}, {0x01, {}}},
        },
        [](kvx::RecordReader& in, uint8_t version) {
            // Kept in a local so that the position is checked after the read; the reader must
            // reach the end even where a bad size stops the list.
            const kvx::ClipActions actions = kvx::ReadClipActions(in, version);
            EXPECT_TRUE(in.AtEnd()) << "the reader stands at the end";
            return actions;
        });
}

} // namespace

} // namespace kvx
