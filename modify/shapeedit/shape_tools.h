// The drawing tools' codes and parameters, the ribbon galleries' item
// tables, and the primitive shapes the drawing tools make.
//
// Design of the tools (how each behaves is ours to choose):
// - Straight Line: one straight edge from the press to the release point,
//   drawn with the current line only.
// - Curves: a freehand path through the pointer's points, smoothed into
//   quadratic curves whose anchors are the midpoints between the points and
//   whose controls are the points; current line only.
// - Oval (Round Shape: a circle): eight quadratic arcs inside the dragged
//   box; current fill and line.
// - Rectangle (Square: equal sides): four edges of the dragged box.
// - Round Rectangle: the box with quadratic corners of the set radius
//   (twips), cut to half the shorter side.
// - Polygon and Star: regular, centred on the box, the first point straight
//   up, radius half the box's shorter side; a star's inner points lie at
//   half that radius.
// - Pen: a click adds a corner anchor, a press dragged away makes the edge
//   arriving there a curve (its control mirrors the drag); a click on the
//   first anchor closes the path (filled and outlined), a double click ends
//   it open (line only). The path becomes a new shape item.
// - Add / Delete Anchor Point and Subselect work on the edges of the shape
//   item under the pointer (shape_paths.h): split the nearest edge at the
//   nearest point; remove the nearest anchor, joining its two edges; drag an
//   anchor (or a curve's control) to a new place.
// - Brush: a filled outline around the pointer's path, the brush size wide,
//   of the current fill colour, as a new shape item; style 0 has round ends,
//   the other styles square ones.
// - Eraser: cuts away what the eraser's round pen covers from the shape
//   items of the edited group (shape_paths.h: EraseEdges); an item left with
//   no edge is removed.
// - Fill / Stroke: set the fills or lines of the item under the pointer to
//   the current ones; Eyedropper: take the fill and line of the item under
//   the pointer.
// - Gradient Transform: a press on an item with a gradient or bitmap fill
//   shows that fill's handles (fill_transform.h): the centre moves it, the
//   side handles scale it along its own axes, the corner handle turns it.
// - Lasso: the pointer's path encloses the items to select.
// - Transform: the selection's corner handles scale it about the opposite
//   corner, the handle above its top turns it about its centre; elsewhere it
//   moves like Select.
#pragma once

#include "model/value/color.h"
#include "model/value/rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvx {

class zelFillStyle;
class zelShape;

// The drawing window's tool codes (`StartTool`).
enum ShapeToolCode : int32_t {
    ToolNone = 0,
    ToolLine = 5,
    ToolRectangle = 6,
    ToolRoundRectangle = 7,
    ToolOval = 8,
    ToolPolygon = 9,
    ToolStar = 10,
    ToolCurves = 12,
    ToolPen = 13,
    ToolAddAnchor = 14,
    ToolDeleteAnchor = 15,
    ToolBrush = 16,
    ToolEraser = 17,
    ToolEyedropper = 28,
    ToolStroke = 29,
    ToolFill = 30,
    ToolGradientTransform = 31,
    ToolUngroup = 33,
    ToolSelect = 35,
    ToolSubselect = 36,
    ToolTransform = 37,
    ToolLasso = 38,
    ToolDelete = 44,
    ToolGroup = 47,
    ToolAlign = 48,
    ToolArrange = 49,
};

// The values the tools draw with (`SetOvalParam`, `SetRectangleParam`,
// `SetPolygonParam`, `SetStarParam`, `SetBrushParam`, `SetEraserParam`).
struct ShapeToolParams {
    bool ovalRound = false;
    int32_t rectangleRadius = 0;  // twips
    bool rectangleSquare = false;
    int32_t polygonSides = 5;
    int32_t starPoints = 5;
    int32_t brushStyle = 0;
    int32_t brushSize = 500;
    int32_t eraserStyle = 0;
    int32_t eraserSize = 500;
    zelColor eraserColor{255, 255, 255, 255};
};

