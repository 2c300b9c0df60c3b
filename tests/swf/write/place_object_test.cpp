#include "swf/write/movie_writer.h"
#include "swf/write/place_object.h"
#include "swf/write/sprite_tag.h"

#include "write_test_util.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

using test::ByteVector;
using test::Hex;

namespace {

FCTPlaceObject2 Placement()
{
    return FCTPlaceObject2(false, false, true, false, 1, 2, std::nullopt, std::nullopt, 0, std::nullopt, 0);
}

// The clip actions of a placement body: after flags, depth and id.
std::string ClipActions(FCTPlaceObject2& place, uint8_t version)
{
    const ByteVector body = test::BodyBytes(place, version);
    EXPECT_TRUE(body[0] & 0x80) << "has-clip-actions flag";
    return Hex(ByteVector(body.begin() + 5, body.end()));
}

// A SWF 5 block: load event (stop, play), then a mouse-down event (stop).
const ByteVector kNarrowBlock = {0x00, 0x00, 0x21, 0x00,                   // reserved, all events
                            0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x06, 0x00,  // load
                            0x20, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00,        // mouse down
                            0x00, 0x00};
// A SWF 6 block: a key-press event (key 0x41, stop), then a load event (play).
const ByteVector kWideBlock = {0x00, 0x00, 0x01, 0x00, 0x02, 0x00,                           // reserved, all events
                          0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x41, 0x07, 0x00,  // key press
                          0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00,        // load
                          0x00, 0x00, 0x00, 0x00};

TEST(PlaceObject2, FieldsFollowTheirFlags)
{
    FCTPlaceObject2 full(true, true, true, true, 3, 4, FMatrix(), FCXFormWAlpha(false, false, 0, 0, 0, 0, 0, 0, 0, 0),
                         5, std::string("a"), 6);
    EXPECT_EQ(Hex(test::TagBytes(full)), "8D 06 7F 03 00 04 00 00 04 05 00 61 00 06 00");
    FCTPlaceObject2 move(false, false, false, true, 3, 0, std::nullopt, std::nullopt, 0, std::nullopt, 0);
    EXPECT_EQ(Hex(test::TagBytes(move)), "83 06 01 03 00");
}

TEST(PlaceObject2, RawClipActionsOfFiveBytesAreNotWritten)
{
    const ByteVector raw = {0, 0, 1, 0, 0};
    FCTPlaceObject2 place = Placement();
    place.SetClipActionData(raw, 6);
    EXPECT_EQ(Hex(test::BodyBytes(place, 6)), "02 01 00 02 00");
}

TEST(PlaceObject2, RawBlockKeepsItsRecordsWithoutHeaderAndEndMarker)
{
    const ByteVector raw = {0, 0, 0x01, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 0};
    FCTPlaceObject2 place = Placement();
    place.SetClipActionData(raw, 6);
    EXPECT_EQ(ClipActions(place, 6), "00 00 01 00 00 00 AA BB CC DD 00 00 00 00");
}

TEST(PlaceObject2, AddedRecordsComeFirstAndKeyPressCarriesTheKeyCode)
{
    auto keyPress = std::make_unique<FClipActionRecord>(FClipActionRecord::kKeyPress, 0x41);
    keyPress->AddAction(std::make_unique<FActionGotoFrame2>(1, 0));
    FCTPlaceObject2 place = Placement();
    place.AddClipAction(std::move(keyPress));
    place.SetClipActionData(kWideBlock, 6);
    EXPECT_EQ(ClipActions(place, 6),
              "00 00 01 00 02 00 "
              "00 00 02 00 06 00 00 00 41 9F 01 00 01 00 "                            // added: size 5 + key
              "00 00 02 00 03 00 00 00 41 07 00 01 00 00 00 02 00 00 00 06 00 "       // raw records
              "00 00 00 00");
}

TEST(PlaceObject2, NarrowEventsOfSwf5AreWidenedForLaterMovies)
{
    FCTPlaceObject2 place = Placement();
    place.SetClipActionData(kNarrowBlock, 5);
    EXPECT_EQ(ClipActions(place, 6),
              "00 00 21 00 00 00 "
              "01 00 00 00 03 00 00 00 07 06 00 "
              "20 00 00 00 02 00 00 00 07 00 "
              "00 00 00 00");
    // Into a SWF 5 movie the block keeps its own layout, byte for byte.
    EXPECT_EQ(ClipActions(place, 5), Hex(kNarrowBlock));
}

TEST(PlaceObject2, WideEventsAreNarrowedForSwf5Movies)
{
    auto added = std::make_unique<FClipActionRecord>(0x40001, 0);  // construct and load
    FCTPlaceObject2 place = Placement();
    place.AddClipAction(std::move(added));
    place.AddClipAction(std::make_unique<FClipActionRecord>(0x40000, 0));  // nothing left in 16 bits
    place.SetClipActionData(kWideBlock, 8);
    // The key-press record has no 16-bit event and goes; the load record stays.
    EXPECT_EQ(ClipActions(place, 5),
              "00 00 01 00 "
              "01 00 01 00 00 00 00 "
              "01 00 02 00 00 00 06 00 "
              "00 00");
}

TEST(PlaceObject2, TruncatedRecordsAreDroppedWhenConverting)
{
    ByteVector raw = kNarrowBlock;
    raw.resize(raw.size() - 6);  // the mouse-down actions run past the end
    FCTPlaceObject2 place = Placement();
    place.SetClipActionData(raw, 5);
    EXPECT_EQ(ClipActions(place, 7), "00 00 21 00 00 00 01 00 00 00 03 00 00 00 07 06 00 00 00 00 00");
}

TEST(PlaceObject2, PlacementsInsideSpritesUseTheMovieLayout)
{
    FMovieWriter writer;
    FDTSprite sprite(writer);
    auto place = std::make_unique<FCTPlaceObject2>(false, false, true, false, 1, 2, std::nullopt, std::nullopt, 0,
                                                   std::nullopt, 0);
    place->SetClipActionData(kNarrowBlock, 5);
    sprite.AddTag(std::move(place));
    const ByteVector body = test::BodyBytes(sprite, 6);
    // id, frame count, PlaceObject2 header, flags, depth, id, then the widened header.
    EXPECT_EQ(Hex(ByteVector(body.begin() + 11, body.begin() + 17)), "00 00 21 00 00 00");
}

} // namespace

} // namespace kvx
