/*
 * Turns a sound file into a 16-bit PCM WAVE file through libsndfile, whose functions are called
 * through a table that may be absent. ConvertToWavFile opens the source and stops early when it
 * already fits. Otherwise it copies the text strings and the samples to a temporary file, and
 * hands out the path only after that file has closed without error. SoundFile closes the handles
 * on every way out.
 */
#include "model/sound/wav_convert.h"

#include "model/sound/sndfile_library.h"
#include "util/file_io.h"
#include "util/temp_folder.h"
#include "util/utf.h"

#include <algorithm>
#include <vector>

namespace kvx {

namespace {

// Owns one libsndfile handle. The library table is held by reference and must outlive the object.
class SoundFile {
public:
    SoundFile(const SndfileLibrary& sf, const std::string& path, int mode, SF_INFO& info)
        : sf_(sf), file_(sf.sf_open(path.c_str(), mode, &info))
    {
    }
    ~SoundFile() { Close(); }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    SNDFILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    // False when the library reports an error closing (a write that failed).
    bool Close()
    {
        if (!file_) return true;
        const int error = sf_.sf_close(file_);
        // Makes the destructor's later call do nothing after an explicit Close.
        file_ = nullptr;
        return error == 0;
    }

private:
    const SndfileLibrary& sf_;
    SNDFILE* file_;
};

// Samples are copied as 32-bit integers in blocks of about this many.
constexpr int kBlockSamples = 1024;

// `channels` must be positive. Stereo gives 1024 / 2 = 512 frames a block; above 1024 channels the
// quotient is 0, so at least one frame is taken.
bool CopyFrames(const SndfileLibrary& sf, SNDFILE* from, SNDFILE* to, int channels)
{
    const sf_count_t frames = std::max(kBlockSamples / channels, 1);
    std::vector<int> block(size_t(frames) * size_t(channels));
    for (;;) {
        const sf_count_t got = sf.sf_readf_int(from, block.data(), frames);
        if (got <= 0) return true;
        if (sf.sf_writef_int(to, block.data(), got) != got) return false;
    }
}

} // namespace

bool ConvertToWavFile(const std::string& utf8Path, std::string& outPath)
{
    outPath.clear();
    const auto source = NativePath(utf8Path);
    const SndfileLibrary* sf = LoadedSndfileLibrary();
    if (!source || !sf) return false;
    // libsndfile wants the format field zero when it opens a file for reading.
    SF_INFO info{};
    SoundFile in(*sf, *source, SFM_READ, info);
    if (!in) return false;
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16)
        return true;
    if (info.channels <= 0) return false;
    SF_INFO wav{};
    wav.samplerate = info.samplerate;
    wav.channels = info.channels;
    wav.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (!sf->sf_format_check(&wav)) return false;

    const std::string temp = kvx::CreateTempFile(kvx::PrivateTempFolder(), kSoundTempPrefix, ".wav");
    if (temp.empty()) return false;
    bool ok = false;
    {
        SoundFile out(*sf, temp, SFM_WRITE, wav);
        if (out) {
            // The strings go in before the samples, while the library can still place them in the
            // header.
            for (int kind = SF_STR_TITLE; kind <= SF_STR_DATE; ++kind)
                if (const char* text = sf->sf_get_string(in.get(), kind)) sf->sf_set_string(out.get(), kind, text);
            ok = CopyFrames(*sf, in.get(), out.get(), info.channels);
            // Close stands on the left so that it runs even when the copy failed.
            ok = out.Close() && ok;
        }
    }
    if (!ok) {
        DeleteFileAnsi(temp);
        return false;
    }
    outPath = temp;
    return true;
}

} // namespace kvx
