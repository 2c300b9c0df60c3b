/*
 * Checks the bytes of block, bitmap, sound, control and sprite tags against expected hex dumps,
 * either the whole tag with its record header or the body alone. Character tags without an id of
 * their own draw the next one from the movie writer, so the ids in the dumps follow the order of
 * construction within a test. Lossless pixel data is inflated before it is compared, which leaves
 * the tests independent of how zlib packs it.
 */
#include "swf/write/bitmap_tags.h"
#include "swf/write/block_tag.h"
#include "swf/write/control_tags.h"
#include "swf/write/movie_writer.h"
#include "swf/write/sound_tags.h"
#include "swf/write/sprite_tag.h"

#include "write_test_util.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>
#include <numeric>
#include <zlib.h>

namespace kvx {

using test::ByteVector;
using test::Hex;

namespace {

// The count is clamped, so a tag that comes out too short fails the comparison instead of being
// read past its end.
ByteVector Head(const ByteVector& bytes, size_t count)
{
    return ByteVector(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size())));
}

ByteVector Sequence(size_t count)
{
    ByteVector bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

// The zlib data of a lossless body, inflated.
ByteVector InflateLossless(const ByteVector& body, size_t headerBytes, size_t expected)
{
    // Sixteen spare bytes let a stream that is slightly too long inflate, so the caller's
    // comparison shows the extra bytes; a longer one fails the Z_OK check.
    ByteVector raw(expected + 16);
    uLongf size = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &size, body.data() + headerBytes, body.size() - headerBytes), Z_OK);
    raw.resize(size);
    return raw;
}

TEST(BlockTag, WritesIdWhenAskedThenTheRawBody)
{
    FMovieWriter writer;
    const uint8_t raw[] = {0xAB, 0xCD};
    FDTDefineBlockTag withNewId(writer, 6, std::span<const uint8_t>(raw), true, 0);
    FDTDefineBlockTag withOwnId(writer, 6, ByteVector{0xAB}, true, 300);
    FDTDefineBlockTag noId(writer, 12, std::span<const uint8_t>(raw), false, 0);
    FDTDefineBlockTag empty(writer, 76, ByteVector{}, false, 0);
    EXPECT_EQ(withNewId.GetId(), 1);
    EXPECT_EQ(withOwnId.GetId(), 300);
    EXPECT_EQ(noId.GetId(), 0);
    EXPECT_EQ(Hex(test::TagBytes(withNewId)), "84 01 01 00 AB CD");
    EXPECT_EQ(Hex(test::TagBytes(withOwnId)), "83 01 2C 01 AB");
    EXPECT_EQ(Hex(test::TagBytes(noId)), "02 03 AB CD");
    // An empty body takes the long header here: the length bits are 3F and four zero bytes give
    // the length.
    EXPECT_EQ(Hex(test::TagBytes(empty)), "3F 13 00 00 00 00");
    EXPECT_EQ(writer.NextCharacterId(), 2) << "only the id-less request took one";
}

TEST(BlockTag, BodiesOf62And63BytesTakeShortAndLongHeaders)
{
    FMovieWriter writer;
    FDTDefineBlockTag short62(writer, 12, ByteVector(62), false, 0);
    // The value 63 in the six length bits marks a long header, so 62 is the largest body a short
    // one can describe.
    FDTDefineBlockTag long63(writer, 12, ByteVector(63), false, 0);
    EXPECT_EQ(Hex(Head(test::TagBytes(short62), 2)), "3E 03");
    EXPECT_EQ(Hex(Head(test::TagBytes(long63), 6)), "3F 03 3F 00 00 00");
}

