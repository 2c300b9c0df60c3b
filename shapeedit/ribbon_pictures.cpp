/*
 * Draws the ribbon's pictures in code instead of loading them. Each public function makes a Sketch
 * of the wanted size, draws with coordinates from 0 to 1 and takes the bitmap with Done, which
 * ends the sketch. Pen and brush stay set until changed, so the order of calls matters both for
 * the colours and for which shape covers which. DisabledPicture and CheckedPicture derive a
 * button's other states from a finished picture.
 */
#include "shapeedit/ribbon_pictures.h"

#include "modify/shapeedit/edit_commands.h"
#include "shapeedit/shape_edit_ribbon.h"
#include "shapeedit/shape_edit_window.h"

#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace kvx {

namespace {

using namespace shapeedit_ids;

const wxColour kInk(40, 60, 90);
const wxColour kPaint(90, 150, 220);
const wxColour kAccent(220, 120, 40);

// Draws on a transparent square in unit coordinates (0..1 across), so each
// picture is written once for every size.
class Sketch {
public:
    // Starts every picture with an ink pen and no fill, which the drawing functions count on.
    explicit Sketch(int size) : size_(size), image_(size, size)
    {
        image_.InitAlpha();
        // InitAlpha makes the image opaque, so the alpha is zeroed to begin with an empty,
        // transparent square.
        std::fill_n(image_.GetAlpha(), size * size, 0);
        context_.reset(wxGraphicsContext::Create(image_));
        context_->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        Pen(kInk);
        Brush(wxNullColour);
    }
    // The context is gone after this, so no drawing call may follow on the same sketch.
    wxBitmap Done()
    {
        context_.reset();  // writes the drawing back into the image
        return wxBitmap(image_);
    }

    // An invalid colour means no outline. The width is a share of the picture's size but at least
    // one pixel: 0.05 at size 16 would be 0.8 and becomes 1.
    void Pen(const wxColour& colour, double width = 0.07)
    {
        if (!colour.IsOk()) {
            context_->SetPen(wxNullPen);
            return;
        }
        context_->SetPen(context_->CreatePen(wxGraphicsPenInfo(colour).Width(std::max(1.0, width * size_))));
    }
    // An invalid colour such as wxNullColour means no fill.
    void Brush(const wxColour& colour)
    {
        context_->SetBrush(colour.IsOk() ? wxBrush(colour) : *wxTRANSPARENT_BRUSH);
    }
    void Line(double x1, double y1, double x2, double y2) { context_->StrokeLine(X(x1), X(y1), X(x2), X(y2)); }
    void Rect(double x, double y, double w, double h) { context_->DrawRectangle(X(x), X(y), X(w), X(h)); }
    void RoundRect(double x, double y, double w, double h, double r)
    {
        context_->DrawRoundedRectangle(X(x), X(y), X(w), X(h), X(r));
    }
    void Ellipse(double x, double y, double w, double h) { context_->DrawEllipse(X(x), X(y), X(w), X(h)); }
    // A closed outline through the points (unit coordinates).
    void Polygon(const std::vector<wxPoint2DDouble>& points)
    {
        wxGraphicsPath path = context_->CreatePath();
        for (size_t i = 0; i < points.size(); ++i) {
            if (i == 0) path.MoveToPoint(X(points[i].m_x), X(points[i].m_y));
            else path.AddLineToPoint(X(points[i].m_x), X(points[i].m_y));
        }
        path.CloseSubpath();
        // DrawPath fills with the current brush as well as drawing the outline; Curve and Arrow
        // only stroke theirs.
        context_->DrawPath(path);
    }
    void Curve(double x1, double y1, double cx, double cy, double x2, double y2)
    {
        wxGraphicsPath path = context_->CreatePath();
        path.MoveToPoint(X(x1), X(y1));
        path.AddQuadCurveToPoint(X(cx), X(cy), X(x2), X(y2));
        context_->StrokePath(path);
    }
    // An arc around (cx, cy) from one angle to another (radians), with an
    // arrow head at its end.
    void Arrow(double cx, double cy, double r, double from, double to)
    {
        wxGraphicsPath path = context_->CreatePath();
        // The y axis points down, so a growing angle turns clockwise on the screen, and the last
        // argument says which way to go.
        path.AddArc(X(cx), X(cy), X(r), from, to, to > from);
        context_->StrokePath(path);
        const double ex = cx + r * std::cos(to), ey = cy + r * std::sin(to);
        // The head points along the arc's tangent, a quarter turn from the radius in the direction
        // of travel. An arc growing to angle 0 ends at the right of the circle with its head
        // pointing down.
        const double direction = to + (to > from ? 1 : -1) * std::numbers::pi / 2;
        Head(ex, ey, direction);
    }
    // A straight arrow from one point to another.
    void StraightArrow(double x1, double y1, double x2, double y2)
    {
        Line(x1, y1, x2, y2);
        Head(x2, y2, std::atan2(y2 - y1, x2 - x1));
    }
    void Picture(const wxBitmap& picture) { context_->DrawBitmap(picture, 0, 0, size_, size_); }
    void Text(const wxString& text, const wxColour& colour)
    {
        double width = 0, height = 0;
        // Tries pixel heights from half the picture's size downwards until the text leaves a pixel
        // free on each side; size 32 starts at 16. At 5 it is drawn even if still too wide.
        for (int points = std::max(6, size_ / 2); points >= 5; --points) {
            context_->SetFont(wxFont(wxFontInfo(wxSize(0, points)).Bold()), colour);
            context_->GetTextExtent(text, &width, &height);
            if (width <= size_ - 2) break;
        }
        context_->DrawText(text, (size_ - width) / 2, (size_ - height) / 2);
    }

private:
    // Serves both axes, as the picture is square.
    double X(double unit) const { return unit * size_; }
    // Two strokes run back from the tip, each turned 0.5 radians to one side of the arrow's line.
    void Head(double x, double y, double direction)
    {
        const double a = 0.16, spread = 0.5;
        Line(x, y, x - a * std::cos(direction - spread), y - a * std::sin(direction - spread));
        Line(x, y, x - a * std::cos(direction + spread), y - a * std::sin(direction + spread));
    }

