/*
 * Tests conversion of PCM WAV files to MP3 and the reading of MP3 headers and files, using input
 * built in memory. The conversion tests write a WAV into a scratch folder, convert it, decode the
 * result with mpg123 and correlate it with the source signal, so they judge the sound and not the
 * encoder's exact bytes. The reading tests go the other way: hand-made header words and byte
 * sequences go in, and each reported field is compared with a table row.
 */
#include "model/sound/mp3_file_info.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>
#include <fstream>
#include <random>

namespace kvx {

namespace {

using test::ByteVector;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the code
// under test finds a complete file. An empty vector still creates an empty file, which the "empty"
// case needs.
void WriteBytes(const std::filesystem::path& path, const ByteVector& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A PCM WAV file; formatChunkSize 18 adds the two extra bytes some writers put there.
ByteVector Wav(uint16_t channels, uint32_t rate, uint16_t bits, const ByteVector& samples, uint32_t formatChunkSize = 16,
               uint16_t blockAlign = 0)
{
    // Zero means "derive it": 16-bit stereo gives 2 * 16 / 8 = 4. A caller therefore can't get a
    // zero field through this argument and has to patch the finished bytes.
    if (blockAlign == 0) blockAlign = uint16_t(channels * bits / 8);
    test::Bytes wav;
    // The RIFF size counts what follows the size field itself: 4 for "WAVE", 8 plus the format
    // chunk, 8 plus the samples. With 400 sample bytes and a 16-byte format chunk that is 436, in
    // a file of 444 bytes.
    wav.Raw({'R', 'I', 'F', 'F'}).U32(uint32_t(4 + 8 + formatChunkSize + 8 + samples.size())).Raw({'W', 'A', 'V', 'E'});
    // Format tag 1 is plain PCM. The last field is the byte rate, 44100 * 4 = 176400 for 16-bit
    // stereo, which the first conversion test expects back.
    wav.Raw({'f', 'm', 't', ' '}).U32(formatChunkSize).U16(1).U16(channels).U32(rate).U32(rate * blockAlign);
    wav.U16(blockAlign).U16(bits);
    // These two bytes must be present exactly when the chunk size says 18, or a reader that steps
    // by chunk size would miss the data chunk.
    if (formatChunkSize == 18) wav.U16(0);
    wav.Raw({'d', 'a', 't', 'a'}).U32(uint32_t(samples.size())).Raw(samples);
    return wav;
}

// Left a 440 Hz sine, right a 1 kHz sine at another level: a swap, a shift
// or header bytes read as samples all show.
ByteVector StereoSines(uint32_t rate, size_t frames)
{
    test::Bytes pcm;
    for (size_t i = 0; i < frames; ++i) {
        // The value goes through int16_t first because converting a negative double straight to an
        // unsigned type is undefined; the second cast only keeps the bit pattern.
        pcm.U16(uint16_t(int16_t(12000 * std::sin(2 * M_PI * 440 * double(i) / rate))));
        pcm.U16(uint16_t(int16_t(6000 * std::sin(2 * M_PI * 1000 * double(i) / rate))));
    }
    return pcm;
}

// A file that can't be opened leaves channels at 0 and samples empty, so the tests assert the
// channel count before they look at the samples.
struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples;  // interleaved
};

// An independent decoder's view of the MP3 file (it drops the encoder's
// delay and padding by the encoder's information frame).
Decoded DecodeWithMpg123(const std::string& path)
{
    Decoded out;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return out;
    // ADD_FLAGS adds to the flags already set instead of replacing them, so the decoder's default
    // gapless trimming, on which the length checks rely, stays on.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    int encoding = 0;
    // Asking for the format makes the decoder read up to the first frame. Output other than signed
    // 16-bit is left undecoded, since the loop below reads the block as int16_t.
    if (mpg123_open(handle, path.c_str()) == MPG123_OK && mpg123_getformat(handle, &out.rate, &out.channels, &encoding) == MPG123_OK &&
        encoding == MPG123_ENC_SIGNED_16) {
        std::vector<unsigned char> block(65536);
        size_t got = 0;
        int result = MPG123_OK;
        // A change of format is a notice and not an end, so the loop goes on after it; the end of
        // the stream or an error stops it.
        while (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
            result = mpg123_read(handle, block.data(), block.size(), &got);
            const auto* samples = reinterpret_cast<const int16_t*>(block.data());
            // Samples are appended before the result is tested, because the read that reports the
            // end may still deliver data. The count is in bytes, hence the division by 2.
            out.samples.insert(out.samples.end(), samples, samples + got / 2);
        }
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return out;
}

// Correlation of channel `channel` of `decoded` with the same channel of
// `source` (both interleaved stereo), the decoded one shifted by `lag` frames.
double Correlation(const std::vector<int16_t>& source, const std::vector<int16_t>& decoded, int channel, size_t lag)
{
    double sx = 0, sy = 0, sxy = 0;
    // The lag is in frames of two samples each. If the decoded data is no longer than the lag, the
    // unsigned subtraction would wrap, so the length becomes 0. With 88200 source and 88198
    // decoded samples and no lag, 44099 frames are compared.
    const size_t frames = std::min(source.size(), decoded.size() > 2 * lag ? decoded.size() - 2 * lag : 0) / 2;
    for (size_t i = 0; i < frames; ++i) {
        const double x = source[2 * i + size_t(channel)], y = decoded[2 * (i + lag) + size_t(channel)];
        sx += x * x;
        sy += y * y;
        sxy += x * y;
    }
    // Dividing by both energies makes the score independent of level: a copy at half volume still
    // gives 1. A silent or empty side gives 0 instead of a division by zero.
    return sx > 0 && sy > 0 ? sxy / std::sqrt(sx * sy) : 0;
}

std::vector<int16_t> AsSamples(const ByteVector& pcm)
{
    std::vector<int16_t> samples(pcm.size() / 2);
    // Low byte first: 0x18, 0xFC becomes 0xFC18, which is -1000 as a signed 16-bit value. An odd
    // last byte is dropped by the size calculation above.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(pcm[2 * i] | pcm[2 * i + 1] << 8);
    return samples;
}

// Both correlations use lag 0, so leftover encoder delay would lower the score, and since the
// channels carry different frequencies, a swap would bring it close to 0.
TEST(ConvertWavToMp3, StereoPcm_DecodesToTheSameChannelsFromTheFirstSample)
{
    test::ScratchDir scratch;
    const ByteVector pcm = StereoSines(44100, 44100);
    // The 18-byte format chunk puts the samples at offset 46, not 44.
    for (const uint32_t chunkSize : {16u, 18u}) {
        SCOPED_TRACE(chunkSize);
        const std::string wav = (scratch / ("tone" + std::to_string(chunkSize) + ".wav")).string();
        WriteBytes(wav, Wav(2, 44100, 16, pcm, chunkSize));
        std::string mp3;
        kvx::WavFormatInfo info;
        ASSERT_TRUE(ConvertWavToMp3(wav, mp3, &info));
        EXPECT_EQ(mp3, wav + ".mp3");
        EXPECT_EQ(info.chunkSize, chunkSize);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.sampleRate, 44100u);
        EXPECT_EQ(info.byteRate, 176400u);
        EXPECT_EQ(info.bitsPerSample, 16);

        const Decoded decoded = DecodeWithMpg123(mp3);
        ASSERT_EQ(decoded.channels, 2);
        EXPECT_EQ(decoded.rate, 44100);
        const std::vector<int16_t> source = AsSamples(pcm);
        // Sizes count interleaved samples, so a tolerance of 2 allows one stereo frame of
        // difference from 88200.
        EXPECT_NEAR(double(decoded.samples.size()), double(source.size()), 2.0);
        EXPECT_GT(Correlation(source, decoded.samples, 0, 0), 0.99);
        EXPECT_GT(Correlation(source, decoded.samples, 1, 0), 0.99);
    }
}

TEST(ConvertWavToMp3, EightBitMono_IsEncodedAsItsSignal)
{
    test::ScratchDir scratch;
    test::Bytes pcm;
    // 8-bit WAV samples are unsigned with silence at 128; an amplitude of 100 keeps the values
    // between 28 and 228, inside a byte.
    for (size_t i = 0; i < 44100; ++i) pcm.U8(uint8_t(128 + 100 * std::sin(2 * M_PI * 440 * double(i) / 44100)));
    const std::string wav = (scratch / "eight.wav").string();
    WriteBytes(wav, Wav(1, 44100, 8, pcm));
    std::string mp3;
    ASSERT_TRUE(ConvertWavToMp3(wav, mp3));
    const Decoded decoded = DecodeWithMpg123(mp3);
    ASSERT_EQ(decoded.channels, 1);
    // Correlation steps through pairs, so each mono sample gets a zero partner. The 8-bit source
    // is centred on zero and widened to 16 bits: 228 becomes 25600 and 28 becomes -25600.
    std::vector<int16_t> source, mono;
    // Compared as the left channel of two-channel data.
    for (uint8_t byte : ByteVector(pcm)) source.insert(source.end(), {int16_t((byte - 128) * 256), 0});
    for (int16_t sample : decoded.samples) mono.insert(mono.end(), {sample, 0});
    EXPECT_EQ(decoded.rate, 44100);
    EXPECT_EQ(decoded.samples.size(), 44100u);
    EXPECT_GT(Correlation(source, mono, 0, 0), 0.99);
}

TEST(ConvertWavToMp3, UnusableFiles_AreRefusedWithoutWriting)
{
    test::ScratchDir scratch;
    const ByteVector pcm = StereoSines(44100, 100);
    // Each row breaks one thing in an otherwise plausible file, except the last two, which hold no
    // chunks at all: 100 bytes of text and a bare 12-byte RIFF header.
    const struct {
        const char* name;
        ByteVector bytes;
    } cases[] = {
        {"block-align-0", Wav(2, 44100, 16, pcm, 16, 0xFFFF)},
        {"block-align-zero", [&] {
             // Wav() would replace a zero block align by 4, so the field is cleared afterwards. It
             // sits at offset 32: 12 bytes of RIFF header, 8 of chunk header and 12 of earlier
             // format fields.
             ByteVector wav = Wav(2, 44100, 16, pcm);
             wav[32] = wav[33] = 0;
             return wav;
         }()},
        {"rate-0", Wav(2, 0, 16, pcm)},
        {"24-bit", Wav(2, 44100, 24, pcm)},
        {"no-samples", Wav(2, 44100, 16, {})},
        {"not-riff", ByteVector(100, 'x')},
        {"short", ByteVector{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wav = (scratch / (std::string(c.name) + ".wav")).string();
        WriteBytes(wav, c.bytes);
        // Both strings start empty, so the checks below show that a refusal sets a reason but
        // hands out no output path.
        std::string mp3, error;
        EXPECT_FALSE(ConvertWavToMp3(wav, mp3, nullptr, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(mp3.empty());
        EXPECT_FALSE(std::filesystem::exists(wav + ".mp3"));
    }
    std::string mp3;
    EXPECT_FALSE(ConvertWavToMp3((scratch / "missing.wav").string(), mp3));
}

TEST(DecodeMp3Header, FrameLengthsAndFields)
{
    // Version and layer are the raw header bits: 3 is MPEG-1, 2 is MPEG-2, 0 is MPEG-2.5, and
    // layer 1 is Layer III. In the first row, 0x90 selects 128 kbit/s and 44100 Hz, and 144 *
    // 128000 / 44100 = 417.96 is cut to 417. The MPEG-2 row has half the samples per frame: 72 *
    // 64000 / 22050 gives 208. A rate that can't be looked up is -1, and the length is then 0.
    const struct {
        uint32_t header;
        int bitRate, sampleRate, version, layer, channels, frameLength, paddingCode;
    } cases[] = {
        {0xFFFB9000, 128, 44100, 3, 1, 2, 417, 2},  // MPEG-1 Layer III
        {0xFFFB9200, 128, 44100, 3, 1, 2, 418, 1},  // with padding
        {0xFFFB90C0, 128, 44100, 3, 1, 1, 417, 2},  // mono
        {0xFFF38000, 64, 22050, 2, 1, 2, 208, 2},   // MPEG-2 Layer III
        {0xFFE38400, 64, 12000, 0, 1, 2, 384, 2},   // MPEG-2.5
        {0xFFFB0000, -1, 44100, 3, 1, 2, 0, 2},     // free format: no length
        {0xFFFB9C00, 128, -1, 3, 1, 2, 0, 2},       // reserved rate
        {0xFFEB9000, -1, -1, 1, 1, 2, 0, 2},        // reserved version
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        Mp3FrameInfo info;
        kvx::DecodeMp3Header(c.header, info);
        EXPECT_EQ(info.bitRate, c.bitRate);
        EXPECT_EQ(info.sampleRate, c.sampleRate);
        EXPECT_EQ(info.version, c.version);
        EXPECT_EQ(info.layer, c.layer);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.frameLength, c.frameLength);
        EXPECT_EQ(info.paddingCode, c.paddingCode);
    }
}

// Builds count frames whose content is zero after the four header bytes, written highest byte
// first. The length comes from the caller and must be at least 4; it is not derived from the
// header, so free-format frames, whose header gives no length, can be built too.
ByteVector Frames(uint32_t header, int count, int length)
{
    ByteVector bytes;
    for (int i = 0; i < count; ++i) {
        ByteVector frame(size_t(length), 0);
        frame[0] = uint8_t(header >> 24), frame[1] = uint8_t(header >> 16), frame[2] = uint8_t(header >> 8);
        frame[3] = uint8_t(header);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    return bytes;
}

TEST(ReadMp3Info, Files_GiveTheirTagFrameAndWarning)
{
    test::ScratchDir scratch;
    // ID3v2 tag whose size bytes 00 00 02 01 make 257, holding bytes that
    // look like a frame sync in its last ten; its first frame's size field
    // is 00 00 0F.
    ByteVector tagged{'I', 'D', '3', 3, 0, 0, 0, 0, 2, 1, 'T', 'I', 'T', '2', 0, 0, 0, 0x0F, 0, 0};
    // Ten header bytes plus a body of 257, so the audio starts at offset 267.
    tagged.resize(10 + 257, 0);
    // Offsets 260 to 262 lie between 257 and 267. A search that forgot the ten header bytes would
    // start at 257 and report this fake MPEG-2 header instead of the 128 kbit/s, 44100 Hz frames.
    tagged[260] = 0xFF, tagged[261] = 0xF3, tagged[262] = 0x80;
    const ByteVector frames = Frames(0xFFFB9000, 10, 417);
    tagged.insert(tagged.end(), frames.begin(), frames.end());

    // The fixed seed gives the same noise in each run, and the remainder by 255 stops at 254.
    std::mt19937 random(7);
    ByteVector noise(100);
    for (uint8_t& byte : noise) byte = uint8_t(random() % 255);  // never a sync byte

    // The first header has a valid sync but no usable length, so the reader has to move on to the
    // frame at offset 100 and report that one's values.
    ByteVector freeThenReal = Frames(0xFFFB0000, 1, 100);
    const ByteVector real = Frames(0xFFF38000, 3, 208);
    freeThenReal.insert(freeThenReal.end(), real.begin(), real.end());

    // The expected frame count is worked out from the file size with one frame taken off: the
    // tagged file has 4437 bytes, and (4437 - 257 - 417) / 417 gives 9 although ten frames were
    // written. Rows without a usable frame expect 128, 44000 and one channel, which is what the
    // info then holds.
    const struct {
        const char* name;
        ByteVector bytes;
        const char* warning;
        int tagSize, firstTagFrameSize, bitRate, sampleRate, channels, frameLength;
        uint32_t frameCount;
    } cases[] = {
        {"tagged", tagged, "", 257, 15, 128, 44100, 2, 417, uint32_t((tagged.size() - 257 - 417) / 417)},
        {"random", noise, kvx::kMp3NoFrame, 0, 0, 128, 44000, 1, 0, 0},
        {"free-format-first", freeThenReal, "", 0, 0, 64, 22050, 2, 208, uint32_t((freeThenReal.size() - 208) / 208)},
        {"only-reserved", Frames(0xFFFB9C00, 3, 100), kvx::kMp3NoFrame, 0, 0, 128, 44000, 1, 0, 0},
        {"mpeg1-layer2", Frames(0xFFFD9000, 3, 522), kvx::kMp3Layer2, 0, 0, 160, 44100, 2, 522, 0},
        {"mpeg2-layer2", Frames(0xFFF58000, 3, 208), kvx::kMp3Layer2, 0, 0, 64, 22050, 2, 208, 0},
        {"short-tag", ByteVector{'I', 'D', '3', 3, 0}, kvx::kMp3TagError, 0, 0, 128, 44000, 1, 0, 0},
        {"empty", ByteVector{}, kvx::kMp3NoFrame, 0, 0, 128, 44000, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (scratch / (std::string(c.name) + ".mp3")).string();
        WriteBytes(path, c.bytes);
        Mp3FrameInfo info;
        std::string warning;
        // An empty warning in the table stands for success. The Layer II rows expect failure and
        // yet filled-in frame fields, so a false result doesn't mean that the info is blank.
        EXPECT_EQ(ReadMp3Info(path, info, &warning), *c.warning == 0);
        EXPECT_EQ(warning, c.warning);
        EXPECT_EQ(info.tagSize, c.tagSize);
        EXPECT_EQ(info.firstTagFrameSize, c.firstTagFrameSize);
        EXPECT_EQ(info.bitRate, c.bitRate);
        EXPECT_EQ(info.sampleRate, c.sampleRate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.frameLength, c.frameLength);
        EXPECT_EQ(info.frameCount, c.frameCount);
    }
    Mp3FrameInfo info;
    std::string warning;
    EXPECT_FALSE(ReadMp3Info((scratch / "missing.mp3").string(), info, &warning));
    // A file that can't be opened fails without a warning, which sets it apart from a file that
    // was read and found unsuitable.
    EXPECT_EQ(warning, "");
}

} // namespace

} // namespace kvx
