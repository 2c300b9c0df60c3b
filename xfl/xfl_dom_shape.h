// The XFL markup of a model shape: one DOMShape per run of records that
// share style lists, with its fills, its strokes and its edges as the
// authoring tool's path texts ("!" move, "|" line, "[" quadratic curve).
// Shape symbols and frames that hold a shape directly both use it.
#pragma once

#include "model/shape/shape.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class XmlElement;
struct XflContext;

using XflShapeRecords = std::vector<std::unique_ptr<zelShapeRecord>>;
using XflFillStyles = std::vector<std::unique_ptr<zelFillStyle>>;
using XflLineStyles = std::vector<std::unique_ptr<zelLineStyle>>;

// Appends a DOMShape of the records from `at` with these style lists and
// leaves `at` on the style change that brings the next lists, or at the
// end. The record at `at` opens the shape: its new lists (if any) are the
// ones given. Style indexes are written as stored, even past their lists.
void BuildXflDomShape(XmlElement& parent, XflShapeRecords::const_iterator& at, XflShapeRecords::const_iterator end,
                      const XflFillStyles& fills, const XflLineStyles& lines, const XflContext& context);
// A whole shape (all of its records) as one DOMShape with its own lists,
// as a frame holds a shape directly.
void BuildXflDomShape(XmlElement& parent, const zelShape& shape, const XflContext& context);
// FillStyle with its 1-based index, holding the fill's content.
void BuildXflFillStyleElement(const zelFillStyle& fill, XmlElement& fills, int index, const XflContext& context);
// The fill's content (SolidColor, LinearGradient, RadialGradient or
// BitmapFill) appended to the parent; nothing for a fill of no known type.
void BuildXflFillStyle(const zelFillStyle& fill, XmlElement& parent, const XflContext& context);
// A strokes element of its own, holding StrokeStyle with the 1-based index
// and its SolidStroke.
void BuildXflStrokeStyle(const zelLineStyle& line, XmlElement& domShape, int index, const XflContext& context);
// The path text without its last move: a path always ends by re-stating
// where its last segment ended. The whole text when it holds no move.
std::string StripTrailingMove(std::string_view path);

} // namespace kvx
