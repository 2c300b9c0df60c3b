// The drawing a ".zls" shape file holds, as the shape edit window's groups.
// A file the SVG import wrote holds shapes, edit texts and sprites (the
// drawing's groups, with placements that move, tint and clip): shapes come
// in as they are, texts as the outlines of their glyphs, sprites as nested
// groups whose characters keep their placements' matrices and colour
// transforms, and a placement with a clip depth cuts the placements it
// masks down to its area. The definitions no sprite places are the
// drawing's top level, in file order.
#pragma once

#include "modify/shapeedit/edit_group.h"

#include <memory>
#include <string>
#include <vector>

namespace kvx {

class ShapeFileWriter;
class zelShapeParser;

struct ShapeFileDrawing {
    std::unique_ptr<EditGroup> group;
    // What was left out, one line each.
    std::vector<std::string> notes;
};

// Shapes are parsed with `parser`, which holds the file's images under
// their file ids. Runs with the document's model as the current one. No
// group, with the reason in `error`, when the file holds nothing to draw or
// more parts than a drawing may have.
ShapeFileDrawing ReadShapeFileDrawing(const ShapeFileWriter& file, zelShapeParser& parser, std::string* error);

} // namespace kvx
