/*
 * Decides whether a file needs flattening before it can replace a shape, and does that flattening.
 * An SVG is first converted into a shape file at the target path; that file, or the given shape
 * file, is read into a group, and the group's drawing is merged into one shape written over the
 * target. Each failure before that last write goes through Refuse.
 */
#include "modify/shapeedit/drawing_import.h"

#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/shape/shape_file.h"
#include "modify/shapeedit/drawing_flattener.h"
#include "modify/shapeedit/edit_document.h"
#include "modify/svg/svg_reader.h"
#include "swf/parse/bitmap_files.h"
#include "swf/records/define_shape.h"

#include <filesystem>
#include <strings.h>

namespace kvx {

namespace {

bool EndsWithSvg(const std::string& path)
{
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

// Removes whatever an earlier step left at the target, such as the converted SVG. The error code
// overload keeps a missing file from throwing.
bool Refuse(std::string* error, std::string why, const std::string& zlsPath)
{
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::u8path(zlsPath), ignored);
    if (error) *error = std::move(why);
    return false;
}

} // namespace

bool IsWholeDrawing(const std::string& path)
{
    if (EndsWithSvg(path)) return true;
    // Reading makes the file's images, in a model of their own.
    ModelRun run;
    ShapeFileWriter file;
    if (!file.LoadFile(path)) return false;
    size_t parts = 0;
    for (const ShapeFileWriter::TagEntry& tag : file.Tags())
        if (!GetBitmapFileType(tag.code)) ++parts;
    // Images do not count as parts. With a single part left, the last tag is taken as that part,
    // so images are expected ahead of it.
    return parts > 1 || (parts == 1 && !DefineShapeVersion(file.Tags().back().code));
}

bool ImportDrawingAsShape(const std::string& drawingPath, const std::string& zlsPath,
                          std::vector<std::string>& notes, std::string* error)
{
    std::string shapeFile = drawingPath;
    if (EndsWithSvg(drawingPath)) {
        // The SVG import's shape file, read back at once and then replaced
        // by the flat shape.
        CSvgReader reader;
        const bool converted = reader.LoadFile(drawingPath, zlsPath);
        notes.insert(notes.end(), reader.Diagnostics().begin(), reader.Diagnostics().end());
        if (!converted) return Refuse(error, "the drawing cannot be read as SVG", zlsPath);
        shapeFile = zlsPath;
    }
    EditDocument document;
    std::string why;
    const std::unique_ptr<EditGroup> group = document.ReadShapeFile(shapeFile, &why, &notes);
    if (!group) return Refuse(error, why, zlsPath);
    std::vector<PlacedShape> drawing;
    // The placed shapes point into the group, so it must outlive the flattening.
    group->GetDrawing(drawing);
    std::unique_ptr<zelShape> shape = FlattenDrawing(drawing);
    if (!shape || shape->records.empty()) return Refuse(error, "the drawing shows nothing", zlsPath);
    return document.WithModel([&] { return WriteShapeAsZls(*shape, zlsPath, error); });
}

} // namespace kvx
