#include "export/core/fla_conversion.h"

#include "appcore/app_folders.h"
#include "appcore/app_identity.h"
#include "appcore/folder_tree.h"
#include "appcore/lang_manager.h"
#include "appcore/movie_file_recognition.h"
#include "appcore/paths.h"
#include "browser/core/unreadable_movie.h"
#include "export/core/export_fla.h"
#include "export/core/export_context_defaults.h"
#include "exportkit/export_context.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kvx {

namespace {

constexpr unsigned kNotAMovie = 62111;     // "\"%s\" is not a valid SWF file."
constexpr unsigned kExported = 148;        // "'%s' has been exported successfully."

std::string FileNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// A bare file name lies in the working folder; the document goes beside it.
std::string FolderBeside(std::string_view path)
{
    const std::string folder = FolderOf(path);
    return folder.empty() ? "./" : folder;
}

} // namespace

std::string DefaultFlaPath(std::string_view swfPath)
{
    std::string name = FileNameOf(swfPath);
    // Only the file name's own extension goes; a name that is all extension keeps it.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return FolderBeside(swfPath) + "~" + name + ".fla";
}

bool ConvertSwfToFla(const std::string& swfPath, std::string target, const FlaExportSettings& settings,
                     const std::atomic<bool>& cancel, const FlaConversionSink& sink)
{
    const auto tell = [&](const std::u16string& text) {
        if (sink.message) sink.message(text);
    };
    if (!IsSwfMovieFile(swfPath)) {
        tell(FormatLangString(kNotAMovie, {swfPath}));
        return false;
    }
    if (target.empty()) target = DefaultFlaPath(swfPath);
    // The folder is tested with a file of our own: an existing document stays
    // untouched until a complete new one replaces it.
    const std::string folder = FolderOf(target);
    if (!CanMakeFileIn(folder.empty() ? "." : folder)) {
        tell(NativeUtf8ToWide(target + ": " + std::strerror(errno)));
        return false;
    }

    CMySWFParse movie;
    movie.SetDecompileWhileParsing(true);
    if (sink.parseProgress) movie.SetProgressCallback(sink.parseProgress);
    const bool parsed = movie.ParseFile(swfPath, false);
    if (cancel.load()) return false;
    if (!parsed) {
        tell(FormatLangString(UnreadableMovieMessage(movie), {FileNameOf(swfPath)}));
        return false;
    }
    if (!movie.GetCutShortWarning().empty() && sink.warning) sink.warning(movie.GetCutShortWarning());

    ExportContext context;
    FillContextDefaults(context);
    context.summary = [](std::string_view) {};
    context.progress = [&](int stage, int value) {
        if (cancel.load()) context.cancel = true;
        if (sink.exportProgress) sink.exportProgress(stage, value);
    };
    context.keepAlive = [&] {
        if (cancel.load()) context.cancel = true;
    };
    CExportFLA exporter(context, settings);
    if (!exporter.ExportMovie(movie, target, nullptr)) {
        if (!exporter.Cancelled() && !cancel.load()) tell(NativeUtf8ToWide(target + ": " + exporter.Error()));
        return false;
    }
    for (const std::string& warning : exporter.Warnings()) tell(NativeUtf8ToWide(target + ": " + warning));
    // No window to offer the document in: the question becomes a statement.
    if (settings.exportedAction == 0 || settings.exportedAction == 1) tell(FormatLangString(kExported, {target}));
    return true;
}

} // namespace kvx
