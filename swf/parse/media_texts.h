// What the information page calls the fields of sound and video records.
#pragma once

#include <cstdint>
#include <string_view>

// By the 4-bit SoundFormat or StreamSoundCompression: "uncompressed",
// "ADPCM", "MP3", ... "unknown" for codes without a format.
namespace kvx {

std::string_view GetSoundFormatName(unsigned format);
// By the 2-bit rate: "5.5kHz", "11kHz", "22kHz", "44kHz".
std::string_view GetSoundRateName(unsigned rate);
// "mono" or "stereo".
std::string_view GetSoundTypeName(bool stereo);
// "8-bits" or "16-bits".
std::string_view GetSoundSizeName(bool is16Bit);

// By the CodecID of a video stream: "Sorenson H.263", ... "unknown".
std::string_view GetVideoCodecName(unsigned codec);
// By bit 0 of a video stream's flags.
std::string_view GetVideoSmoothingName(bool on);
// By bits 1-2 of a video stream's flags.
std::string_view GetVideoDeblockingName(unsigned mode);

} // namespace kvx
