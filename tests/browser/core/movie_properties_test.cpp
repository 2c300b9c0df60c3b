/*
 * Checks the facts and texts that a properties display needs: numbers with separators, names for
 * codec, format and rate codes, and the header facts of SWF and FLV files. The file tests build
 * their input byte by byte, write it to a scratch folder and read it back through MovieFactsOf or
 * ReadVideoFacts. Damaged input is part of the contract: it gives zeros or "Unknown".
 */
#include "browser/core/movie_properties.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(GroupThousands, PutsACommaBeforeEachGroupOfThreeFromTheRight)
{
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0"}, {123, "123"}, {1234, "1,234"}, {123456, "123,456"}, {1234567, "1,234,567"},
        {1048576, "1,048,576"}, {18446744073709551615ull, "18,446,744,073,709,551,615"}};
    // The last case is the largest 64-bit value; its 20 digits leave a leading group of two.
    for (const auto& [value, text] : cases) EXPECT_EQ(kvx::GroupThousands(value), text) << value;
}

// Codes beyond the tables are outside input, not an index.
TEST(CodeNames, NameKnownCodes_AndCallTheOthersUnknown)
{
    EXPECT_STREQ(kvx::VideoCodecName(4), "On2 VP6");
    EXPECT_STREQ(kvx::VideoCodecName(7), "AVC");
    EXPECT_STREQ(kvx::AudioFormatName(2), "MP3");
    EXPECT_STREQ(kvx::AudioFormatName(12), "Device-specific sound");
    for (int bad : {-1, 8, 9, 15, 1 << 20}) EXPECT_STREQ(kvx::VideoCodecName(bad), "Unknown") << bad;
    for (int bad : {-1, 13, 15}) EXPECT_STREQ(kvx::AudioFormatName(bad), "Unknown") << bad;
    // Hertz values fall into bands and need no exact match: 48000 still counts as 44-kHz and 0 as
    // the lowest rate. The last value, 2 to the 40th, has 32 zero low bits, so a cut to 32 bits
    // would wrongly name it 5.5-kHz.
    const std::pair<long long, const char*> rates[] = {
        {48000, "44-kHz"}, {44100, "44-kHz"}, {22050, "22-kHz"}, {11025, "11-kHz"}, {8000, "5.5-kHz"},
        {0, "5.5-kHz"}, {-1, "Unknown"}, {1LL << 40, "44-kHz"}};
    for (const auto& [hertz, name] : rates) EXPECT_STREQ(kvx::SampleRateNameOfHz(hertz), name) << hertz;
    EXPECT_STREQ(kvx::SampleRateName(3), "44-kHz");
    EXPECT_STREQ(kvx::SampleRateName(4), "Unknown");
}

TEST(MovieFacts, ACompressedVersion10MovieOfOneMebibyte)
{
    test::SwfFixtureBuilder movie;
    // The rate is 8.8 fixed point: 0x1DF8 is 7672, and 7672 / 256 is 29.97, reported as 29. The
    // width of 6401 / 20 pixels is rounded up to 321.
    movie.Version(10).Stage(0, 6401, 0, 4800).FrameRate(0x1DF8).FrameCount(3);  // 29.97 fps, 320.05 px wide
    movie.Tag(9, test::Bytes().U8(0x11).U8(0x22).U8(0x33)).Tag(41, test::Bytes().Fill(26)).ShowFrame();
    // Fills the movie to exactly one mebibyte: 6 bytes go to the long tag header, two of code and
    // four of length, and 2 to the End tag.
    const uint32_t padding = 1048576 - movie.MovieSize() - 6 - 2;
    movie.Tag(87, test::Bytes().Fill(padding), true).End();
    ASSERT_EQ(movie.MovieSize(), 1048576u);
    test::ScratchDir dir;
    const std::string path = (dir / "big.swf").string();
    test::WriteFile(path, movie.Cws());

    CSWFParse parser;
    ASSERT_TRUE(parser.ParseFile(path, false));
    const kvx::MovieFacts facts = kvx::MovieFactsOf(parser, path);
    EXPECT_TRUE(facts.compressed);
    EXPECT_EQ(kvx::VersionText(facts.version), "10.0");
    // The file on disk is compressed and smaller; the length reported is that of the uncompressed
    // movie.
    EXPECT_EQ(kvx::GroupThousands(facts.fileLength), "1,048,576");
    EXPECT_EQ(facts.frameRate, 29);
    EXPECT_EQ(facts.width, 321);
    EXPECT_EQ(facts.height, 240);
    EXPECT_EQ(facts.frameCount, 3);
    EXPECT_EQ(facts.background, 0x112233u);
    EXPECT_TRUE(facts.flex);
}

