// korvex-cli export-images FILE DIR: writes every image of the movie into
// DIR (made when missing) as the standard file it decodes to, named by its
// label and type ("image 5.jpg", "image 7.png"), and prints each file name
// written, one a line, in file order. An image that does not decode is
// reported on stderr ("korvex-cli: FILE: DefineBitsJPEG2 5 at 0x1A2B: no
// JPEG image") and makes the status 1; the other images are still written.
#include "commands.h"

#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_parse.h"
#include "swf/util/file_io.h"
#include "swf/util/path_name.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace cli {

int RunExportImages(const Args& args)
{
    if (args.size() != 2) return FailUsage("export-images FILE DIR");
    CMySWFParse parse;
    if (!parse.ParseFile(args[0], false)) return FailInput(args[0], parse.GetLoadError());
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(args[1], ec);
    if (ec || !EnsureFolderUtf8(folder.string())) return FailInput(args[1], "cannot create the folder");

    int status = kOk;
    std::vector<uint8_t> bytes;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (record->GetCategory() != ResourceCategory::Image) continue;
        ImageFileType type{};
        std::string error;
        if (!parse.DecodeBitmapTag(*record, bytes, type, &error)) {
            status = FailInput(args[0], error);
            continue;
        }
        const std::string name =
            kvx::SafePathComponent(record->FormatLabel(true, false) + "." + std::string(GetImageFileExtension(type)));
        const std::filesystem::path file = folder / name;
        if (!kvx::PathStaysInside(folder, file) || !WriteBufferToFile(file.string(), bytes.data(), bytes.size(), false)) {
            status = FailInput(file.string(), "cannot write the file");
            continue;
        }
        std::printf("%s\n", name.c_str());
    }
    return std::fflush(stdout) == 0 ? status : kBadInput;
}

} // namespace cli
