/*
 * Checks how video files are recognised and how codec, sound format and duration are read from FLV
 * data. Most inputs are put together byte by byte with a small builder, written to a scratch
 * folder and read back, which allows wrong sizes and cut ends to be placed exactly. The duration
 * has two sources: the size field at the end of the file, which leads to the last tag, and a walk
 * from the first tag when that size is unusable. The last test compares the reader with streams
 * exported from real movies.
 */
#include "appcore/video_file.h"
#include "support/explorer_files.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


TEST(ProbeVideoFileType, TellsFlvAndMp4ByTheirFirstBytes)
{
    test::ScratchDir dir;
    // Contents decide, not the extension: moov.txt is still MP4. FLV needs version 1 and a header
    // size of 9, so version 2 and size 13 give None. The explicit lengths keep the zero bytes,
    // where a plain C string would stop. The ftyp literal is split because the hex escape \x18
    // would otherwise swallow the "f".
    const struct {
        const char* name;
        std::string head;
        VideoFileKind kind;
    } cases[] = {
        {"good.flv", test::kFlvHeader, VideoFileKind::Flv},
        {"version2.flv", std::string("FLV\x02\x05\x00\x00\x00\x09", 9), VideoFileKind::None},
        {"header13.flv", std::string("FLV\x01\x05\x00\x00\x00\x0D\x00\x00\x00\x00", 13), VideoFileKind::None},
        {"short.flv", "FLV", VideoFileKind::None},
        {"ten-bytes.flv", std::string("FLV\x01\x05\x00\x00\x00\x00\x00", 10), VideoFileKind::None},
        {"movie.f4v", std::string("\x00\x00\x00\x18" "ftypf4v ", 12), VideoFileKind::Mp4},
        {"moov.f4v", std::string("\x00\x00\x00\x08moov", 8), VideoFileKind::Mp4},
        {"moov.txt", std::string("\x00\x00\x00\x08moov", 8), VideoFileKind::Mp4},
        {"empty.flv", "", VideoFileKind::None},
    };
    for (const auto& c : cases) {
        test::WriteSizedFile(dir / c.name, c.head.size(), c.head);
        EXPECT_EQ(kvx::ProbeVideoFileType((dir / c.name).string()), c.kind) << c.name;
    }
    // A path that can't be read is told apart from a readable file of no known kind; the empty
    // file above gives None.
    EXPECT_EQ(kvx::ProbeVideoFileType((dir / "missing.flv").string()), VideoFileKind::ReadError);
    EXPECT_EQ(kvx::ProbeVideoFileType(dir.path().string()), VideoFileKind::ReadError);
}

TEST(IsVideoFileName, OnlyFlvAndF4vInAnyCase)
{
    for (const char* name : {"a.flv", "A.FLV", "x.F4v", ".flv"}) EXPECT_TRUE(kvx::IsVideoFileName(name)) << name;
    // Only the last extension counts, and mp4 is not among the accepted names although the probe
    // knows its contents.
    for (const char* name : {"a.mp4", "flv", "a.flv.txt", ""}) EXPECT_FALSE(kvx::IsVideoFileName(name)) << name;
}