    int size_;
    wxImage image_;
    // Declared after image_ so that it is destroyed first; the context writes into the image when
    // it goes.
    std::unique_ptr<wxGraphicsContext> context_;
};

// A regular polygon (inner == outer) or star inside the unit square.
std::vector<wxPoint2DDouble> StarPoints(int corners, double outer, double inner)
{
    std::vector<wxPoint2DDouble> points;
    // A star has an inner point between every two corners: 5 corners take 10 steps of 36 degrees,
    // odd steps using the inner radius. The exact comparison works because callers pass the same
    // literal twice for a polygon.
    const int steps = inner == outer ? corners : corners * 2;
    for (int i = 0; i < steps; ++i) {
        const double radius = (i % 2 == 1 && inner != outer) ? inner : outer;
        // Starts at -90 degrees, which puts the first corner at the top.
        const double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / steps;
        points.push_back({0.5 + radius * std::cos(angle), 0.52 + radius * std::sin(angle)});
    }
    return points;
}

// Clears the brush afterwards but leaves the pen, so the caller can go on with its own marks.
void PenNib(Sketch& sketch)
{
    sketch.Brush(kInk);
    sketch.Polygon({{0.15, 0.85}, {0.3, 0.45}, {0.55, 0.2}, {0.8, 0.45}, {0.55, 0.7}});
    sketch.Brush(wxNullColour);
}

// Leaves its brush set, so anything closed drawn afterwards would be filled as well.
void Pointer(Sketch& sketch, bool filled)
{
    sketch.Brush(filled ? kInk : *wxWHITE);
    sketch.Polygon({{0.25, 0.1}, {0.25, 0.8}, {0.42, 0.63}, {0.55, 0.9}, {0.65, 0.85}, {0.53, 0.58}, {0.75, 0.58}});
}

} // namespace

wxBitmap DisabledPicture(const wxBitmap& picture)
{
    wxImage image = picture.ConvertToImage();
    // A picture without alpha gets an opaque channel first, so there are values to scale.
    if (!image.HasAlpha()) image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    // Keeps 35 percent of each pixel's alpha: 255 becomes 89, and transparent pixels stay
    // transparent.
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) alpha[i] = alpha[i] * 35 / 100;
    return wxBitmap(image);
}

wxBitmap CheckedPicture(const wxBitmap& picture)
{
    // The width is taken for both sides, so the picture is expected to be square.
    Sketch sketch(picture.GetWidth());
    sketch.Pen(kAccent, 0.05);
    sketch.Brush(wxColour(255, 226, 170));
    // The highlighted frame goes first, so that the picture lies on top of it.
    sketch.RoundRect(0.02, 0.02, 0.96, 0.96, 0.15);
    sketch.Picture(picture);
    return sketch.Done();
}

