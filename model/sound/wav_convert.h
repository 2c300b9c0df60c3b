// Sound files of any format libsndfile reads, as 16-bit PCM WAVE files.
#pragma once

#include <string>

// The prefix of the temporary WAVE files, which lie in the program's
// private temporary folder.
namespace kvx {

inline constexpr const char* kSoundTempPrefix = "swfsound";

// Opens the file (a UTF-8 path). A WAVE file with 16-bit PCM samples needs
// no conversion: true with `outPath` empty. Otherwise it is written as
// 16-bit PCM WAVE (same rate, channels and text strings) to a new temporary
// file "swfsound….wav" whose path comes back in `outPath`; the caller
// removes it. False, with no file left, when the source cannot be read or
// converted.
bool ConvertToWavFile(const std::string& utf8Path, std::string& outPath);

} // namespace kvx
