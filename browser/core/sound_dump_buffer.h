// The sounds of the current movie as files the sound players can play, one
// per tree item, written the first time they are asked for: MP3 sounds as
// ".mp3" files, uncompressed and ADPCM sounds as ".wav" files encoded to
// ".wav.mp3", each with the format facts the players show.
#pragma once

#include "appcore/file_dump_buffer.h"
#include "browser/core/tree_model.h"
#include "model/sound/mp3_file_info.h"
#include "util/unique_file_names.h"

#include <functional>
#include <map>
#include <string>

namespace kvx {

class CSWFTag;

class CResourceTree;

class CSoundDumpBuffer : public CFileDumpBuffer {
public:
    // Shown when an MP3 file's header cannot be read ("WARNING").
    using WarningSink = std::function<void(const std::string&)>;

    // Makes sure the item's sound has been written; `path` receives the file
    // to play. True for the formats written as WAV; false for the others
    // and, with `path` empty, for an item without a sound record or a sound
    // that does not decode (Nellymoser, Speex).
    bool Dump(const CResourceTree& tree, TreeItemId item, std::string& path);
    // Forgets every file and entry; true.
    bool Close();

    // The entry of a path Dump returned; false when it has none.
    bool FindSoundInfo(const std::string& path, WavFormatInfo& entry) const;
    bool FindStreamInfo(const std::string& path, Mp3FrameInfo& entry) const;

    void SetWarningSink(WarningSink sink) { warn_ = std::move(sink); }

    // Uncompressed (big- or little-endian) and ADPCM sounds.
    static bool IsWavWrittenFormat(int soundFormat);

private:
    std::map<std::string, WavFormatInfo> soundInfo_;
    std::map<std::string, Mp3FrameInfo> streamInfo_;
    UniqueFileNames names_;
    WarningSink warn_;
};

// The one buffer of the program.
CSoundDumpBuffer& GetSoundDumpBuffer();

} // namespace kvx
