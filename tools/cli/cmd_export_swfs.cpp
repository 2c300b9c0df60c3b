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
// A movie that cannot be written is reported on stderr and makes the status
// 1, as does a run stopped at the cap on the bytes its movies hold or on
// their number.
#include "commands.h"

#include "swf/parse/standalone_movie_set.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/file_replace_batch.h"

#include <cstdio>
#include <filesystem>

namespace kvx {

namespace cli {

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
    const auto report = [&](const std::string& path, const kvx::TwipsRect* rect) {
        if (!rect) {
            status = FailInput(path, "cannot write the movie");
            return;
        }
        std::printf("%s\t%d %d %d %d\n", std::filesystem::path(path).filename().c_str(), int(rect->xmin),
                    int(rect->xmax), int(rect->ymin), int(rect->ymax));
    };
    std::string error;
    if (!kvx::WriteStandaloneMovies(parse, folder.string(), report, error)) status = FailInput(args[1], error);
    if (!files.Commit()) status = FailInput(args[1], "cannot write the files (no old file was replaced)");
    return std::fflush(stdout) == 0 ? status : kBadInput;
}

} // namespace cli

} // namespace kvx
