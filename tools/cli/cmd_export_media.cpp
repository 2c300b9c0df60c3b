// korvex-cli export-sounds FILE DIR and export-videos FILE DIR: every sound
// (DefineSound and stream-sound head) or video stream of the movie, in file
// order, written into DIR (made when missing) as "<label>.<ext>": sounds as
// .wav (uncompressed and ADPCM) or .mp3, video streams as .flv. One line per
// record, tab-separated:
//
//   LABEL  FORMAT  FILE
//
// LABEL is the record's label ("sound 3", "streamsound 0", "streamvideo 5"),
// FORMAT its "Compressed Format" or "Codec" text, FILE the file name written,
// or "-" when there was nothing to write (a format without a decoder, a
// stream without blocks or frames). A file that cannot be written is
// reported on stderr and makes the exit status 1.
#include "commands.h"

#include "swf/parse/swf_parse.h"
#include "swf/util/file_io.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

namespace cli {

namespace {

constexpr uint16_t kDefineSound = 14;
constexpr uint16_t kSoundStreamHead = 18;
constexpr uint16_t kSoundStreamHead2 = 45;
constexpr uint16_t kDefineVideoStream = 60;
constexpr int kMp3 = 2;

struct MediaExport {
    const char* usage;
    std::initializer_list<uint16_t> codes;
    const char* formatProperty;
    const char* (*extension)(const CSWFBaseParse& parse, const CSWFTag& record);
    bool (CSWFBaseParse::*build)(std::vector<uint8_t>& out, const CSWFTag& record) const;
};

const MediaExport kSounds = {
    "export-sounds FILE DIR",
    {kDefineSound, kSoundStreamHead, kSoundStreamHead2},
    "Compressed Format",
    [](const CSWFBaseParse& parse, const CSWFTag& record) {
        return parse.GetSoundFormat(record) == kMp3 ? "mp3" : "wav";
    },
    &CSWFBaseParse::DecodeSoundTag,
};

const MediaExport kVideos = {
    "export-videos FILE DIR",
    {kDefineVideoStream},
    "Codec",
    [](const CSWFBaseParse&, const CSWFTag&) { return "flv"; },
    &CSWFBaseParse::BuildFlvFromVideoStream,
};

int ExportMedia(const Args& args, const MediaExport& kind)
{
    if (args.size() != 2) return FailUsage(kind.usage);
    CMySWFParse parse;
    if (!parse.ParseFile(args[0], false)) return FailInput(args[0], parse.GetLoadError());
    const std::filesystem::path folder = std::filesystem::absolute(args[1]);
    if (!EnsureFolderUtf8(folder.string())) return FailInput(args[1], "cannot make the folder");

    int status = kOk;
    std::vector<uint8_t> bytes;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (std::find(kind.codes.begin(), kind.codes.end(), record->tagCode) == kind.codes.end()) continue;
        // Labels hold only a type word and a number: safe as file names.
        const std::string label = record->FormatLabel(true, false);
        std::string file = "-";
        if ((parse.*kind.build)(bytes, *record) && !bytes.empty()) {
            file = label + "." + kind.extension(parse, *record);
            const std::string path = (folder / file).string();
            if (!WriteBufferToFile(path, bytes.data(), bytes.size(), false)) status = FailInput(path, "cannot write");
        }
        std::printf("%s\t%s\t%s\n", label.c_str(), record->GetPropertyText(kind.formatProperty).c_str(), file.c_str());
    }
    return std::fflush(stdout) == 0 ? status : kBadInput;
}

} // namespace

int RunExportSounds(const Args& args)
{
    return ExportMedia(args, kSounds);
}

int RunExportVideos(const Args& args)
{
    return ExportMedia(args, kVideos);
}

} // namespace cli
