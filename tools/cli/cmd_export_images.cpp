// korvex-cli export-images FILE DIR: writes every image of the movie into
// DIR (made when missing) as the standard file it decodes to, named by its
// label and type ("image 5.jpg", "image 7.png"), and prints each file name
// written, one a line, in file order. An image whose name an earlier one
// took (two definitions of one id) gets a numbered suffix ("image 0 (2).jpg"):
// the run overwrites none of its own files. An image that does not decode is
// reported on stderr ("korvex-cli: FILE: DefineBitsJPEG2 5 at 0x1A2B: no
// JPEG image") and makes the status 1; the other images are still written.
#include "commands.h"

#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/file_replace_batch.h"
#include "util/unique_file_names.h"

#include <cstdio>
#include <filesystem>

namespace kvx {

namespace cli {

int RunExportImages(const Args& args)
{
    if (args.size() != 2) return FailUsage("export-images FILE DIR");
    CMySWFParse parse;
    if (!LoadMovie(parse, args[0])) return kBadInput;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(args[1], ec);
    if (ec || !EnsureFolderUtf8(folder.string())) return FailInput(args[1], "cannot create the folder");

    // Files already in the folder are replaced together at the end.
    kvx::FileReplaceBatch files;
    int status = kOk;
    kvx::UniqueFileNames names;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (record->GetCategory() != ResourceCategory::Image) continue;
        std::string path, error;
        if (!parse.ExportImage(folder.string(), *record, {}, &path, &error, &names)) {
            status = path.empty() ? FailInput(args[0], error) : FailInput(path, "cannot write the file");
            continue;
        }
        std::printf("%s\n", std::filesystem::path(path).filename().c_str());
    }
    if (!files.Commit()) status = FailInput(args[1], "cannot write the files (no old file was replaced)");
    return std::fflush(stdout) == 0 ? status : kBadInput;
}

} // namespace cli

} // namespace kvx
