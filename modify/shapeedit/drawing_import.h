// A drawing brought in to replace a shape: an SVG file (or a shape file
// holding groups) read as the shape edit window's Import reads it, then
// flattened into the one shape a shape replacement writes, so the whole
// drawing takes the shape's place.
#pragma once

#include <string>
#include <vector>

namespace kvx {

// The file is a drawing the shape replacement cannot take as it is: an SVG
// file, or a shape file holding more than one shape, groups or texts.
bool IsWholeDrawing(const std::string& path);

// Writes the drawing at `drawingPath` (SVG when its name ends in ".svg",
// any case; a shape file otherwise) as a shape file of one shape at
// `zlsPath` (UTF-8 paths). What the drawing holds that cannot come in goes
// to `notes`. False, with the reason in `error` and no file left at
// `zlsPath`, when nothing of it can be drawn.
bool ImportDrawingAsShape(const std::string& drawingPath, const std::string& zlsPath,
                          std::vector<std::string>& notes, std::string* error = nullptr);

} // namespace kvx