// An FLV of version 1 with a 9-byte header; each tag is followed by its size.
class FlvBytes {
public:
    // Nine header bytes, with 5 for audio and video present and 9 as the header's own size, then
    // the zero size that stands before the first tag. The first tag therefore starts at byte 13.
    FlvBytes() : bytes_{'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0} {}
    FlvBytes& Tag(uint8_t type, uint32_t time, std::vector<uint8_t> data)
    {
        // The tag head is 11 bytes with big-endian fields: type, 24-bit data size, 24-bit time,
        // then the time's extra high byte and the stream id, left at zero. Times above 0xFFFFFF
        // would lose their high bits here. Two data bytes give a following size of 13.
        const std::vector<uint8_t> head = {type, uint8_t(data.size() >> 16), uint8_t(data.size() >> 8),
                                           uint8_t(data.size()), uint8_t(time >> 16), uint8_t(time >> 8),
                                           uint8_t(time), 0, 0, 0, 0};
        bytes_.insert(bytes_.end(), head.begin(), head.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return Size(uint32_t(head.size() + data.size()));
    }
    // Tag uses this for the size after its data; tests also call it directly to end a file with a
    // wrong size.
    FlvBytes& Size(uint32_t size)
    {
        for (int shift : {24, 16, 8, 0}) bytes_.push_back(uint8_t(size >> shift));
        return *this;
    }
    FlvBytes& Raw(std::vector<uint8_t> bytes)
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Each call overwrites the same video.flv in dir, and the next test opens that file again by name.
// The info is returned even if reading failed, so callers that care pass ok.
kvx::FlvMediaInfo ReadFlvFile(const test::ScratchDir& dir, const std::vector<uint8_t>& bytes, bool* ok = nullptr)
{
    const auto path = dir / "video.flv";
    test::WriteFile(path, bytes);
    kvx::FlvMediaInfo info;
    const bool read = kvx::ReadFlvMediaInfo(path.string(), info);
    if (ok) *ok = read;
    return info;
}

TEST(ReadFlvMediaInfo, ReadsTheHeaderAndTheFirstVideoAndAudioTags)
{
    test::ScratchDir dir;
    // VP6 video; MP3, 44 kHz, 16 bits, stereo.
    const FlvBytes flv = FlvBytes().Tag(18, 0, {2, 0}).Tag(9, 0, {0x14, 0}).Tag(8, 40, {0x2F}).Tag(9, 80, {0x22, 0});
    bool ok = false;
    const kvx::FlvMediaInfo info = ReadFlvFile(dir, flv.Bytes(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::string(info.signature, 3), "FLV");
    EXPECT_EQ(info.version, 1);
    EXPECT_EQ(info.fileLength, flv.Bytes().size());
    EXPECT_TRUE(info.hasVideo);
    EXPECT_EQ(info.videoCodecId, 4);
    EXPECT_TRUE(info.hasAudio);
    EXPECT_EQ(info.soundFormat, 2);
    EXPECT_EQ(info.soundType, 1);
    EXPECT_EQ(info.soundRateIndex, 3);
    EXPECT_EQ(info.sampleSize, 16);
    EXPECT_EQ(info.duration, 80);

    kvx::FlvMediaInfo mp4;
    ASSERT_TRUE(kvx::GetVideoFileLength((dir / "video.flv").string(), mp4));
    EXPECT_EQ(mp4.fileLength, flv.Bytes().size());
    EXPECT_FALSE(mp4.hasVideo);
    // GetVideoFileLength fills in the length only, so the version keeps its initial 0 although the
    // file is an FLV.
    EXPECT_EQ(mp4.version, 0);

    // Cleared first, so the ENOENT below must come from this call.
    errno = 0;
    EXPECT_FALSE(kvx::ReadFlvMediaInfo((dir / "missing.flv").string(), mp4));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(kvx::GetVideoFileLength(dir.path().string(), mp4));
}

TEST(ReadFlvMediaInfo, OnlyTheFirstElevenTagsAreSearchedForEachStream)
{
    test::ScratchDir dir;
    // With 10 tags before it the video tag is the eleventh and is found; with 11 it is the twelfth
    // and is missed.
    for (int before : {10, 11}) {
        FlvBytes flv;
        for (int i = 0; i < before; ++i) flv.Tag(i % 2 ? 18 : 8, uint32_t(i), {0x2F});
        flv.Tag(9, 99, {0x12});
        const kvx::FlvMediaInfo info = ReadFlvFile(dir, flv.Bytes());
        EXPECT_EQ(info.hasVideo, before < 11) << before;
        EXPECT_TRUE(info.hasAudio);
        EXPECT_EQ(info.duration, 99) << "the last tag still gives the duration";
    }
    FlvBytes videoOnly;
    // The limit counts tags of both kinds together, so eleven video tags are enough to hide the
    // audio tag after them.
    for (int i = 0; i < 11; ++i) videoOnly.Tag(9, uint32_t(i), {0x12});
    videoOnly.Tag(8, 20, {0x2F});
    const kvx::FlvMediaInfo info = ReadFlvFile(dir, videoOnly.Bytes());
    EXPECT_TRUE(info.hasVideo);
    EXPECT_EQ(info.videoCodecId, 2);
    EXPECT_FALSE(info.hasAudio);
}

TEST(ReadFlvMediaInfo, TheDurationComesFromTheLastTag_OrFromAWalkWhenItsSizeLeadsOutside)
{
    test::ScratchDir dir;
    // A tag of an unknown type ends a walk after the first tag; the last
    // tag's size finds the end all the same, with no walk.
    const FlvBytes broken = FlvBytes().Tag(9, 10, {0x12}).Tag(0x20, 20, {0}).Tag(9, 5000, {0x22});
    EXPECT_EQ(ReadFlvFile(dir, broken.Bytes()).duration, 5000);

    const FlvBytes good = FlvBytes().Tag(9, 10, {0x12}).Tag(9, 30, {0x22});
    // Adds four more bytes after a good 45-byte file, so they become the size that the reader
    // finds at the end. The copy leaves good unchanged for the next case.
    const auto withTail = [&](uint32_t size) { return FlvBytes(good).Size(size).Bytes(); };
    // In the first four cases the size leads before the file, into the header or to less than an
    // 11-byte tag head, so the walk must find 30. The cut tail ends in 0 0 1 2, read as 258 in a
    // 71-byte file, and the walk takes 60 from a tag head whose data is mostly absent. With no tag
    // at all the duration is -1.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int64_t duration;
    } cases[] = {
        {"size before the file's start", withTail(0x00FFFFFF), 30},
        {"size as long as the file", withTail(uint32_t(good.Bytes().size() + 4)), 30},
        {"size into the header", withTail(uint32_t(good.Bytes().size() - 9)), 30},
        {"size of no tag", withTail(7), 30},
        {"tags without data and a cut tail",
         FlvBytes().Tag(9, 10, {}).Tag(8, 20, {}).Tag(9, 40, {}).Raw({9, 0x7F, 0xFF, 0xFF, 0, 0, 60, 0, 0, 0, 0, 1, 2}).Bytes(),
         60},
        {"a header alone", FlvBytes().Bytes(), -1},
        {"a header cut short", {'F', 'L', 'V', 1, 5}, -1},
    };
    for (const auto& c : cases) {
        bool ok = false;
        const kvx::FlvMediaInfo info = ReadFlvFile(dir, c.bytes, &ok);
        EXPECT_TRUE(ok) << c.name << ": no error is reported";
        EXPECT_EQ(info.duration, c.duration) << c.name;
    }

    // Tags without data tell no codec; the walk goes on past them.
    const kvx::FlvMediaInfo empty = ReadFlvFile(dir, FlvBytes().Tag(9, 0, {}).Tag(8, 0, {}).Tag(9, 0, {0x13}).Bytes());
    EXPECT_TRUE(empty.hasVideo);
    EXPECT_EQ(empty.videoCodecId, 3);
    EXPECT_FALSE(empty.hasAudio);

    std::vector<uint8_t> far = good.Bytes();
    // The top byte of the header size, which now points far past the end, so no tag can be
    // reached.
    far[5] = 0x7F;
    const kvx::FlvMediaInfo farInfo = ReadFlvFile(dir, far);
    EXPECT_FALSE(farInfo.hasVideo);
    EXPECT_EQ(farInfo.duration, -1);
}

// The video streams of the real movies, written as FLV files by the export,
// read back with their codec and the time of their last frame.
TEST(ReadFlvMediaInfo, ReadsTheCorpusVideoStreamsAsTheExportWritesThem)
{
    test::ScratchDir dir;
    int videos = 0;
    for (const auto& movie : test::CorpusMovies()) {
        SCOPED_TRACE(movie.filename().string());
        CMySWFParse parse;
        if (!parse.ParseFile(movie.string(), false)) continue;
        for (const CSWFTag* record : parse.GetRoot()->Children()) {
            std::vector<uint8_t> flv;
            // Thirteen bytes are the header and the first zero size, so a result no longer than
            // that holds no frame.
            if (record->tagCode != TagCode::DefineVideoStream || !parse.BuildFlvFromVideoStream(flv, *record) ||
                flv.size() <= 13)
                continue;
            const kvx::FlvMediaInfo info = ReadFlvFile(dir, flv);
            EXPECT_TRUE(info.hasVideo);
            // Skips the 13 leading bytes and the 11-byte tag head to the first data byte, whose
            // low four bits name the codec.
            EXPECT_EQ(info.videoCodecId, flv[13 + 11] & 0x0F);
            const auto be = [&flv](size_t at, int count) {
                int64_t value = 0;
                for (int i = 0; i < count; ++i) value = value << 8 | flv[at + i];
                return value;
            };
            // The last four bytes hold the size of the last tag, so its start is found by going
            // back over them and then over the tag. Its time is the three bytes at offset 4.
            const size_t lastTag = flv.size() - 4 - size_t(be(flv.size() - 4, 4));
            EXPECT_EQ(info.duration, be(lastTag + 4, 3));
            EXPECT_FALSE(info.hasAudio);
            ++videos;
        }
    }
    // Without this the test would pass even if no movie gave a stream to compare.
    EXPECT_GE(videos, 1);
}

} // namespace

} // namespace kvx