// Picks the picture by list position: 0 to 9 are the basic shapes, 10 to 15 rounded rectangles, 16
// to 21 polygons and 22 to 27 stars. Another number gives an empty transparent picture.
wxBitmap ToolListPicture(int n, int size)
{
    Sketch sketch(size);
    sketch.Brush(kPaint);
    if (n == 0) {
        sketch.Line(0.15, 0.85, 0.85, 0.15);
    } else if (n == 1) {
        sketch.Curve(0.1, 0.8, 0.5, -0.2, 0.9, 0.8);
    } else if (n == 2) {
        sketch.Ellipse(0.15, 0.15, 0.7, 0.7);
    } else if (n == 3) {
        sketch.Ellipse(0.08, 0.25, 0.84, 0.5);
    } else if (n == 4) {
        sketch.Rect(0.15, 0.15, 0.7, 0.7);
    } else if (n == 5) {
        sketch.Rect(0.08, 0.25, 0.84, 0.5);
    } else if (n == 6 || (n >= 10 && n <= 15)) {
        // The corner grows with the item's radius; the custom one is marked.
        const double radius = n == 6 ? 0.12 : n == 15 ? 0.2 : 0.06 + 0.04 * (n - 10);
        // The radius runs from 0.06 for item 10 to 0.22 for item 14; items 6 and 15 have fixed
        // ones.
        sketch.RoundRect(0.08, 0.2, 0.84, 0.6, radius);
        if (n == 15) sketch.Text("?", *wxWHITE);
    } else if (n == 7) {
        sketch.Polygon(StarPoints(3, 0.42, 0.42));
    } else if (n == 9) {
        sketch.Polygon(StarPoints(5, 0.42, 0.42));
    } else if (n >= 16 && n <= 21) {
        // Items 16 to 20 have 6 to 10 corners. Item 21 stands for any number and is drawn with 8
        // and an "n".
        sketch.Polygon(StarPoints(n == 21 ? 8 : n - 10, 0.42, 0.42));
        if (n == 21) sketch.Text("n", *wxWHITE);
    } else if (n == 8 || (n >= 22 && n <= 27)) {
        // The stars follow the same scheme: 5 corners for item 8, 6 to 10 for items 22 to 26, and
        // 8 with an "n" for item 27.
        sketch.Polygon(StarPoints(n == 8 ? 5 : n == 27 ? 8 : n - 16, 0.46, 0.22));
        if (n == 27) sketch.Text("n", kInk);
    }
    return sketch.Done();
}

// The number selects a family: 0 to 5 align, 6 to 8 match sizes, 9 and 10 space evenly, and the
// rest change the stacking order.
wxBitmap LayoutPicture(int n, int size)
{
    Sketch sketch(size);
    sketch.Brush(kPaint);
    if (n <= 5) {
        // Two bars of different lengths against the line they align to.
        const bool horizontal = n <= 2;
        const double at = (n % 3) * 0.5;  // start, middle or end
        for (int bar = 0; bar < 2; ++bar) {
            const double length = bar == 0 ? 0.7 : 0.45;
            // Shares out the room a bar leaves in the 0.8 span. For the middle, the 0.7 bar starts
            // at 0.15 and the 0.45 bar at 0.275, so both are centred on 0.5, where the line is
            // drawn too.
            const double from = 0.1 + at * (0.8 - length);
            const double across = 0.2 + bar * 0.35;
            if (horizontal) sketch.Rect(from, across, length, 0.25);
            else sketch.Rect(across, from, 0.25, length);
        }
        const double line = 0.1 + at * 0.8;
        if (horizontal) sketch.Line(line, 0.05, line, 0.95);
        else sketch.Line(0.05, line, 0.95, line);
    } else if (n <= 8) {
        // Two boxes made the same width, height or both.
        const double w1 = 0.35, h1 = n == 6 ? 0.25 : 0.4;
        // Number 6 keeps the widths equal and varies the heights, 7 does the reverse, and 8 makes
        // both equal.
        const double h2 = n == 6 ? 0.4 : h1, w2 = n == 7 ? 0.2 : w1;
        sketch.Rect(0.08, 0.5 - h1 / 2, w1, h1);
        sketch.Rect(0.55, 0.5 - h2 / 2, w2, h2);
    } else if (n <= 10) {
        // Three boxes evenly spaced along a row or a column.
        for (int box = 0; box < 3; ++box) {
            // Steps of 0.31 with boxes 0.22 long leave equal gaps of 0.09.
            const double along = 0.08 + box * 0.31;
            if (n == 9) sketch.Rect(along, 0.35, 0.22, 0.3);
            else sketch.Rect(0.35, along, 0.3, 0.22);
        }
    } else {
        // Two overlapping boxes; the moved one is orange, in front or behind.
        const bool front = n <= 12;
        // The two moves to the very front or back get an extra line along the top or bottom edge,
        // which tells them from the moves by one step.
        const bool all = n == 11 || n == 14;
        auto box = [&](bool moved) {
            sketch.Brush(moved ? kAccent : kPaint);
            if (moved) sketch.Rect(0.1, 0.1, 0.5, 0.5);
            else sketch.Rect(0.4, 0.4, 0.5, 0.5);
        };
        // The box drawn second covers the first, so the moved one goes last for the front and
        // first for the back.
        box(front ? false : true);
        box(front ? true : false);
        if (all) sketch.Line(0.05, front ? 0.05 : 0.95, 0.95, front ? 0.05 : 0.95);
    }
    return sketch.Done();
}