TEST(BitmapTags, JpegBodiesCarryTheMarkersAndAlphaOffset)
{
    FMovieWriter writer;
    const ByteVector jpeg = {0xFF, 0xD8, 0x01, 0xFF, 0xD9};
    FDTDefineBitsJPEG2 borrowed(writer, jpeg, false);
    // After the id comes an empty stream, FF D8 FF D9, then the image, then one more FF D9
    // although the image already ends with one.
    EXPECT_EQ(Hex(test::BodyBytes(borrowed)), "01 00 FF D8 FF D9 FF D8 01 FF D9 FF D9");

    ByteVector copied = jpeg;
    FDTDefineBitsJPEG2 owning(writer, copied, true);
    // Zeroing the source before writing shows that a tag built with true holds its own copy.
    copied.assign(copied.size(), 0);
    EXPECT_EQ(Hex(test::BodyBytes(owning)), "02 00 FF D8 FF D9 FF D8 01 FF D9 FF D9");

    FDTDefineBitsJPEG3 withAlpha(writer, ByteVector(1000, 0x11), ByteVector{0x78, 0x9C});
    const ByteVector body = test::BodyBytes(withAlpha);
    // The offset 0x03EE is 1006: four marker bytes, 1000 of image and the closing two.
    EXPECT_EQ(Hex(Head(body, 10)), "03 00 EE 03 00 00 FF D8 FF D9");
    ASSERT_EQ(body.size(), 2u + 4 + 4 + 1000 + 2 + 2);
    EXPECT_EQ(Hex(ByteVector(body.end() - 4, body.end())), "FF D9 78 9C");
    EXPECT_EQ(test::ReadLittle(body, 2, 4) + 6, body.size() - 2) << "alpha offset counts from after the field";
}

TEST(BitmapTags, LosslessDataIsTableThenPaddedRowsCompressed)
{
    FMovieWriter writer;
    // Colour-mapped, width 5, 16 colours: 48 table bytes and rows of 8 bytes.
    const ByteVector table = Sequence(48), pixels = Sequence(16);
    FDTDefineBitsLosslessBase mapped(writer, 3, 5, 2, table, 16, pixels);
    ASSERT_TRUE(mapped.Error().empty()) << mapped.Error();
    const ByteVector mappedBody = test::BodyBytes(mapped);
    EXPECT_EQ(Hex(Head(mappedBody, 8)), "01 00 03 05 00 02 00 0F") << "colour count - 1";
    ByteVector expected = table;
    expected.insert(expected.end(), pixels.begin(), pixels.end());
    EXPECT_EQ(InflateLossless(mappedBody, 8, expected.size()), expected);

    // 32-bit with alpha, width 5: rows of 20 bytes, always the long header.
    const ByteVector argb = Sequence(40);
    FDTDefineBitsLossless2 full(writer, 5, 5, 2, {}, 0, argb);
    const ByteVector fullTag = test::TagBytes(full);
    EXPECT_EQ(Hex(Head(fullTag, 2)), "3F 09");
    // Six header bytes come first, then seven bytes of fields, one fewer than above because there
    // is no colour count; the data begins at 13.
    EXPECT_EQ(Hex(ByteVector(fullTag.begin() + 6, fullTag.begin() + 13)), "02 00 05 05 00 02 00");
    EXPECT_EQ(InflateLossless(fullTag, 13, argb.size()), argb);

    // 15-bit, width 5: rows of 10 bytes padded to 12.
    FDTDefineBitsLosslessBase rgb15(writer, 4, 5, 1, {}, 0, Sequence(12));
    // Here a short header of two bytes precedes the seven, so the data begins at 9.
    EXPECT_EQ(InflateLossless(test::TagBytes(rgb15), 9, 12), Sequence(12));
}

