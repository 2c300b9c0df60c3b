// korvex-cli export-sounds FILE DIR and export-videos FILE DIR: every sound
// (DefineSound and stream-sound head) or video stream of the movie, in file
// order, written into DIR (made when missing) as "<label>.<ext>": sounds as
// .wav (uncompressed and ADPCM) or .mp3, video streams as .flv. One line per
// record, tab-separated:
//
//   LABEL  FORMAT  FILE
//
// LABEL is the record's label ("sound 3", "streamsound 0", "streamvideo 5"),
// FORMAT its "Compressed Format" or "Codec" text, FILE the file name written
// (with a numbered suffix, "sound 3 (2).wav", when an earlier record of the
// run took the name), or "-" when there was nothing to write (a format
// without a decoder, a stream without blocks or frames). A file that cannot be written is
// reported on stderr and makes the exit status 1.
#include "commands.h"
#include "swf/records/tag_code.h"

#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/file_replace_batch.h"
#include "util/unique_file_names.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

namespace kvx {

namespace cli {

namespace {


struct MediaExport {
    const char* usage;
    std::initializer_list<uint16_t> codes;
    const char* formatProperty;
    bool (CSWFBaseParse::*write)(const std::string& folder, const CSWFTag& record, const std::string& name,
                                 std::string* outPath, std::string* error, kvx::UniqueFileNames* names) const;
};

const MediaExport kSounds = {
    "export-sounds FILE DIR",
    {TagCode::DefineSound, TagCode::SoundStreamHead, TagCode::SoundStreamHead2},
    "Compressed Format",
    &CSWFBaseParse::ExportSound,
};

const MediaExport kVideos = {
    "export-videos FILE DIR",
    {TagCode::DefineVideoStream},
    "Codec",
    &CSWFBaseParse::ExportVideo,
};

int ExportMedia(const Args& args, const MediaExport& kind)
{
    if (args.size() != 2) return FailUsage(kind.usage);
    CMySWFParse parse;
    if (!LoadMovie(parse, args[0])) return kBadInput;
    const std::filesystem::path folder = std::filesystem::absolute(args[1]);
    if (!EnsureFolderUtf8(folder.string())) return FailInput(args[1], "cannot make the folder");

    // Files already in the folder are replaced together at the end.
    kvx::FileReplaceBatch files;
    int status = kOk;
    kvx::UniqueFileNames names;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (std::find(kind.codes.begin(), kind.codes.end(), record->tagCode) == kind.codes.end()) continue;
        // A path comes back only when there was something to write.
        std::string path, error;
        std::string file = "-";
        if ((parse.*kind.write)(folder.string(), *record, {}, &path, &error, &names))
            file = std::filesystem::path(path).filename().string();
        else if (!path.empty())
            status = FailInput(path, "cannot write");
        std::printf("%s\t%s\t%s\n", record->FormatLabel(true, false).c_str(),
                    record->GetPropertyText(kind.formatProperty).c_str(), file.c_str());
    }
    if (!files.Commit()) status = FailInput(args[1], "cannot write the files (no old file was replaced)");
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

} // namespace kvx
