/*
 * Puts several exporters behind one interface in which each writer returns true or leaves a reason
 * in error. The SVG, FLA and HTML5 writers each build a fresh ExportContext through Fill, so one
 * call's context does not carry over to the next. WriteSvg and WriteFla start from a movie file,
 * the shape and sprite writers from records of a parsed movie. WriteMxml depends on the Flex
 * context having been set beforehand.
 */
#include "export/core/exporter_authoring_writers.h"

#include "browser/core/flex_export_context.h"
#include "export/core/batch_file_export.h"
#include "export/core/export_fla.h"
#include "export/core/export_context_defaults.h"
#include "exportkit/export_context.h"
#include "model/shape/shape_file.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "web/html5/html5_export.h"
#include "web/svg/svg_writer.h"

namespace kvx {

ExporterAuthoringWriters::ExporterAuthoringWriters(const FlaExportSettings& flaSettings,
                                                   std::function<void(ExportContext&)> fillContext)
    : flaSettings_(flaSettings), fillContext_(std::move(fillContext))
{
}

bool ExporterAuthoringWriters::IsAvailable(AuthoringFormat) const { return true; }

void ExporterAuthoringWriters::Fill(ExportContext& context) const
{
    // Callers without a filler still find the player script and product text.
    FillContextDefaults(context);
    // The results are told by the caller, not on standard output.
    context.summary = [](std::string_view) {};
    // Runs last so that the caller can replace any default, the silent summary included. The test
    // is needed because calling an empty std::function throws.
    if (fillContext_) fillContext_(context);
}

bool ExporterAuthoringWriters::WriteSvg(const std::string& swfPath, const std::string& svgPath, std::string& error)
{
    ExportContext context;
    Fill(context);
    return ExportSvgFile(context, swfPath, svgPath, &error);
}

bool ExporterAuthoringWriters::WriteShapeFile(const CMySWFParse& movie, const CSWFTag& shape, const std::string& path,
                                              std::string& error)
{
    ShapeFileWriter writer;
    // A count of 0 means nothing was added, so no file is written.
    if (writer.AddCharacterWithDependencies(movie, shape) == 0) {
        error = "the shape's record could not be read";
        return false;
    }
    if (writer.WriteFile(path)) return true;
    error = writer.LastError().empty() ? "cannot write the file" : writer.LastError();
    return false;
}

bool ExporterAuthoringWriters::WriteFla(const std::string& swfPath, const std::string& flaPath, std::string& error)
{
    std::unique_ptr<CMySWFParse> movie;
    // Failure to open arrives as an exception and is turned into the error text here; exceptions
    // of other types pass through to the caller.
    try {
        movie = OpenMovieForExport(swfPath);
    } catch (const BatchExportError& e) {
        error = e.what();
        return false;
    }
    if (!movie) {
        error = "the movie the document is made from is missing";
        return false;
    }
    // A copy, so the run's two values do not stick in flaSettings_. The exporter holds a reference
    // to it, so it must live until ExportMovie has returned.
    FlaExportSettings settings = flaSettings_;
    const FlaRunSettings run = GetFlaRunSettings();
    settings.versionSelect = run.versionSelect;
    settings.exportedAction = run.exportedAction;
    ExportContext context;
    Fill(context);
    CExportFLA exporter(context, settings);
    // Documents of single records open nothing afterwards.
    if (exporter.ExportMovie(*movie, flaPath, nullptr)) return true;
    // Error() is empty after a cancellation, so that case gets its own text.
    error = exporter.Cancelled() ? "the export was cancelled" : exporter.Error();
    return false;
}

bool ExporterAuthoringWriters::WriteSpriteHtml5(const CMySWFParse& movie, const CSWFTag& sprite,
                                                const std::string& path, std::string& error)
{
    ExportContext context;
    Fill(context);
    std::vector<std::string> warnings;
    if (ExportHtml5Sprite(context, movie, sprite, path, &warnings)) return true;
    // The first warning serves as the reason; after a success the warnings are dropped.
    error = warnings.empty() ? "the page could not be written" : warnings.front();
    return false;
}

// The entries come from the current movie's Flex context.
bool ExporterAuthoringWriters::WriteMxml(const FlexEntry& entry, const std::string& path, std::string& error)
{
    const FlexExportContext* context = GetFlexExportContext();
    std::string text;
    // Tested from left to right, so the builder is called only when the context, the record and
    // the builder itself exist. Each of these failures gives the same message.
    if (!context || !entry.record || !context->classes.buildMxml || !context->classes.buildMxml(*entry.record, text)) {
        error = "the class could not be rebuilt as MXML";
        return false;
    }
    if (WriteStringToFile(path, text, false)) return true;
    error = "cannot write the file";
    return false;
}

} // namespace kvx
