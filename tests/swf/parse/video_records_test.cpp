/*
 * Builds small SWF movies in memory, parses them, and checks what the parser says about video
 * streams and the FLV images it makes from them. The first two tests look at parsed records:
 * properties, required player version, and which stream or sprite a record hangs under. The FLV
 * tests run a chain: Frames makes the bodies, VideoMovie wraps them in a movie, parses it and
 * builds the FLV, and FlvTags splits that image back into tags while checking its framing. A
 * stream has to be defined before its frames, since every movie here is written in that order.
 */
#include "parsed_movie.h"
#include "swf/records/tag_code.h"
#include "record_views.h"

#include "support/media_records.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;
using test::Bytes;
using test::ParsedMovie;
using test::Properties;
using test::PropertiesOf;
using test::SwfFixtureBuilder;


constexpr uint8_t kSorenson = 2;
constexpr uint8_t kScreenVideo = 3;
constexpr uint8_t kVp6 = 4;
constexpr uint8_t kVp6Alpha = 5;

TEST(VideoRecords, DefineVideoStream_DescribesTheVideo)
{
    struct Case {
        uint8_t codec;
        uint8_t flags;
        const char* codecName;
        const char* smoothing;
        const char* deblocking;
        uint8_t requiredVersion;
    };
    // Bit 0 of the flags is smoothing and the bits above it the deblocking value: 4 gives
    // smoothing off and deblocking 2, "on"; 7 gives smoothing on and deblocking 3, which has no
    // name. Codecs 0 and 1 keep the movie's version 6, while 9, above the known codecs, asks for 8
    // like the VP6 pair.
    const Case cases[] = {
        {0, 0, "unknown", "smoothing off(faster)", "Use video packet value", 6},
        {1, 1, "unknown", "smoothing on(higher quality)", "Use video packet value", 6},
        {kSorenson, 2, "Sorenson H.263", "smoothing off(faster)", "off", 6},
        {kScreenVideo, 4, "Screen video", "smoothing off(faster)", "on", 7},
        {kVp6, 7, "On2 Truemotion VP6", "smoothing on(higher quality)", "unknown", 8},
        {kVp6Alpha, 0, "On2 Truemotion VP6 with alpha", "smoothing off(faster)", "Use video packet value", 8},
        {9, 0, "unknown", "smoothing off(faster)", "Use video packet value", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.codec));
        SwfFixtureBuilder movie;
        movie.Version(6).Tag(TagCode::DefineVideoStream, test::VideoStreamBody(4, 30, 320, 240, c.flags, c.codec));
        const ParsedMovie parsed(movie.ShowFrame().End().Fws());
        ASSERT_TRUE(parsed.ok);
        const CSWFTag* video = parsed.Record(TagCode::DefineVideoStream);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->characterId, 4);
        // The body takes pixels and the record holds twips, 20 to a pixel: 320 becomes 6400 and
        // 240 becomes 4800. The order is both x edges, then both y edges.
        EXPECT_EQ(video->bounds, (kvx::TwipsRect{0, 6400, 0, 4800}));
        EXPECT_EQ(PropertiesOf(*video), (Properties{{"Frame Count", "30"},
                                                    {"Codec", c.codecName},
                                                    {"Smoothing", c.smoothing},
                                                    {"Deblocking", c.deblocking}}));
        EXPECT_EQ(parsed.parse.GetRequiredVersion(), c.requiredVersion);
    }
}

// Frames join the stream their StreamID names, in file order, also when the
// stream is defined inside a sprite; frames of no stream stay under the root.
TEST(VideoRecords, VideoFrames_JoinTheirStream_AStreamInASpriteBelongsToIt)
{
    // The stream sits in the sprite's own timeline, while its frames follow in the main one, so a
    // frame has to find its stream across timelines.
    SwfFixtureBuilder inner;
    inner.Tag(TagCode::DefineVideoStream, test::VideoStreamBody(5, 2, 16, 16, 0, kSorenson)).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(9, 1, inner.Records()));
    movie.Tag(TagCode::VideoFrame, test::VideoFrameBody(5, 0, {1})).Tag(TagCode::VideoFrame, test::VideoFrameBody(6, 0, {2}));
    movie.ShowFrame().Tag(TagCode::VideoFrame, test::VideoFrameBody(5, 1, {3})).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    const CSWFTag* video = parsed.Record(TagCode::DefineVideoStream);
    const CSWFTag* sprite = parsed.Record(TagCode::DefineSprite);
    ASSERT_TRUE(video && sprite);
    // Children() holds non-const pointers, hence the cast; the comparison is by address, so it
    // must be the very same record.
    EXPECT_EQ(sprite->Children(), (std::vector<CSWFTag*>{const_cast<CSWFTag*>(video)}));
    EXPECT_EQ(sprite->referencedIds, (std::set<uint16_t>{5}));
    // The stream lists the sprite by its character id, 9, so the link can be followed from either
    // end.
    EXPECT_EQ(video->placingTimelines, (std::set<int32_t>{9}));
    ASSERT_EQ(video->Children().size(), 2u);
    EXPECT_EQ(video->Children()[0], parsed.Record(TagCode::VideoFrame, 0));
    // Index 2 counts the frames in file order, with the stray one at 1; the stream's own list
    // skips it and puts this frame second.
    EXPECT_EQ(video->Children()[1], parsed.Record(TagCode::VideoFrame, 2));
    EXPECT_EQ(video->Children()[1]->sequence, 1);
    const CSWFTag* stray = parsed.Record(TagCode::VideoFrame, 1);
    ASSERT_NE(stray, nullptr);
    // A frame of no stream still keeps the StreamID it was written with.
    EXPECT_EQ(stray->characterId, 6);
}

