#include "swf/records/video_records.h"

#include "swf/records/record_reader.h"

#include "support/bit_writer.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

TEST(VideoRecordValues, DefineVideoStream_SplitsItsFlags)
{
    const struct {
        const char* name;
        ByteVector bytes;
        kvx::DefineVideoStreamRecord video;
        bool overran;
    } cases[] = {
        // Flags 0000 000 1: smoothing.
        {"Sorenson", {1, 0, 30, 0, 0x40, 0x01, 0xF0, 0x00, 0x01, 2}, {1, 30, 320, 240, 0, true, 2}, false},
        // Flags 1111 010 0: the reserved bits are dropped, deblocking on.
        {"VP6, deblocking", {9, 0, 0, 0, 0x10, 0, 0x08, 0, 0xF4, 4}, {9, 0, 16, 8, 2, false, 4}, false},
        {"cut after the height", {9, 0, 1, 0, 2, 0, 3, 0}, {9, 1, 2, 3, 0, false, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvx::RecordReader in(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(kvx::ReadDefineVideoStream(in) == c.video);
        EXPECT_EQ(in.Overran(), c.overran);
        EXPECT_EQ(in.Position(), c.bytes.size() + (c.overran ? 2 : 0));
    }
}

// The data is the rest of the body; a body too short for the stream id and
// frame number leaves it empty and says so.
TEST(VideoRecordValues, VideoFrame_DataIsTheRestOfTheBody)
{
    const ByteVector data = {0x00, 0x84, 0x00};
    const ByteVector frame = {5, 0, 0x2C, 0x01, 0x00, 0x84, 0x00};
    kvx::RecordReader in(frame.data(), frame.size());
    EXPECT_TRUE(kvx::ReadVideoFrame(in) == (kvx::VideoFrameRecord{5, 300, data}));
    EXPECT_FALSE(in.Overran());

    const ByteVector cut = {5, 0, 0x2C};
    kvx::RecordReader cutIn(cut.data(), cut.size());
    EXPECT_TRUE(kvx::ReadVideoFrame(cutIn) == (kvx::VideoFrameRecord{5, 0x2C, {}}));
    EXPECT_TRUE(cutIn.Overran());
}

// A Sorenson H.263 picture header of the picture type, after the size code
// and the width and height it brings; then a byte of picture data.
ByteVector H263Header(uint32_t sizeCode, uint32_t type)
{
    test::BitWriter bits;
    bits.Put(1, 17).Put(0, 5).Put(7, 8).Put(sizeCode, 3);
    if (sizeCode == 0) bits.Put(160, 8).Put(120, 8);
    if (sizeCode == 1) bits.Put(640, 16).Put(480, 16);
    bits.Put(type, 2).Put(0x5A, 8);
    return bits.Finish();
}

TEST(VideoRecordValues, KeyFrames_AsEachCodecMarksThem)
{
    ByteVector cut = H263Header(1, 0);
    cut.resize(6);  // before the picture type
    const struct {
        const char* what;
        uint8_t codec;
        ByteVector data;
        bool key;
    } cases[] = {
        {"H.263 intra, 8-bit size", 2, H263Header(0, 0), true},
        {"H.263 intra, 16-bit size", 2, H263Header(1, 0), true},
        {"H.263 intra, fixed size", 2, H263Header(3, 0), true},
        {"H.263 inter", 2, H263Header(0, 1), false},
        {"H.263 disposable inter", 2, H263Header(4, 2), false},
        {"H.263 without its start code", 2, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, false},
        {"H.263 cut before its type", 2, cut, false},
        {"VP6 key", 4, {0x3C, 0x36, 2, 3}, true},
        {"VP6 inter", 4, {0xBC, 0x36}, false},
        {"VP6 with alpha, key", 5, {0, 0, 4, 0x3C, 0x36}, true},
        {"VP6 with alpha, inter", 5, {0, 0, 4, 0xBC, 0x36}, false},
        {"VP6 with alpha, no frame", 5, {0, 0, 4}, false},
        {"VP6, no data", 4, {}, false},
        {"screen video does not say", 3, {0x10, 0xA0, 0x10, 0x78}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(kvx::IsVideoKeyFrame(c.codec, c.data), c.key) << c.what;
}

} // namespace

} // namespace kvx
