#include "swf/records/video_records.h"

#include "swf/records/record_reader.h"

#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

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

} // namespace