// One video tag of an FLV image.
struct FlvTag {
    uint8_t type;
    uint32_t timestamp;  // the extended byte included
    uint32_t streamId;
    ByteVector data;
    uint32_t sizeAfter;  // the tag size that follows it
};

// FLV stores its integers high byte first, unlike the little-endian words of SWF, so {0x00, 0x01,
// 0x00} is 256. The at() calls throw on a read past the end, so a cut image fails the test instead
// of yielding a number.
uint32_t BigEndian(const ByteVector& b, size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | b.at(at + i);
    return value;
}

// The tags of an FLV image, checking the file header on the way.
std::vector<FlvTag> FlvTags(const ByteVector& flv)
{
    // Nine header bytes, whose flags value 1 announces video alone, then the four-byte zero size
    // that stands before the first tag. The image must hold at least these 13 bytes. The check is
    // an EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(ByteVector(flv.begin(), flv.begin() + 13), (ByteVector{'F', 'L', 'V', 1, 1, 0, 0, 0, 9, 0, 0, 0, 0}));
    std::vector<FlvTag> tags;
    size_t at = 13;
    while (at < flv.size()) {
        const uint32_t size = BigEndian(flv, at + 1, 3);
        // The low 24 bits come first and the top eight follow in a byte of their own, so the
        // fourth byte is shifted above the other three.
        const uint32_t timestamp = BigEndian(flv, at + 4, 3) | uint32_t(flv.at(at + 7)) << 24;
        const ByteVector data(flv.begin() + at + 11, flv.begin() + at + 11 + size);
        tags.push_back({flv[at], timestamp, BigEndian(flv, at + 8, 3), data, BigEndian(flv, at + 11 + size, 4)});
        EXPECT_EQ(tags.back().sizeAfter, 11 + size);
        // A tag is 11 header bytes, its data and a four-byte trailing size; the trailing size
        // counts the first two parts but not itself.
        at += 11 + size + 4;
    }
    EXPECT_EQ(at, flv.size());
    return tags;
}

// A movie of one video stream and a frame for each body.
struct VideoMovie {
    // The frame rate is 8.8 fixed point, so 12 << 8 is 12 frames a second. The stream id is 1,
    // which the bodies must name to join it. The build result is kept in built rather than checked
    // here, leaving each test to decide what it expects.
    VideoMovie(uint8_t codec, uint16_t declaredFrames, const std::vector<ByteVector>& bodies,
               uint16_t frameRate = 12 << 8, uint16_t width = 160, uint16_t height = 120)
    {
        SwfFixtureBuilder builder;
        builder.FrameRate(frameRate).Tag(TagCode::DefineVideoStream,
                                         test::VideoStreamBody(1, declaredFrames, width, height, 0, codec));
        for (size_t i = 0; i < bodies.size(); ++i) builder.Tag(TagCode::VideoFrame, bodies[i]).ShowFrame();
        movie = std::make_unique<ParsedMovie>(builder.End().Fws());
        EXPECT_TRUE(movie->ok);
        built = movie->parse.BuildFlvFromVideoStream(flv, *movie->Record(TagCode::DefineVideoStream));
    }

    std::unique_ptr<ParsedMovie> movie;
    bool built = false;
    ByteVector flv;
};

// Frame i carries FrameNum i and data made of the byte i, so a tag that is lost or out of order
// shows in its contents.
std::vector<ByteVector> Frames(size_t count, size_t dataSize)
{
    std::vector<ByteVector> bodies;
    for (size_t i = 0; i < count; ++i)
        bodies.push_back(test::VideoFrameBody(1, uint16_t(i), ByteVector(dataSize, uint8_t(i))));
    return bodies;
}

TEST(VideoFlv, SorensonStream_OneTagPerFrame_TheFirstAKeyFrame)
{
    const VideoMovie video(kSorenson, 30, Frames(30, 6));
    ASSERT_TRUE(video.built);
    const auto tags = FlvTags(video.flv);
    ASSERT_EQ(tags.size(), 30u);
    for (uint32_t i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tags[i].type, 9);
        // Multiplying before dividing keeps the rounding from adding up: frame 12 falls on exactly
        // 1000, where twelve steps of 83 would reach only 996.
        EXPECT_EQ(tags[i].timestamp, i * 1000 / 12);  // 0, 83, 166, ...
        EXPECT_EQ(tags[i].streamId, 0u);
        // One byte for frame type and codec, then the six data bytes; the StreamID and FrameNum do
        // not go into the tag.
        ByteVector expected(7, uint8_t(i));
        expected[0] = i == 0 ? 0x12 : 0x22;  // key frame, then inter frames
        EXPECT_EQ(tags[i].data, expected);
    }
}