// Builds an 11-byte tag header, the data and the big-endian size of both: two data bytes give 13.
// Only the low byte of the three-byte data size is filled, so the data must stay below 256 bytes.
std::vector<uint8_t> FlvTag(uint8_t type, std::vector<uint8_t> data)
{
    std::vector<uint8_t> tag = {type, 0, 0, uint8_t(data.size()), 0, 0, 0, 0, 0, 0, 0};
    tag.insert(tag.end(), data.begin(), data.end());
    const uint32_t size = uint32_t(tag.size());
    for (int shift : {24, 16, 8, 0}) tag.push_back(uint8_t(size >> shift));
    return tag;
}

TEST(VideoFacts, AnFlvGivesItsFirstAudioAndVideoTags_AndCutOrForeignFilesGiveZeros)
{
    // Nine header bytes, whose last four state that same offset of 9, then the zero size that
    // precedes the first tag.
    std::vector<uint8_t> flv = {'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0};
    // In 0x14 the low four bits are codec 4. 0x2F splits into format 2, rate index 3, 16 bits and
    // stereo. The second audio tag is all zeros and must not overwrite the first.
    for (const auto& tag : {FlvTag(18, {2, 0, 0}), FlvTag(9, {0x14, 0}), FlvTag(8, {0x2F, 0}), FlvTag(8, {0x00, 0})})
        flv.insert(flv.end(), tag.begin(), tag.end());
    test::ScratchDir dir;
    test::WriteFile(dir / "a.flv", flv);
    const kvx::VideoFacts facts = kvx::ReadVideoFacts((dir / "a.flv").string(), true);
    EXPECT_EQ(facts.fileLength, flv.size());
    EXPECT_EQ(facts.version, 1);
    EXPECT_STREQ(kvx::VideoCodecName(facts.videoCodec), "On2 VP6");
    EXPECT_STREQ(kvx::AudioFormatName(facts.audioFormat), "MP3");
    EXPECT_STREQ(kvx::SampleRateName(facts.sampleRateIndex), "44-kHz");
    EXPECT_TRUE(facts.sixteenBit);
    EXPECT_TRUE(facts.stereo);

    // A header stating a data offset far beyond the file, a tag running
    // past the end, and a file that is no FLV: zeros, no reads outside.
    std::vector<uint8_t> far = flv;
    // The offset's highest byte, making it 0x7F000009.
    far[5] = 0x7F;
    // Keeps the 13 leading bytes and 7 of the first tag; byte 14 then raises that tag's size from
    // 3 to 0xFF0003.
    std::vector<uint8_t> cut(flv.begin(), flv.begin() + 20);
    cut[14] = 0xFF;
    for (const auto& bytes : {far, cut, std::vector<uint8_t>{'M', 'Z'}}) {
        test::WriteFile(dir / "bad.flv", bytes);
        const kvx::VideoFacts bad = kvx::ReadVideoFacts((dir / "bad.flv").string(), true);
        EXPECT_EQ(bad.videoCodec, 0);
        EXPECT_EQ(bad.audioFormat, 0);
        EXPECT_EQ(bad.fileLength, bytes.size());
    }
    // With the flag false the tags are not looked at, even though this file is an FLV: just its
    // length is given.
    const kvx::VideoFacts mp4 = kvx::ReadVideoFacts((dir / "a.flv").string(), false);
    EXPECT_EQ(mp4.version, 0);
    EXPECT_EQ(mp4.fileLength, flv.size());
    EXPECT_EQ(kvx::ReadVideoFacts((dir / "missing.flv").string(), true).fileLength, 0u);
}

} // namespace

} // namespace kvx
