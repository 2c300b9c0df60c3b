/*
 * Describes decoded button, sound and video records as named text rows on their tag. Codes and
 * flags pass through the name lookups of media_texts.h, while counts are added as numbers. Both
 * sound overloads share AddFormatProperties, so a sound and a stream head start with the same four
 * rows.
 */
#include "swf/parse/media_properties.h"

#include "swf/parse/media_texts.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/button_records.h"
#include "swf/records/sound_records.h"
#include "swf/records/video_records.h"

#include <string>

namespace kvx {

namespace {

// ExportSoundFile looks up "Compressed Format" by this exact name for its error text, so the two
// must change together.
void AddFormatProperties(CSWFTag& record, const SoundFormat& format)
{
    record.AddProperty("Compressed Format", std::string(GetSoundFormatName(format.format)));
    record.AddProperty("Sample Rate", std::string(GetSoundRateName(format.rate)));
    record.AddProperty("Sample Type", std::string(GetSoundTypeName(format.stereo)));
    record.AddProperty("Sample Size", std::string(GetSoundSizeName(format.is16Bit)));
}

} // namespace

void AddButtonProperties(CSWFTag& record, const DefineButton2Record& button)
{
    record.AddProperty("Track As", button.trackAsMenu ? "Menu" : "Button");
}

void AddSoundProperties(CSWFTag& record, const DefineSoundRecord& sound)
{
    AddFormatProperties(record, sound.format);
    record.AddProperty("Sample Count", sound.sampleCount);
}

void AddSoundProperties(CSWFTag& record, const SoundStreamHeadRecord& head)
{
    // A stream head holds two formats: the stream's own fills the shared rows, and the playback
    // one gets separate rows below.
    AddFormatProperties(record, head.stream);
    record.AddProperty("Average Sample Count", head.sampleCount);
    // The seek is optional, and its row is left out when the head has none; a seek of 0 is still
    // shown.
    if (head.latencySeek) record.AddProperty("MP3 Latency Seek", *head.latencySeek);
    record.AddProperty("Playback Rate", std::string(GetSoundRateName(head.playback.rate)));
    record.AddProperty("Playback Type", std::string(GetSoundTypeName(head.playback.stereo)));
    record.AddProperty("Playback Size", std::string(GetSoundSizeName(head.playback.is16Bit)));
}

void AddVideoProperties(CSWFTag& record, const DefineVideoStreamRecord& video)
{
    record.AddProperty("Frame Count", video.frameCount);
    record.AddProperty("Codec", std::string(GetVideoCodecName(video.codec)));
    record.AddProperty("Smoothing", std::string(GetVideoSmoothingName(video.smoothing)));
    record.AddProperty("Deblocking", std::string(GetVideoDeblockingName(video.deblocking)));
}

} // namespace kvx
