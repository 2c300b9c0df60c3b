/*
 * Turns a movie into one SVG document, gathered in a string stream and saved only once it is
 * complete. The stage size and rectangle are read first, then come the header, the content and the
 * closing tag. A movie with shape definitions is imported into the model and its shapes are split
 * into style groups, whose fills and lines become path elements; otherwise its text definitions
 * are drawn. The stream is only appended to, so one writer serves one picture.
 */
#include "web/svg/svg_writer.h"

#include "exportkit/export_context.h"
#include "exportkit/export_run.h"
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/text/text.h"
#include "model/value/swf_conversions.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/timeline_records.h"
#include "swf/records/tag_code.h"
#include "util/file_io.h"
#include "util/overwrite_prompt.h"
#include "web/html5/html5_writer.h"
#include "web/html5/matrix_text.h"
#include "web/html5/shape_paths.h"
#include "web/svg/svg_counters.h"

#include <locale>

namespace kvx {

namespace {

bool IsShapeDefinition(uint16_t code)
{
    return code == TagCode::DefineShape || code == TagCode::DefineShape2 || code == TagCode::DefineShape3 ||
           code == TagCode::DefineShape4;
}

// The matrix of the first placement of the first frame; the identity when
// there is none.
zelMatrix FirstFrameMatrix(const CSWFSpriteTag& root)
{
    zelMatrix matrix;
    if (root.Frames().empty()) return matrix;
    const auto& placements = root.Frames().front()->Characters();
    // The list may be empty and an entry may lack its value; both leave the identity.
    if (!placements.empty() && placements.front().value) MatrixFromSwf(placements.front().value->matrix, matrix);
    return matrix;
}

// The first point of the first contour written is the last point of the last.
bool IsClosedLine(const StylePath& path)
{
    const Contour* first = nullptr;
    const Contour* last = nullptr;
    for (const Contour& contour : path.contours) {
        if (contour.merged || contour.points.empty()) continue;
        if (!first) first = &contour;
        last = &contour;
    }
    // With no contour written, both pointers are null and the line counts as open. Contours 0,0 to
    // 10,0 and 10,0 to 0,0 make a closed line together, though neither is closed alone.
    return first && first->points.front().SameSpot(last->points.back());
}

} // namespace

SvgIdCounters& SvgCounters()
{
    // Made on the first call and kept until the process ends. Callers get a reference, so their
    // increments carry over to the next file.
    static SvgIdCounters counters;
    return counters;
}

bool MovieHasShapes(const CSWFParse& movie)
{
    if (!movie.GetRoot()) return false;
    for (const CSWFTag* child : movie.GetRoot()->Children())
        if (IsShapeDefinition(child->tagCode)) return true;
    return false;
}

bool ExportSvgFile(const ExportContext& context, const std::string& swfPath, const std::string& svgPath,
                   std::string* error)
{
    const ExportRun run(context);
    // Asked before the movie is parsed, so a file that is kept costs no work.
    if (!ConfirmOverwriteFile(svgPath)) {
        if (error) *error = "kept the existing file " + svgPath;
        return false;
    }
    CSvgWriter writer;
    const bool written = writer.WriteSvgOfMovie(swfPath, svgPath);
    if (!written && error) *error = writer.Error();
    return written;
}

// The global locale may use a decimal comma or group digits, which would break the numbers in path
// data and transforms.
CSvgWriter::CSvgWriter() { out_.imbue(std::locale::classic()); }

bool CSvgWriter::WriteSvgOfMovie(const std::string& swfPath, const std::string& svgPath)
{
    CSWFParse movie;
    if (!movie.ParseFile(swfPath, false) || !movie.GetRoot()) {
        error_ = "cannot read the movie: " + movie.GetLoadError();
        return false;
    }
    WriteSvgOfMovie(movie);
    if (WriteStringToFile(svgPath, out_.str(), false)) return true;
    error_ = "cannot write " + svgPath;
    return false;
}

void CSvgWriter::WriteSvgOfMovie(const CSWFParse& movie)
{
    // Set before anything is written: the header prints the page size, and the glyphs of static
    // texts are shifted by the stage rectangle.
    pageWidth_ = movie.GetStageWidth();
    pageHeight_ = movie.GetStageHeight();
    frameRect_ = movie.GetStageRect();
    WriteSvgHeader();
    if (movie.GetRoot() && MovieHasShapes(movie)) {
        // Declared first and so destroyed last, after the imported library.
        const ModelRun model;
        auto library = std::make_unique<zelLibrary>();
        library->onComponentRead = CHtml5Writer::OnHtml5ComponentRead;
        library->textFactory = [] { return std::make_unique<zelText>(); };
        zelDataKeeper& keeper = zelDataKeeper::Instance();
        keeper.analysis.MotionAnalysePrecision = 1;
        keeper.analysis.GenerateGuideLine = false;
        const ImportedMovie imported = ImportSWF(movie, SwfImportOptions{}, nullptr, std::move(library));
        const zelLibrary::IdIndex index(*imported.library);
        const CSWFSpriteTag& root = *movie.GetRoot();
        const zelMatrix matrix = FirstFrameMatrix(root);
        // In the order of the movie's records, so that the output is the
        // same from one run to the next.
        for (const CSWFTag* child : root.Children()) {
            if (!IsShapeDefinition(child->tagCode)) continue;
            const zelObj* shape = imported.library->FindComponent(child->characterId);
            // A definition that the library does not hold as a shape is passed over. All shapes
            // share the one matrix.
            if (shape && shape->IsType(GObjShape)) WriteSvgShapeGroup(static_cast<const zelShape&>(*shape), matrix);
        }
    } else if (movie.GetRoot()) {
        WriteSvgOfTexts(movie);
    }
    // Without a root, the header and this tag still make a complete, empty picture.
    out_ << "</svg>\n";
}

void CSvgWriter::WriteSvgHeader()
{
    out_ << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         << "<svg version=\"1.1\" id=\"Layer_1\"\n"
         << "xmlns=\"http://www.w3.org/2000/svg\"\n"
         << "xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
         << "width=\"" << pageWidth_ << "px\" " << "height=\"" << pageHeight_ << "px\"\n"
         << "xml:space=\"preserve\">\n";
}

void CSvgWriter::WriteSvgShapeGroup(const zelShape& shape, const zelMatrix& matrix)
{
    const int n = SvgCounters().group++;
    out_ << "<g " << "id=\"" << n << "\" transform=\"" << MatrixText(matrix) << "\">\n";
    for (const StyleGroup& group : SplitShapeIntoPaths(shape)) WriteSvgGroupPaths(group);
    out_ << "</g>\n";
}

void CSvgWriter::WriteSvgGroupPaths(const StyleGroup& group)
{
    // A path whose style index lies beyond the group's lists is left out:
    // without a style there is no path start to write it under.
    for (const auto& [index, path] : group.fillPaths) {
        const zelFillStyle* fill = group.FillStyle(index);
        if (!fill) continue;
        // Fetched before the tag is opened: whatever the call itself writes to the output must not
        // land inside the path element.
        const std::string style = SvgFillStyleText(*fill);
        out_ << "<path style=\"" << style << "\" d=\"";
        BuildSvgPathData(path, out_);
        out_ << "\" />\n";
    }
    // Lines come after the fills of their group, so that strokes are painted over them.
    for (const auto& [index, path] : group.linePaths) {
        const zelLineStyle* line = group.LineStyle(index);
        if (!line) continue;
        const std::string style = SvgStrokeStyleText(*line);
        out_ << "<path style=\"fill:none;" << style << "\" d=\"";
        BuildSvgPathData(path, out_);
        // The "z" joins the two ends like any other corner; without it each would get a line cap.
        if (IsClosedLine(path)) out_ << "z";
        out_ << "\" />\n";
    }
}

} // namespace kvx