wxBitmap SizePicture(int n, bool eraser, int size)
{
    Sketch sketch(size);
    // The units digit is the size step and the tens digit picks the shape, 0 for round and others
    // for square. Step 0 is 0.82 wide, step 3 is 0.58 and step 9 is 0.1.
    const double width = 0.1 + 0.08 * (9 - n % 10);  // step 0 is the widest
    // Without an outline the shape is exactly as wide as computed.
    sketch.Pen(wxNullColour);
    sketch.Brush(eraser ? kAccent : kInk);
    if (n / 10 == 0) sketch.Ellipse(0.5 - width / 2, 0.5 - width / 2, width, width);
    else sketch.Rect(0.5 - width / 2, 0.5 - width / 2, width, width);
    return sketch.Done();
}

wxBitmap GroupPicture(const std::u16string& label, int size)
{
    Sketch sketch(size);
    sketch.Brush(wxColour(235, 240, 250));
    sketch.RoundRect(0.04, 0.04, 0.92, 0.92, 0.12);
    std::string path = GroupLabelToPath(label);
    // A path of two characters or fewer is kept whole, so cutting the prefix cannot leave the
    // label empty.
    if (path.size() > 2) path = path.substr(2);  // without the frame clip's "C>"
    sketch.Text(wxString::FromUTF8(path), kInk);
    return sketch.Done();
}

