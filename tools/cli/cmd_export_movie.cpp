// korvex-cli export-movie FORMAT IN.swf OUT [--version N] [--no-folders]
//                         [--progress] [--summary]
// exports a whole movie headless, as the export dialogs and the batch do.
// FORMAT is one of the formats of kFormats, or html5, html5-sprite, svg,
// flex or mxml, which have commands of their own. --progress prints every (stage, value) report on stderr as
// "progress <stage> <value>"; --summary prints the export's one-line summary
// on stdout. What could not be written goes to stderr as warnings; the exit
// status is 0 when everything was written, 1 when the input cannot be read or
// something was not written, 2 for wrong usage.
//
// fla: the FLA driver writes the document, its class files and its project.
#include "commands.h"

#include "appcore/app_folders.h"
#include "appcore/app_identity.h"
#include "appcore/paths.h"
#include "exportkit/export_context.h"
#include "fla/export_core.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"
#include "xfl/packing/xfl_packing.h"
#include "xfl/xfl_export.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace kvx {

namespace cli {

namespace {

constexpr const char* kExportMovieUsage =
    "export-movie {fla|xfl|xfl-zip|html5|html5-sprite|svg|flex|mxml} IN.swf OUT [--version N] [--no-folders] "
    "[--id N] [--progress] [--summary]";

struct ExportOptions {
    std::string format;
    std::string in;
    std::string out;
    // The target version (the FLA format's, 6 to 11); 10 unless given.
    int version = 10;
    // Library folders for fonts and symbols in the authoring documents.
    bool libraryFolders = true;
    bool progress = false;
    bool summary = false;
};

using Exporter = int (*)(kvx::ExportContext& context, const CSWFParse& movie, const ExportOptions& options);

int ExportFlaDocument(kvx::ExportContext& context, const CSWFParse& movie, const ExportOptions& options);
int ExportXflFolder(kvx::ExportContext& context, const CSWFParse& movie, const ExportOptions& options);
int ExportXflZip(kvx::ExportContext& context, const CSWFParse& movie, const ExportOptions& options);

struct MovieFormat {
    std::string_view name;
    Exporter run;
};

constexpr MovieFormat kFormats[] = {
    {"fla", ExportFlaDocument},
    {"xfl", ExportXflFolder},
    {"xfl-zip", ExportXflZip},
};

bool ParseExportOptions(const Args& args, ExportOptions& options)
{
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        unsigned long number = 0;
        if (arg == "--version" && i + 1 < args.size() && ParseNumber(args[i + 1], number) && number <= 255) {
            options.version = int(number);
            ++i;
        } else if (arg == "--no-folders") {
            options.libraryFolders = false;
        } else if (arg == "--progress") {
            options.progress = true;
        } else if (arg == "--summary") {
            options.summary = true;
        } else if (arg.starts_with("--") || arg.empty()) {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 3) return false;
    options.format = positional[0];
    options.in = positional[1];
    options.out = positional[2];
    return true;
}

// The document through the FLA driver; the path as given (it needs a
// folder and an extension).
int ExportFlaDocument(kvx::ExportContext& context, const CSWFParse& movie, const ExportOptions& options)
{
    kvx::CFLAExportCore core(context);
    core.options.targetVersion = options.version;
    core.options.createLibraryFolders = options.libraryFolders;
    const bool exported = core.ExportFla(movie, options.out);
    for (const std::string& warning : core.Warnings()) Warn(options.in, warning);
    if (!exported) {
        const char* why = core.Result() == kvx::FlaExportResult::Cancelled ? "the export was cancelled"
                          : core.Result() == kvx::FlaExportResult::Stopped ? "the export was stopped"
                                                                           : "";
        return FailInput(options.out, *why ? why : core.Error());
    }
    context.summary("fla: " + DisplayText(options.out) + ", project " +
                    (core.ProjectWritten() ? "written" : "not written"));
    return core.Warnings().empty() ? kOk : kBadInput;
}

// What an authoring document's summary says of it: written whole, written
// with what the warnings name left out, or not written.
std::string WrittenText(bool written, size_t warnings)
{
    if (!written) return "not written";
    if (warnings == 0) return "written";
    return "written, " + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
}

// An authoring document's status: 0 when written whole, 1 when not or when
// something in it was left out (as the warnings say).
int DocumentStatus(bool written, size_t warnings, const std::string& out, const char* notWritten)
{
    if (!written) return FailInput(out, notWritten);
    return warnings == 0 ? kOk : kBadInput;
}

// xfl: OUT is <folder>/<name>.xfl; the document folder is <folder>/<name>.
int ExportXflFolder(kvx::ExportContext& context, const CSWFParse& movie, const ExportOptions& options)
{
    kvx::XFLExport exporter(context);
    exporter.createLibraryFolder = options.libraryFolders;
    const bool written = exporter.Export(movie, options.out);
    const std::vector<std::string>& problems = exporter.Problems();
    for (const std::string& problem : problems) Warn(options.out, problem);
    if (exporter.Items())
        context.summary("xfl: " + std::to_string(exporter.Items()->objects.size()) + " library items, " +
                        WrittenText(written, problems.size()));
    return DocumentStatus(written, problems.size(), options.out, "the XFL document was not written");
}

// xfl-zip: OUT is the ".fla" archive; class files and the project go beside it.
int ExportXflZip(kvx::ExportContext& context, const CSWFParse& movie, const ExportOptions& options)
{
    kvx::XflPackingOptions packing;
    packing.createLibraryFolder = options.libraryFolders;
    std::vector<std::string> problems;
    const bool written = kvx::ExportMovieAsXfl(context, movie, options.out, packing, problems);
    for (const std::string& problem : problems) Warn(options.out, problem);
    context.summary("xfl-zip: " + WrittenText(written, problems.size()));
    return DocumentStatus(written, problems.size(), options.out, "the zipped XFL document was not written");
}

} // namespace

int RunExportMovie(const Args& args)
{
    if (!args.empty() && (args[0] == "flex" || args[0] == "mxml")) return RunExportFlex(args);
    if (!args.empty() && (args[0] == "html5" || args[0] == "html5-sprite")) return RunExportHtml5(args);
    if (!args.empty() && args[0] == "svg") return RunExportSvg(args);
    ExportOptions options;
    if (!ParseExportOptions(args, options)) return FailUsage(kExportMovieUsage);
    const MovieFormat* format = nullptr;
    for (const MovieFormat& f : kFormats)
        if (f.name == options.format) format = &f;
    if (!format) return FailUsage(kExportMovieUsage);

    CMySWFParse movie;
    if (!movie.ParseFile(options.in, false)) return FailInput(options.in, "cannot read input: " + movie.GetLoadError());
    if (!movie.GetLoadWarning().empty()) Warn(options.in, movie.GetLoadWarning());

    kvx::ExportContext context;
    context.dataFolder = kvx::GetApplicationFolder();
    context.productText = GetProductUrlText();
    context.localDataFolder = kvx::LocalDataFolder();
    if (options.progress)
        context.progress = [](int stage, int value) { std::fprintf(stderr, "progress %d %d\n", stage, value); };
    if (!options.summary) context.summary = [](std::string_view) {};
    const int status = format->run(context, movie, options);
    return std::fflush(stdout) == 0 ? status : kBadInput;
}

} // namespace cli

} // namespace kvx
