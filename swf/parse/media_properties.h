// The information page's properties of button, sound and video records,
// made from their typed values.
#pragma once

namespace kvx {

class CSWFTag;

struct DefineButton2Record;
struct DefineSoundRecord;
struct SoundStreamHeadRecord;
struct DefineVideoStreamRecord;

// "Track As".
void AddButtonProperties(CSWFTag& record, const DefineButton2Record& button);
// The format, then "Sample Count".
void AddSoundProperties(CSWFTag& record, const DefineSoundRecord& sound);
// The stream's format, "Average Sample Count", the MP3 latency when the
// head has one, then the playback fields.
void AddSoundProperties(CSWFTag& record, const SoundStreamHeadRecord& head);
// "Frame Count", "Codec", "Smoothing", "Deblocking".
void AddVideoProperties(CSWFTag& record, const DefineVideoStreamRecord& video);

} // namespace kvx
