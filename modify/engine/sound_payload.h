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
// The DefineSound body (after its writer-assigned id) of the sound file.
bool EncodeSoundFile(const std::string& path, ReplacePayload& payload, std::string* error);
// The same for a loaded sound, encoded with its output settings (11025 Hz,
// 32 kbit/s, mono unless set), or with the format it has when it keeps its
// source.
bool EncodeSound(zelSound& sound, ReplacePayload& payload, std::string* error);

} // namespace kvx
