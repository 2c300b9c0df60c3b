// The sounds and video streams of the real movies come out as whole files:
// WAV images whose sizes agree, MP3 streams, FLV images whose tags chain.
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"
#include "swf/parse/swf_tag.h"

#include "support/fixtures.h"
#include "support/media_records.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


// Reads four bytes from at without a bounds check, so the caller makes sure of the size first. The
// top byte is widened before its shift, which as an int would reach the sign bit from 0x80 up.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

uint32_t Be(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | b[at + i];
    return value;
}

void ExpectWholeWav(const std::vector<uint8_t>& wav)
{
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // Both sizes leave out what stands before their data: a file of 1044 bytes states 1036 here
    // and 1000 at offset 40.
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(Le32(wav, 40), wav.size() - 44);
}

// Returns the number of tags.
size_t ExpectChainedFlv(const std::vector<uint8_t>& flv)
{
    size_t tags = 0;
    // Past the 9-byte file header and the 4-byte size that precedes the first tag.
    size_t at = 13;
    while (at + 11 <= flv.size()) {
        const uint32_t size = Be(flv, at + 1, 3);
        EXPECT_EQ(flv[at], 9);
        // Leaves at short of the end, so the check after the loop fails instead of the read below
        // running out.
        if (at + 11 + size + 4 > flv.size()) break;
        // The trailing size counts the tag header but not itself: 5 data bytes give 16, and the
        // next tag starts 20 bytes on.
        EXPECT_EQ(Be(flv, at + 11 + size, 4), 11 + size);
        at += 11 + size + 4;
        ++tags;
    }
    EXPECT_EQ(at, flv.size());
    return tags;
}

TEST(MediaCorpus, EverySoundAndVideoStreamComesOutWhole)
{
    int sounds = 0;
    int videos = 0;
    for (const auto& movie : test::CorpusMovies()) {
        SCOPED_TRACE(movie.filename().string());
        CMySWFParse parse;
        if (!parse.ParseFile(movie.string(), false)) continue;  // LZMA, checked elsewhere
        std::vector<uint8_t> bytes;
        for (const CSWFTag* record : parse.GetRoot()->Children()) {
            SCOPED_TRACE(record->FormatLabel(true, false));
            const uint16_t code = record->tagCode;
            if (code == TagCode::DefineSound || code == TagCode::SoundStreamHead || code == TagCode::SoundStreamHead2) {
                const int format = parse.GetSoundFormat(*record);
                const bool decodable = format <= 3;
                EXPECT_EQ(parse.DecodeSoundTag(bytes, *record), decodable);
                if (decodable && format != test::kSoundMp3 && !bytes.empty()) ExpectWholeWav(bytes);
                if (code == TagCode::DefineSound && format == test::kSoundMp3) {
                    // The body holds 7 bytes of id, format and sample count and the 2-byte MP3
                    // seek count before the MP3 data.
                    EXPECT_EQ(bytes.size() + 9, parse.GetRecordBody(*record).size());
                }
                ++sounds;
            } else if (code == TagCode::DefineVideoStream) {
                ASSERT_TRUE(parse.BuildFlvFromVideoStream(bytes, *record));
                const auto frames = std::stoul(record->GetPropertyText("Frame Count"));
                if (frames == 0) continue;
                // The declared count and the record's children can differ, so the lower one bounds
                // the tags.
                EXPECT_LE(ExpectChainedFlv(bytes), std::min<size_t>(frames, record->Children().size()));
                ++videos;
            }
        }
    }
    // Without these two checks an empty corpus would pass, as the loop would test nothing.
    EXPECT_GT(sounds, 0);
    EXPECT_GT(videos, 0);
}

} // namespace

} // namespace kvx
