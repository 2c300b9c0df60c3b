/*
 * Turns the codes and flags of sound and video records into fixed words, by a constant table or a
 * choice of two literals, so the returned views stay valid for the whole run.
 */
#include "swf/parse/media_texts.h"

#include <iterator>

namespace kvx {

namespace {

constexpr std::string_view kSoundFormats[16] = {
    "uncompressed",     "ADPCM",   "MP3",     "uncompressed little-endian",
    "Nellymoser 16 kHz", "Nellymoser 8 kHz", "Nellymoser", "unknown",
    "unknown",          "unknown", "unknown", "Speex",
    "unknown",          "unknown", "unknown", "MIDI",
};
constexpr std::string_view kSoundRates[4] = {"5.5kHz", "11kHz", "22kHz", "44kHz"};

constexpr std::string_view kVideoCodecs[] = {
    "unknown", "unknown", "Sorenson H.263", "Screen video", "On2 Truemotion VP6", "On2 Truemotion VP6 with alpha",
};
constexpr std::string_view kDeblocking[4] = {"Use video packet value", "off", "on", "unknown"};

} // namespace

std::string_view GetSoundFormatName(unsigned format)
{
    // The mask keeps the index inside the 16 entries: 18 would read entry 2, "MP3".
    return kSoundFormats[format & 15];
}

std::string_view GetSoundRateName(unsigned rate)
{
    return kSoundRates[rate & 3];
}

std::string_view GetSoundTypeName(bool stereo)
{
    return stereo ? "stereo" : "mono";
}

std::string_view GetSoundSizeName(bool is16Bit)
{
    return is16Bit ? "16-bits" : "8-bits";
}

std::string_view GetVideoCodecName(unsigned codec)
{
    // Six entries leave no mask that fits, so the range is checked instead: codec 6 is the first
    // to fall through to "unknown".
    return codec < std::size(kVideoCodecs) ? kVideoCodecs[codec] : "unknown";
}

std::string_view GetVideoSmoothingName(bool on)
{
    return on ? "smoothing on(higher quality)" : "smoothing off(faster)";
}

std::string_view GetVideoDeblockingName(unsigned mode)
{
    // Higher bits are dropped, so 5 gives entry 1, "off".
    return kDeblocking[mode & 3];
}

} // namespace kvx