// One colour of a gradient at its place (ratio 0 to 255 along it).
struct GradientStop {
    uint8_t ratio = 0;
    zelColor color;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// A gradient fill as the tools draw it: its stops in ascending ratios,
// stretched over the drawn shape's box (radial: the circle inside it).
struct ToolGradient {
    bool radial = false;
    std::vector<GradientStop> stops;
    friend bool operator==(const ToolGradient&, const ToolGradient&) = default;
};

// The current fill and line: no fill or a width of 0 draws none. With a
// gradient the shapes are filled with it; the fill colour stays the solid
// one (the brush paints with it).
struct ToolStyle {
    std::optional<zelColor> fill = zelColor(0x33, 0x66, 0xCC);
    std::optional<ToolGradient> gradient;
    int32_t lineWidth = 20;  // twips
    zelColor lineColor{0, 0, 0};
};

// The fill the style gives a shape whose edges span `box` (twips): solid,
// or its gradient stretched over the box; null without a fill.
std::unique_ptr<zelFillStyle> MakeToolFill(const ToolStyle& style, const Rect& box);

// `StartTool` with its parameter.
struct ToolStart {
    int32_t tool = ToolNone;
    int32_t parameter = 0;
    friend bool operator==(const ToolStart&, const ToolStart&) = default;
};

// What asks for a custom setting: its mode (0 radius, 1 polygon sides, 2 star
// points) and the stored value; the value the user confirmed, or none.
using CustomSettingPrompt = std::function<std::optional<int32_t>(int32_t mode, int32_t value)>;

// The custom tool values the window keeps.
struct CustomToolValues {
    int32_t radius = 7;  // pixels
    int32_t starPoints = 11;
    int32_t polygonSides = 11;
};

// Tool list item n (0-27): sets the parameter the item names (asking the
// dialog for the custom items, whose stored value is used whether or not
// the user confirms) and returns the tool to start; none past 27.
std::optional<ToolStart> ChooseToolListItem(int32_t n, ShapeToolParams& params, CustomToolValues& custom,
                                            const CustomSettingPrompt& dialog);
// Layout item n: align or match (48, n) below 11, arrange (49, n - 11) from 11.
ToolStart LayoutItemTool(int32_t n);
// Brush or eraser item n: style n / 10, size (10 - n mod 10) x 50.
void SetBrushItem(int32_t n, ShapeToolParams& params);
void SetEraserItem(int32_t n, ShapeToolParams& params);

// A point in twips.
struct TwipPoint2 {
    int32_t x = 0;
    int32_t y = 0;
};

// The shape a drawing tool makes from a drag from `from` to `to` (line,
// rectangles, oval, polygon, star); null for other tools or an empty box.
std::unique_ptr<zelShape> MakePrimitiveShape(int32_t tool, const ShapeToolParams& params, const ToolStyle& style,
                                             TwipPoint2 from, TwipPoint2 to);
// The Curves tool's path through the points; null for fewer than two.
std::unique_ptr<zelShape> MakeCurveShape(const std::vector<TwipPoint2>& points, const ToolStyle& style);

// One anchor of the pen's path; the edge arriving at it is a curve through
// `control` when there is one.
struct PenAnchor {
    TwipPoint2 point;
    std::optional<TwipPoint2> control;
};
// The pen's path: closed (back to the first anchor, through its control)
// with the current fill and line, open with the line only. Null for fewer
// than two anchors, or an open path with no line to draw.
std::unique_ptr<zelShape> MakePenShape(const std::vector<PenAnchor>& anchors, bool closed, const ToolStyle& style);
// The brush's stroke along the points as a filled outline `size` twips
// wide, of the current fill colour (else the line colour), without a line;
// one point (or points closer than a brush step) gives a dot. Self-crossing
// strokes are one outline, so their crossings follow the renderer's rule.
std::unique_ptr<zelShape> MakeBrushShape(const std::vector<TwipPoint2>& points, int32_t size, int32_t brushStyle,
                                         const ToolStyle& style);

} // namespace kvx