// Each case begins with the fresh sketch's ink pen and empty brush and sets only what differs. An
// unknown command gives an empty transparent picture.
wxBitmap CommandPicture(int command, int size)
{
    Sketch sketch(size);
    const double pi = std::numbers::pi;
    switch (command) {
    case kFinishEdit:
        sketch.Pen(wxColour(40, 140, 60), 0.12);
        sketch.Line(0.15, 0.55, 0.4, 0.8);
        sketch.Line(0.4, 0.8, 0.85, 0.2);
        break;
    case kReset: sketch.Arrow(0.5, 0.5, 0.32, -pi * 0.4, pi * 1.3); break;
    // Undo and redo are mirror images: both sweep 1.1 pi, undo counterclockwise to the left end
    // and redo clockwise to the right, each with its head pointing down.
    case kUndo: sketch.Arrow(0.5, 0.55, 0.3, pi * 0.1, -pi); break;
    case kRedo: sketch.Arrow(0.5, 0.55, 0.3, pi * 0.9, 2 * pi); break;
    case kCut:
        sketch.Line(0.25, 0.1, 0.65, 0.65);
        sketch.Line(0.75, 0.1, 0.35, 0.65);
        sketch.Ellipse(0.15, 0.62, 0.25, 0.25);
        sketch.Ellipse(0.6, 0.62, 0.25, 0.25);
        break;
    case kCopy:
        // The white fill makes the second sheet hide the corner of the first.
        sketch.Brush(*wxWHITE);
        sketch.Rect(0.12, 0.1, 0.45, 0.55);
        sketch.Rect(0.4, 0.35, 0.45, 0.55);
        break;
    case kPaste:
        sketch.Brush(kPaint);
        sketch.Rect(0.15, 0.15, 0.55, 0.7);
        sketch.Brush(*wxWHITE);
        sketch.Rect(0.4, 0.4, 0.45, 0.5);
        break;
    case kImport: case kExport:
        sketch.Rect(0.1, 0.45, 0.8, 0.45);
        if (command == kImport) sketch.StraightArrow(0.5, 0.05, 0.5, 0.7);
        else sketch.StraightArrow(0.5, 0.7, 0.5, 0.05);
        break;
    case kSelect: Pointer(sketch, true); break;
    case kSubselect: Pointer(sketch, false); break;
    case kLasso: sketch.Ellipse(0.1, 0.15, 0.8, 0.5); sketch.Curve(0.3, 0.6, 0.2, 0.85, 0.45, 0.9); break;
    case kTransform:
        sketch.Rect(0.2, 0.2, 0.6, 0.6);
        sketch.Brush(kInk);
        // Each small square is centred on a corner of the frame, as 0.12 + 0.08 = 0.2 and 0.72 +
        // 0.08 = 0.8.
        for (double x : {0.12, 0.72})
            for (double y : {0.12, 0.72}) sketch.Rect(x, y, 0.16, 0.16);
        break;
    case kHand:
        sketch.Brush(wxColour(250, 220, 180));
        sketch.RoundRect(0.25, 0.45, 0.5, 0.45, 0.12);
        // The last finger ends at 0.75, flush with the palm's right side, and all reach down to
        // 0.57, overlapping the palm that starts at 0.45.
        for (int finger = 0; finger < 4; ++finger) sketch.RoundRect(0.25 + finger * 0.13, 0.12, 0.11, 0.45, 0.05);
        break;
    case kSelectAll:
        sketch.Rect(0.08, 0.08, 0.84, 0.84);
        sketch.Brush(kPaint);
        sketch.Rect(0.2, 0.2, 0.25, 0.25);
        sketch.Rect(0.55, 0.55, 0.25, 0.25);
        break;
    case kDelete:
        sketch.Pen(wxColour(200, 40, 40), 0.12);
        sketch.Line(0.2, 0.2, 0.8, 0.8);
        sketch.Line(0.8, 0.2, 0.2, 0.8);
        break;
    case kGroup: case kUngroup: case kEditGrouped: case kEditShape:
        sketch.Brush(kPaint);
        sketch.Rect(0.15, 0.2, 0.3, 0.3);
        sketch.Ellipse(0.5, 0.5, 0.35, 0.35);
        // Without clearing the fill, the group's frame would cover the two shapes already drawn.
        sketch.Brush(wxNullColour);
        if (command == kGroup) sketch.Rect(0.05, 0.1, 0.9, 0.85);
        if (command == kEditGrouped) sketch.StraightArrow(0.9, 0.05, 0.6, 0.35);
        if (command == kEditShape) sketch.StraightArrow(0.6, 0.35, 0.9, 0.05);
        break;
    case kFill: sketch.Brush(kPaint); sketch.Rect(0.15, 0.15, 0.7, 0.7); break;
    case kStroke: sketch.Pen(kInk, 0.15); sketch.Rect(0.2, 0.2, 0.6, 0.6); break;
    case kGradientTransform: {
        sketch.Brush(kPaint);
        sketch.Ellipse(0.1, 0.1, 0.8, 0.8);
        sketch.Brush(*wxWHITE);
        sketch.Rect(0.44, 0.44, 0.12, 0.12);
        sketch.Ellipse(0.82, 0.44, 0.14, 0.14);
        break;
    }
    case kEyedropper:
        sketch.Pen(kInk, 0.14);
        sketch.Line(0.2, 0.8, 0.65, 0.35);
        sketch.Brush(kInk);
        sketch.Ellipse(0.6, 0.1, 0.3, 0.3);
        break;
    case kPen: case kPenButton: PenNib(sketch); break;
    case kAddAnchor: case kDeleteAnchor:
        PenNib(sketch);
        sketch.Pen(kAccent, 0.1);
        sketch.Line(0.6, 0.85, 0.95, 0.85);
        // The added upright stroke turns the minus into a plus; deleting keeps the minus.
        if (command == kAddAnchor) sketch.Line(0.775, 0.68, 0.775, 1.0);
        break;
    case ShapeEditRibbonPage::kFitButton:
        sketch.Rect(0.3, 0.3, 0.4, 0.4);
        sketch.StraightArrow(0.3, 0.3, 0.05, 0.05);
        sketch.StraightArrow(0.7, 0.7, 0.95, 0.95);
        break;
    case ShapeEditRibbonPage::kActualSizeButton: sketch.Text("1:1", kInk); break;
    default: break;
    }
    return sketch.Done();
}

} // namespace kvx