TEST(BitmapTags, LosslessRefusesWhatItCannotDescribe)
{
    FMovieWriter writer;
    // The messages name ids 1 to 5, so a refused tag still takes an id and the rows depend on
    // their order. The sizes isolate one problem per row: 257 colours come with their full 771
    // table bytes, so the count alone is refused.
    const struct {
        uint8_t format;
        uint32_t colors;
        size_t tableBytes, pixelBytes;
        const char* error;
    } cases[] = {
        {3, 0, 0, 8, "DefineBitsLossless 1: a colour-mapped image needs 1 to 256 colours, not 0"},
        {3, 257, 771, 8, "DefineBitsLossless 2: a colour-mapped image needs 1 to 256 colours, not 257"},
        {3, 2, 5, 8, "DefineBitsLossless 3: the colour table holds 5 bytes, 6 needed"},
        {5, 0, 0, 19, "DefineBitsLossless 4: the pixel rows hold 19 bytes, 20 needed"},
        {6, 0, 0, 20, "DefineBitsLossless 5: unknown pixel format 6"},
    };
    for (const auto& c : cases) {
        FDTDefineBitsLosslessBase tag(writer, c.format, 5, 1, ByteVector(c.tableBytes), c.colors, ByteVector(c.pixelBytes));
        EXPECT_EQ(tag.Error(), c.error);
        FBitStream out;
        tag.Write(out);
        EXPECT_EQ(out.Error(), c.error);
        EXPECT_EQ(out.GetSize(), 0u) << "nothing written";
    }
}

TEST(SoundTags, DefineSoundAndStartSoundFields)
{
    FMovieWriter writer;
    FDTDefineSound sound(writer);
    sound.SetFormat(2, 3, true, true);
    sound.SetSamples(0x1234, ByteVector{0xAA, 0xBB});
    EXPECT_EQ(Hex(test::TagBytes(sound)), "89 03 01 00 2F 34 12 00 00 AA BB");

    FSoundInfo::Params info;
    info.syncBits = 0x2;  // stop
    info.hasLoops = true;
    info.loopCount = 3;
    info.hasEnvelope = true;
    // Flags 2C combine sync 2 shifted to 20, envelope 08 and loops 04. The loop count is written
    // before the envelope, which has a point count of 1, then position 100 and the two levels.
    info.envelope = FSoundEnvelope(100, 0x8000, 0x4000);
    FCTStartSound start(1, info);
    EXPECT_EQ(Hex(test::BodyBytes(start)), "01 00 2C 03 00 01 64 00 00 00 00 80 00 40");

    FSoundInfo::Params points;
    points.hasInPoint = points.hasOutPoint = true;
    points.inPoint = 1;
    points.outPoint = 2;
    FCTStartSound ranged(1, points);
    EXPECT_EQ(Hex(test::BodyBytes(ranged)), "01 00 03 01 00 00 00 02 00 00 00");
}

TEST(ControlTags, RemoveBackgroundAndShowFrame)
{
    FCTRemoveObject2 remove(7);
    FCTSetBackgroundColor background(FColor(1, 2, 3, 4));
    FCTShowFrame frame;
    EXPECT_EQ(Hex(test::TagBytes(remove)), "02 07 07 00");
    EXPECT_EQ(Hex(test::TagBytes(background)), "43 02 01 02 03") << "always RGB";
    EXPECT_EQ(Hex(test::TagBytes(frame)), "40 00");
    EXPECT_TRUE(frame.IsShowFrame());
    EXPECT_FALSE(remove.IsShowFrame());
}

TEST(SpriteTag, CountsFramesAndEndsWithEndTag)
{
    FMovieWriter writer;
    FDTSprite sprite(writer);
    FDTSprite ownId(writer, 42);
    sprite.AddTag(std::make_unique<FCTRemoveObject2>(1));
    sprite.AddTag(std::make_unique<FCTShowFrame>());
    sprite.AddTag(std::make_unique<FCTShowFrame>());
    EXPECT_EQ(sprite.FrameCount(), 2u);
    // The header 0x09CE is code 39 and length 14: two bytes each for the id and the frame count,
    // eight for the three child tags and two for the end tag.
    EXPECT_EQ(Hex(test::TagBytes(sprite)), "CE 09 01 00 02 00 02 07 01 00 40 00 40 00 00 00");
    EXPECT_EQ(ownId.GetId(), 42);
    EXPECT_EQ(writer.NextCharacterId(), 2);
}

} // namespace

} // namespace kvx