TEST(VideoFlv, OneFrameOfTenBytes_Makes35Bytes)
{
    const VideoMovie video(kSorenson, 1, Frames(1, 6));
    ASSERT_TRUE(video.built);
    // 13 bytes of file header, 11 of tag header, 7 of data (the codec byte and 6 from the frame)
    // and 4 of trailing size.
    EXPECT_EQ(video.flv.size(), 35u);
}

// VP6 tags carry, after the codec byte, the pixels the decoder crops from
// its 16-pixel blocks: width in the high nibble, height in the low.
TEST(VideoFlv, Vp6Streams_CarryTheCropToTheirSize)
{
    struct Case {
        uint8_t codec;
        uint16_t width;
        uint16_t height;
        uint8_t adjustment;
    };
    // 40 is rounded up to 48 and 30 to 32, which crops 8 and 2 and gives 0x82. 321 by 17 lies one
    // pixel past a block edge both ways and crops the largest amount, 15 and 15.
    for (const Case c : {Case{kVp6, 320, 240, 0x00}, Case{kVp6Alpha, 40, 30, 0x82}, Case{kVp6, 321, 17, 0xFF}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const VideoMovie video(c.codec, 2, Frames(2, 3), 12 << 8, c.width, c.height);
        ASSERT_TRUE(video.built);
        const auto tags = FlvTags(video.flv);
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[0].data, (ByteVector{uint8_t(0x10 | c.codec), c.adjustment, 0, 0, 0}));
        EXPECT_EQ(tags[1].data, (ByteVector{uint8_t(0x20 | c.codec), c.adjustment, 1, 1, 1}));
    }
}

TEST(VideoFlv, NoFramesOrDefineVideo_GiveNoBytes_OtherRecordsFail)
{
    // Zero declared frames count as success and leave the output without even a file header,
    // although three frames are present.
    const VideoMovie none(kSorenson, 0, Frames(3, 5));
    EXPECT_TRUE(none.built);
    EXPECT_TRUE(none.flv.empty());

    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineVideo, Bytes().U16(3).Fill(8)).Tag(TagCode::VideoFrame, test::VideoFrameBody(3, 0, {1})).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    // Starting with a byte in the buffer shows that the build clears what the caller passed in.
    ByteVector flv = {1};
    EXPECT_TRUE(parsed.parse.BuildFlvFromVideoStream(flv, *parsed.Record(TagCode::DefineVideo)));
    EXPECT_TRUE(flv.empty());
    EXPECT_FALSE(parsed.parse.BuildFlvFromVideoStream(flv, *parsed.Record(TagCode::VideoFrame)));
}

// The stream's frame count bounds the tags; frames too short for their
// StreamID and FrameNum are left out, and the first tag written is the key
// frame.
TEST(VideoFlv, TagsFollowTheFrameCountAndSkipFramesTooShort)
{
    // The smaller number wins: 2 declared of 3 present gives 2 tags, and 5 declared of 3 present
    // gives 3.
    EXPECT_EQ(FlvTags(VideoMovie(kSorenson, 2, Frames(3, 1)).flv).size(), 2u);
    EXPECT_EQ(FlvTags(VideoMovie(kSorenson, 5, Frames(3, 1)).flv).size(), 3u);

    std::vector<ByteVector> bodies = Frames(3, 2);
    // The StreamID is whole, so the frame still joins stream 1, but only half of the FrameNum is
    // there.
    bodies[0] = {1, 0, 0};
    const VideoMovie video(kSorenson, 3, bodies);
    const auto tags = FlvTags(video.flv);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].data, (ByteVector{0x12, 1, 1}));
    EXPECT_EQ(tags[0].timestamp, 83u) << "timed by its place in the stream";
    EXPECT_EQ(tags[1].data, (ByteVector{0x22, 2, 2}));
}

// A movie without a frame rate is timed at 12 frames a second; at 1/256
// frame a second timestamps pass 24 bits and go on in the extended byte.
TEST(VideoFlv, TimestampsStayFinite_AndUseTheExtendedByte)
{
    // The zero rate must not become a divisor; frame 2 falls on 2 * 1000 / 12 = 166.
    const auto zero = FlvTags(VideoMovie(kSorenson, 3, Frames(3, 1), 0).flv);
    ASSERT_EQ(zero.size(), 3u);
    EXPECT_EQ(zero[2].timestamp, 166u);

    // A raw rate of 1 makes each frame last 256,000 ms. Frame 65, at 16,640,000, still fits in 24
    // bits; frame 66 leaves 118,784 there and puts 1 in the extended byte.
    const auto slow = FlvTags(VideoMovie(kSorenson, 70, Frames(70, 1), 1).flv);
    ASSERT_EQ(slow.size(), 70u);
    EXPECT_EQ(slow[65].timestamp, 65u * 256000);
    EXPECT_EQ(slow[66].timestamp, 66u * 256000);  // 16,896,000 > 2^24 - 1
}

} // namespace

} // namespace kvx
