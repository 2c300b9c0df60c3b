/*
 * Draws a block arrow of any size into a transparent bitmap. One outline in unit coordinates is
 * turned to the wanted direction, scaled to pixels, filled with a gradient and given a dark rim.
 * The canvas holds the image and its drawing context, which has to end before the image becomes a
 * bitmap.
 */
#include "explorer/pane/arrow_pictures.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace kvx {

namespace {

const wxColour kArrowLight(0x4C, 0xB8, 0x5A);
const wxColour kArrowDark(0x1E, 0x7A, 0x30);
const wxColour kArrowRim(0x12, 0x4F, 0x1E);

// A transparent picture to draw on, written back when done.
class Canvas {
public:
    Canvas(int width, int height) : image_(width, height)
    {
        image_.InitAlpha();
        // InitAlpha makes the image opaque, so the alpha is cleared to leave everything outside
        // the arrow transparent.
        std::fill_n(image_.GetAlpha(), width * height, 0);
        context_.reset(wxGraphicsContext::Create(image_));
        context_->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    }
    wxGraphicsContext& Context() { return *context_; }
    wxBitmap Done()
    {
        // Destroying the context writes the drawing into the image. Context() must not be called
        // after this.
        context_.reset();
        return wxBitmap(image_);
    }

private:
    wxImage image_;
    std::unique_ptr<wxGraphicsContext> context_;
};

// The arrow pointing right, in unit coordinates; the others are turned from it.
constexpr std::array<std::pair<double, double>, 7> kRightArrow = {
    {{0.10, 0.36}, {0.50, 0.36}, {0.50, 0.12}, {0.92, 0.50}, {0.50, 0.88}, {0.50, 0.64}, {0.10, 0.64}}};

// With y growing downwards, the tip (0.92, 0.50) goes to (0.08, 0.50) for Left, (0.50, 0.08) for
// Up and (0.50, 0.92) for Down.
std::pair<double, double> Turned(std::pair<double, double> point, ArrowDirection direction)
{
    const auto [x, y] = point;
    switch (direction) {
    case ArrowDirection::Right: return {x, y};
    case ArrowDirection::Left: return {1 - x, y};
    case ArrowDirection::Up: return {y, 1 - x};
    case ArrowDirection::Down: return {1 - y, x};
    }
    return point;
}

} // namespace

wxBitmap ArrowPicture(ArrowDirection direction, int size)
{
    Canvas canvas(size, size);
    wxGraphicsContext& context = canvas.Context();
    wxGraphicsPath path = context.CreatePath();
    for (size_t i = 0; i < kRightArrow.size(); ++i) {
        const auto [x, y] = Turned(kRightArrow[i], direction);
        if (i == 0) path.MoveToPoint(x * size, y * size);
        else path.AddLineToPoint(x * size, y * size);
    }
    path.CloseSubpath();
    // Lit from above, as buttons are.
    context.SetBrush(context.CreateLinearGradientBrush(0, 0, 0, size, kArrowLight, kArrowDark));
    // The rim is 2 pixels wide at size 32 and stays at 1 for 16 and below.
    context.SetPen(context.CreatePen(wxGraphicsPenInfo(kArrowRim).Width(std::max(1.0, size / 16.0))));
    context.DrawPath(path);
    return canvas.Done();
}

} // namespace kvx
