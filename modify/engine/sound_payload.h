// Replacement records of sound files: the file is loaded into a model sound,
// encoded as MP3 and written as a DefineSound, whose body becomes the
// payload.
#pragma once

#include "modify/engine/replace_payload.h"

#include <string>

namespace kvx {

struct CReplaceRecord;
class zelSound;

// Appends the payload of the record's sound file; false, with the reason,
// when the file cannot be used.
bool LoadSoundReplacement(const CReplaceRecord& record, ReplacePayloadVector& payloads, std::string* error);
// Output settings that keep what the loaded sound sounds like: an MP3 at
// 11025, 22050 or 44100 Hz keeps its own frames (keep-source); any other
// sound is encoded at the lowest of those rates at or above its own (44100
// at most), with its channels, at 192 kbit/s (stereo) or 128 (mono) at
// 44100 Hz, 128 or 96 at 22050 Hz, 64 or 48 at 11025 Hz, or its own MP3
// bit rate when that is higher.
void KeepSoundQuality(zelSound& sound);
// The DefineSound body (after its writer-assigned id) of the sound file,
// encoded with KeepSoundQuality's settings.
bool EncodeSoundFile(const std::string& path, ReplacePayload& payload, std::string* error);
// The same for a loaded sound, encoded with its output settings (11025 Hz,
// 32 kbit/s, mono unless set), or with the format it has when it keeps its
// source.
bool EncodeSound(zelSound& sound, ReplacePayload& payload, std::string* error);

} // namespace kvx
