// korvex-cli export-movie svg IN.swf OUT.svg: the standalone SVG picture of
// a small movie's first frame (its shapes, or else its texts). The export
// reads the movie itself; an existing OUT is replaced.
#include "commands.h"

#include "exportkit/export_context.h"
#include "web/svg/svg_writer.h"

namespace kvx {

namespace cli {

int RunExportSvg(const Args& args)
{
    constexpr const char* kUsageLine = "export-movie svg IN.swf OUT.svg";
    if (args.size() != 3 || args[1].starts_with("--") || args[2].starts_with("--")) return FailUsage(kUsageLine);
    const kvx::ExportContext context;
    std::string error;
    if (!kvx::ExportSvgFile(context, args[1], args[2], &error)) return FailInput(args[1], error);
    return kOk;
}

} // namespace cli

} // namespace kvx
