/*
 * Checks the WAV header fields derived from a movie's sound type, sample size and rate code, and
 * the files built from them. A CSoundFormatChunk works out the fields and gives its bytes through
 * Bytes(); BuildWav places those between the RIFF header and the data chunk. The expected sizes
 * are fixed numbers, so a change in layout shows at once.
 */
#include "swf/codec/sound_format_chunk.h"
#include "support/little_endian.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>

namespace kvx {

namespace {

using test::ByteVector;


TEST(SoundFormatChunk, FieldsFollowTheMovieSoundFields)
{
    struct Case {
        int type;
        bool is16Bit;
        int rate;
        uint16_t channels;
        uint32_t sampleRate;
        uint16_t blockAlign;
        uint32_t byteRate;
    };
    // Type 1 means two channels, and each rate code doubles the one before, from 5512 up to 44100.
    // In the first case a block is 2 channels x 2 bytes = 4, and 44100 x 4 = 176400 bytes a
    // second.
    const Case cases[] = {
        {1, true, 3, 2, 44100, 4, 176400}, {0, false, 0, 1, 5512, 1, 5512},
        {0, true, 1, 1, 11025, 2, 22050},  {1, false, 2, 2, 22050, 2, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " 16-bit " << c.is16Bit << " rate " << c.rate);
        const CSoundFormatChunk chunk(c.type, c.is16Bit, c.rate);
        EXPECT_EQ(chunk.channels, c.channels);
        EXPECT_EQ(chunk.sampleRate, c.sampleRate);
        EXPECT_EQ(chunk.blockAlign, c.blockAlign);
        EXPECT_EQ(chunk.byteRate, c.byteRate);
        EXPECT_EQ(chunk.bitsPerSample, c.is16Bit ? 16 : 8);
    }
}

TEST(SoundFormatChunk, StoredAsThePcmFormatChunk)
{
    const auto bytes = CSoundFormatChunk(1, true, 3).Bytes();
    // Numbers are little-endian: 44100 is 0xAC44, stored 44 AC, and 176400 is 0x2B110, stored 10
    // B1 02.
    const ByteVector expected = {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0,  // id, size, PCM, channels
                            0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0};
    EXPECT_EQ(ByteVector(bytes.begin(), bytes.end()), expected);
}

TEST(BuildWav, HeadersPrecedeThePcmBytes)
{
    const CSoundFormatChunk chunk(0, true, 2);
    ByteVector pcm(1000);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 7);
    ByteVector wav;
    ASSERT_TRUE(BuildWav(chunk, wav, pcm));
    // 12 bytes of RIFF header, 24 of format chunk and 8 of data header make 44 before the PCM. The
    // RIFF size leaves out its own first 8 bytes, hence 1036.
    ASSERT_EQ(wav.size(), 1044u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(test::LeU32(wav, 4), 1036u);
    EXPECT_EQ(std::memcmp(&wav[8], "WAVE", 4), 0);
    const auto format = chunk.Bytes();
    EXPECT_EQ(ByteVector(wav.begin() + 12, wav.begin() + 36), ByteVector(format.begin(), format.end()));
    EXPECT_EQ(std::memcmp(&wav[36], "data", 4), 0);
    EXPECT_EQ(test::LeU32(wav, 40), 1000u);
    EXPECT_EQ(ByteVector(wav.begin() + 44, wav.end()), pcm);

    // wav still holds the earlier file, so 44 bytes also shows that it is replaced, not appended
    // to.
    ASSERT_TRUE(BuildWav(chunk, wav, {}));
    EXPECT_EQ(wav.size(), 44u);
    EXPECT_EQ(test::LeU32(wav, 4), 36u);
}

// PCM whose length does not fit the 32-bit size fields is refused before
// anything is read or allocated (the bytes are reserved address space only).
TEST(BuildWav, PcmTooLongForTheSizeFieldsFails)
{
    // The shortest length that fails: the RIFF size is length + 36, here exactly 2^32, one more
    // than the field holds.
    const size_t length = size_t{UINT32_MAX} - 35;
    // With PROT_NONE a read of even one byte would crash the test.
    void* reserved = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(reserved, MAP_FAILED);
    ByteVector wav = {1};
    EXPECT_FALSE(BuildWav(CSoundFormatChunk(1, true, 3), wav, {static_cast<const uint8_t*>(reserved), length}));
    EXPECT_TRUE(wav.empty());
    munmap(reserved, length);
}

} // namespace

} // namespace kvx
