// Drawing of bitmaps and pixel buffers on a device context for the
// owner-drawn controls.
#pragma once

#include "controls/colour_math.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

namespace kvx {

class PixelBuffer;

} // namespace kvx
class wxDC;

// The buffer as an opaque image, top row first.
namespace kvx {

wxImage PixelBufferImage(const PixelBuffer& buffer);
// Draws w x h pixels of the buffer's bottom-left corner at (x, y); nothing
// for an empty buffer.
void DrawPixelBuffer(wxDC& dc, const PixelBuffer& buffer, int x, int y, int w, int h);

// The w x h part of the bitmap at (sx, sy), drawn at (x, y) with every
// pixel of the key colour left out.
void DrawTransparentBitmap(wxDC& dc, int x, int y, int w, int h, const wxBitmap& bitmap, int sx, int sy,
                           const wxColour& key);
// The same part as a disabled picture: every pixel that is not white becomes
// a silhouette in the shadow colour, with a lighter copy of the face colour
// one pixel down and right.
void DrawDisabledBitmap(wxDC& dc, int x, int y, int w, int h, const wxBitmap& bitmap, int sx, int sy,
                        const wxColour& face);

// Tints the rectangle of the image: each channel becomes
// A small raised knob (a slider's thumb, a tiny button) in the face colour:
// light top and left, dark bottom and right, sunken while pressed, the
// selection colour's tint while hot. The toolkit's button is too large for
// them.
void DrawKnob(wxDC& dc, const wxRect& rect, bool pressed, bool hot, bool enabled);

// byte * (255 - alpha) / 256 + colour * alpha / 256, both terms truncated.
void BlendRectWithColor(wxImage& image, const wxRect& rect, const wxColour& colour, int alpha);

inline RgbColour ToRgb(const wxColour& colour) { return {colour.Red(), colour.Green(), colour.Blue()}; }
inline wxColour ToWxColour(RgbColour colour) { return wxColour(colour.r, colour.g, colour.b); }

} // namespace kvx
