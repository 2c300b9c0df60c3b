// korvex-cli export-swfs FILE DIR: every character of the movie as the
// standalone movie that shows it ("<label>.swf", scripts included), then
// every frame of the main timeline, once as the frame movie ("frame N.swf")
// and once as its placements alone ("placements N.swf"), written into DIR
// (made when missing); a name an earlier movie of the run took (two
// definitions of one id) gets a numbered suffix ("image 0 (2).swf"). One
// line per movie written, in file order, with its frame rectangle in twips:
//
//   FILE  XMIN XMAX YMIN YMAX
//
// A movie that cannot be written is reported on stderr and makes the status 1.
#include "commands.h"

#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/file_replace_batch.h"
#include "util/unique_file_names.h"

#include <cstdio>
#include <filesystem>

namespace kvx {

namespace cli {

namespace {

void PrintWritten(const std::filesystem::path& file, const kvx::TwipsRect& rect)
{
    std::printf("%s\t%d %d %d %d\n", file.filename().c_str(), int(rect.xmin), int(rect.xmax), int(rect.ymin),
                int(rect.ymax));
}

} // namespace

int RunExportSwfs(const Args& args)
{
    if (args.size() != 2) return FailUsage("export-swfs FILE DIR");
    CMySWFParse parse;
    if (!LoadMovie(parse, args[0])) return kBadInput;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(args[1], ec);
    if (ec || !EnsureFolderUtf8(folder.string())) return FailInput(args[1], "cannot create the folder");

    // Files already in the folder are replaced together at the end.
    kvx::FileReplaceBatch files;
    int status = kOk;
    kvx::UniqueFileNames names;
    const auto write = [&](const std::string& name, auto&& exporter) {
        const std::filesystem::path file = folder / names.Claim(name, "swf");
        kvx::TwipsRect rect;
        if (exporter(file.string(), rect))
            PrintWritten(file, rect);
        else
            status = FailInput(file.string(), "cannot write the movie");
    };
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (!IsDefinitionTag(record->tagCode)) continue;
        write(record->FormatLabel(true, false), [&](const std::string& path, kvx::TwipsRect& rect) {
            return parse.ExportTagAsSwf(path, *record, rect, true);
        });
    }
    const auto& frames = parse.GetRoot()->Frames();
    for (size_t i = 0; i < frames.size(); ++i) {
        const CSWFFrame& frame = *frames[i];
        write("frame " + std::to_string(i + 1), [&](const std::string& path, kvx::TwipsRect& rect) {
            return parse.ExportTagAsSwf(path, frame, rect, true);
        });
        write("placements " + std::to_string(i + 1), [&](const std::string& path, kvx::TwipsRect& rect) {
            return parse.ExportPlacementsAsMovie(path, frame, rect, true);
        });
    }
    if (!files.Commit()) status = FailInput(args[1], "cannot write the files (no old file was replaced)");
    return std::fflush(stdout) == 0 ? status : kBadInput;
}

} // namespace cli

} // namespace kvx
