// korvex-cli svg IN.svg OUT.zls: imports the SVG drawing into a shape file,
// reads the file back and prints its tags, one a line ("DefineShape3 1
// 58 bytes"); what the reader left out goes to stderr as warnings.
#include "commands.h"

#include "model/shape/shape_file.h"
#include "modify/svg/svg_reader.h"
#include "swf/parse/tag_table.h"

#include <cstdio>

namespace kvx {

namespace cli {

int RunSvg(const Args& args)
{
    if (args.size() != 2) return FailUsage("svg IN.svg OUT.zls");
    CSvgReader reader;
    const bool written = reader.LoadFile(args[0], args[1]);
    for (const std::string& line : reader.Diagnostics()) Warn(args[0], line);
    if (!written) return FailInput(args[0], "cannot import the drawing into " + args[1]);
    ShapeFileWriter file;
    if (!file.LoadFile(args[1])) return FailInput(args[1], "the shape file does not read back");
    std::printf("%zu tags, %u bytes\n", file.Tags().size(), file.TotalSize());
    for (const auto& tag : file.Tags()) {
        uint32_t size = 0;
        uint16_t code = 0;
        ShapeFileWriter::ParseTagHeader(tag.bytes, size, &code);
        const std::string_view name = GetTagNameByCode(code);
        std::printf("%.*s %u %zu bytes\n", int(name.size()), name.data(), tag.id, tag.bytes.size());
    }
    return kOk;
}

} // namespace cli

} // namespace kvx
