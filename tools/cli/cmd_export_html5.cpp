// korvex-cli export-movie html5 IN.swf OUT.html [--progress]: the HTML5
// page of a movie with the player script "sprite.js" from the data folder
// beside it. The export reads the movie itself and prints its one-line
// summary on stdout, "0" when no page was made; an empty OUT takes IN's
// name with ".html".
#include "commands.h"

#include "appcore/paths.h"
#include "exportkit/export_context.h"
#include "web/html5/html5_export.h"

#include <cstdio>

namespace cli {

int RunExportHtml5(const Args& args)
{
    constexpr const char* kUsageLine = "export-movie html5 IN.swf OUT.html [--progress]";
    std::vector<std::string> positional;
    bool progress = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--progress")
            progress = true;
        else if (args[i].starts_with("--"))
            return FailUsage(kUsageLine);
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 2) return FailUsage(kUsageLine);
    kvx::ExportContext context;
    context.dataFolder = kvx::GetApplicationFolder();
    context.summary = [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stdout); };
    if (progress)
        context.progress = [](int stage, int value) { std::fprintf(stderr, "progress %d %d\n", stage, value); };
    std::vector<std::string> warnings;
    const bool written = kvx::ExportHtml5Movie(context, positional[0], positional[1], &warnings);
    for (const std::string& warning : warnings) Warn(positional[0], warning);
    if (std::fflush(stdout) != 0 || !written) return kBadInput;
    return warnings.empty() ? kOk : kBadInput;
}

} // namespace cli
