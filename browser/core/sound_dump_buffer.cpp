/*
 * Writes a tree item's sound to disk at the first request and serves later requests from the
 * recorded file. Dump asks the base class for a file first and exports through the current movie
 * when there is none, then records the path in Files() and the format facts in soundInfo_ or
 * streamInfo_ under that same path. The two Find methods therefore know only paths that Dump
 * produced since the last Close. Exporting needs a non-empty Folder().
 */
#include "browser/core/sound_dump_buffer.h"

#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

namespace kvx {

namespace {

constexpr int kUncompressed = 0;
constexpr int kAdpcm = 1;
constexpr int kUncompressedLittleEndian = 3;

const CSWFTag* SoundRecordOf(const CResourceTree& tree, TreeItemId item)
{
    if (item == kNoItem || !tree.Exists(item)) return nullptr;
    CSWFTag* const* record = std::get_if<CSWFTag*>(&tree.GetItemData(item));
    return record ? *record : nullptr;
}

} // namespace

bool CSoundDumpBuffer::IsWavWrittenFormat(int soundFormat)
{
    return soundFormat == kUncompressed || soundFormat == kAdpcm || soundFormat == kUncompressedLittleEndian;
}

bool CSoundDumpBuffer::Dump(const CResourceTree& tree, TreeItemId item, std::string& path)
{
    const bool dumped = GetDumpedFile(item, path);
    // Needed even when the file already exists, because the return value comes from the record's
    // format. Without a record or a movie, a path found above is dropped again.
    const CSWFTag* record = SoundRecordOf(tree, item);
    CMySWFParse* movie = GetSwfParser();
    if (!record || !movie) {
        path.clear();
        return false;
    }
    const bool wavWritten = IsWavWrittenFormat(movie->GetSoundFormat(*record));
    if (dumped) return wavWritten;

    path.clear();
    std::string written;
    if (Folder().empty() || !movie->ExportSound(Folder(), *record, {}, &written, nullptr, &names_)) return false;
    if (wavWritten) {
        WavFormatInfo info;
        std::string encoded;
        // A sound the encoder refuses still plays as the WAV file itself.
        path = ConvertWavToMp3(written, encoded, &info) ? encoded : written;
        // Keyed by the path handed out, so the lookup works for the encoded file and the WAV
        // fallback alike.
        if (info.chunkId != 0) soundInfo_[path] = info;
    } else {
        path = written;
        Mp3FrameInfo info;
        std::string warning;
        if (!ReadMp3Info(path, info, &warning) && !warning.empty() && warn_) warn_(warning);
        // Stored even when the header could not be read, so FindStreamInfo finds each path from
        // this branch.
        streamInfo_[path] = info;
    }
    // A failed export returns before this, leaves no entry and is tried again at the next call.
    Files()[item] = path;
    return wavWritten;
}

bool CSoundDumpBuffer::Close()
{
    Clear();
    soundInfo_.clear();
    streamInfo_.clear();
    names_ = {};
    return true;
}

bool CSoundDumpBuffer::FindSoundInfo(const std::string& path, WavFormatInfo& entry) const
{
    const auto found = soundInfo_.find(path);
    if (found == soundInfo_.end()) return false;
    entry = found->second;
    return true;
}

bool CSoundDumpBuffer::FindStreamInfo(const std::string& path, Mp3FrameInfo& entry) const
{
    const auto found = streamInfo_.find(path);
    if (found == streamInfo_.end()) return false;
    entry = found->second;
    return true;
}

CSoundDumpBuffer& GetSoundDumpBuffer()
{
    static CSoundDumpBuffer buffer;
    return buffer;
}

} // namespace kvx
