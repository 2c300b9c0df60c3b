// The ADPCM sounds of the real movies: their data holds every sample their
// record counts, and decodes into a WAV image of the expected size.
#include "swf/codec/adpcm_decoder.h"
#include "swf/records/tag_code.h"
#include "swf/codec/sound_format_chunk.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

#include "support/fixtures.h"
#include "support/media_records.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


TEST(AdpcmCorpus, EveryDefineSoundDecodesWhole)
{
    int sounds = 0;
    for (const auto& movie : test::CorpusMovies()) {
        SCOPED_TRACE(movie.filename().string());
        CMySWFParse parse;
        std::vector<kvx::TagVisit> visits;
        parse.SetTagListener([&](const kvx::TagVisit& visit) {
            if (visit.code == TagCode::DefineSound) visits.push_back(visit);
        });
        if (!parse.ParseFile(movie.string(), false)) continue;
        for (const kvx::TagVisit& visit : visits) {
            const CSWFTag record(0, visit.code, 0, visit.offset, visit.headerLength + visit.bodyLength);
            const auto bytes = parse.GetRecordBytes(record);
            // Seven fixed bytes lead the body: a two-byte id, the flags and a four-byte sample
            // count.
            ASSERT_GE(bytes.size(), visit.headerLength + 7u);
            const auto body = bytes.subspan(visit.headerLength);
            // Format in the top four bits, then two of rate, one of sample size and one of stereo:
            // 0x1B gives format 1, rate 2, stereo.
            const uint8_t flags = body[2];
            if (flags >> 4 != test::kSoundAdpcm) continue;
            // Little-endian, and counted per channel: bytes 10 27 00 00 are 10000 frames.
            const uint32_t samples = body[3] | body[4] << 8 | body[5] << 16 | uint32_t(body[6]) << 24;
            const bool stereo = flags & 1;
            const auto data = body.subspan(7);
            // Not equality, as padding can pass for codes: two mono frames of 4-bit codes take 28
            // bits, yet their 4 bytes count as three frames.
            EXPECT_GE(AdpcmDecoder::FramesInData(data, stereo), samples);

            std::vector<int16_t> pcm(size_t{samples} * (stereo ? 2 : 1));
            AdpcmDecoder decoder;
            decoder.Init(data, stereo);
            // Decode reads zero bits past the end, so its count alone would not reveal short data.
            EXPECT_EQ(decoder.Decode(pcm, samples), samples);
            std::vector<uint8_t> wav;
            ASSERT_TRUE(BuildWav(CSoundFormatChunk(flags & 1, true, flags >> 2 & 3), wav,
                                 {reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * 2}));
            // A 44-byte header, then two bytes per value: 1000 stereo frames give 4044.
            EXPECT_EQ(wav.size(), 44 + pcm.size() * 2);
            ++sounds;
        }
    }
    // Keeps the test from passing when no ADPCM sound was reached at all.
    EXPECT_GT(sounds, 0) << "the corpus has ADPCM sounds";
}

} // namespace

} // namespace kvx
