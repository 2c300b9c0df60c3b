/*
 * Builds sound data for tests in memory or on disk, so that expected counts and bytes can be
 * worked out from the arguments. The WAVE functions nest: Wave16 packs samples, FormatBody makes
 * the format fields and RiffWave wraps both in chunks. None of them checks that the values make
 * sense, which lets callers build broken files on purpose. The libsndfile and LAME functions give
 * data from independent writers instead, and throw when the library refuses to start.
 */
#include "model/sound/sound_samples.h"

#include "util/temp_folder.h"

#include <lame/lame.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace kvx {

namespace test {

namespace {

void Put16(ByteVector& out, uint32_t v)
{
    // Low byte first, as RIFF wants; the casts drop the higher bits.
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(ByteVector& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

Samples Sine(double hz, uint32_t rate, double seconds, int channels, double amplitude)
{
    // Rounds down: 0.05 s at 22050 Hz is 1102.5, which gives 1102 frames.
    const size_t frames = size_t(seconds * rate);
    Samples out;
    for (size_t i = 0; i < frames; ++i) {
        const double v = std::sin(2 * std::numbers::pi * hz * double(i) / rate);
        out.push_back(int16_t(amplitude * v));
        if (channels == 2) out.push_back(int16_t(amplitude / 2 * v));
    }
    return out;
}

ByteVector RiffWave(const std::vector<WaveChunk>& chunks)
{
    ByteVector body;
    for (const WaveChunk& chunk : chunks) {
        body.insert(body.end(), chunk.id.begin(), chunk.id.end());
        // The chunk size leaves out the pad byte, but the RIFF size below counts it. A 16-byte
        // format and 41 data bytes make a body of 24 + 50 = 74, so the header says 78 and the file
        // has 82 bytes.
        Put32(body, uint32_t(chunk.body.size()));
        body.insert(body.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() & 1) body.push_back(0);
    }
    ByteVector out = {'R', 'I', 'F', 'F'};
    Put32(out, uint32_t(body.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

ByteVector FormatBody(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    ByteVector out;
    Put16(out, formatTag);
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz, two channels and 16 bits give 176400 and
    // 4.
    Put32(out, rate * channels * (bits / 8));
    Put16(out, uint16_t(channels * (bits / 8)));
    Put16(out, bits);
    return out;
}

ByteVector Wave16(const Samples& samples, int channels, uint32_t rate)
{
    ByteVector data;
    for (int16_t s : samples) Put16(data, uint16_t(s));
    return RiffWave({{"fmt ", FormatBody(1, uint16_t(channels), rate, 16)}, {"data", data}});
}

void WriteSoundFile(const std::filesystem::path& path, const Samples& samples, int channels, uint32_t rate,
                    int format, const std::string& title)
{
    SF_INFO info{};
    info.samplerate = int(rate);
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("libsndfile cannot write " + path.string());
    if (!title.empty()) sf_set_string(file, SF_STR_TITLE, title.c_str());
    // Counts frames, not values: 2000 interleaved stereo values are 1000 frames.
    sf_writef_short(file, samples.data(), sf_count_t(samples.size() / size_t(channels)));
    sf_close(file);
}

ByteVector EncodeMp3(const Samples& samples, int channels, uint32_t rate, int bitRate, int mode)
{
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, int(rate));
    // Set equal to the input rate, or LAME might choose another one and resample.
    lame_set_out_samplerate(lame, int(rate));
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, MPEG_mode(mode));
    lame_set_brate(lame, bitRate);
    // Leaves out the information frame that LAME would otherwise put in front of the sound.
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) throw std::runtime_error("libmp3lame refuses the settings");
    // LAME's worst case is 1.25 bytes per sample plus 7200; the rest leaves room for the flush.
    ByteVector out(samples.size() * 2 + 7200 + 16384);
    const int frames = int(samples.size() / size_t(channels));
    int made = channels == 2 ? lame_encode_buffer_interleaved(lame, const_cast<short*>(samples.data()), frames,
                                                              out.data(), int(out.size()))
                             : lame_encode_buffer(lame, samples.data(), samples.data(), frames, out.data(),
                                                  int(out.size()));
    // LAME holds samples back until it can fill a frame, so the last frames come from the flush,
    // stored behind the bytes already made.
    made += lame_encode_flush(lame, out.data() + made, int(out.size()) - made);
    lame_close(lame);
    out.resize(size_t(made));
    return out;
}

// frameBytes must be at least 4, since the four header bytes are written into it.
ByteVector Mp3Frame(uint8_t b1, uint8_t b2, uint8_t b3, size_t frameBytes)
{
    ByteVector out(frameBytes, 0);
    out[0] = 0xFF;
    out[1] = b1;
    out[2] = b2;
    out[3] = b3;
    return out;
}

std::vector<std::string> SoundTempFiles()
{
    std::vector<std::string> names;
    // The entries come in no fixed order, so callers should not rely on positions in the list.
    for (const auto& entry : std::filesystem::directory_iterator(kvx::PrivateTempFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("swfsound")) names.push_back(name);
    }
    return names;
}

} // namespace test

} // namespace kvx
