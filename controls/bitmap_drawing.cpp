/*
 * Turns bottom-up, four-byte pixel buffers into images and paints bitmaps, silhouettes, tints and
 * small knobs for controls that draw themselves. The two functions that draw part of a bitmap
 * share BitmapPart, which cuts out the wanted part and pads it back to the full w x h, so their
 * loops can walk w * h pixels. Nothing is kept between calls.
 */
#include "controls/bitmap_drawing.h"

#include "controls/pixel_buffer.h"

#include <algorithm>
#include <wx/dc.h>
#include <wx/settings.h>

namespace kvx {

wxImage PixelBufferImage(const PixelBuffer& buffer)
{
    if (buffer.IsEmpty()) return {};
    wxImage image(buffer.Width(), buffer.Height(), false);
    unsigned char* out = image.GetData();
    for (int row = 0; row < buffer.Height(); ++row) {
        // Row 0 of the buffer is the bottom one, so the image's top row comes from Height() - 1.
        // The first three bytes are swapped end for end and the fourth is dropped.
        const uint8_t* in = buffer.Pixel(0, buffer.Height() - 1 - row);
        for (int column = 0; column < buffer.Width(); ++column, in += 4, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return image;
}

void DrawPixelBuffer(wxDC& dc, const PixelBuffer& buffer, int x, int y, int w, int h)
{
    w = std::min(w, buffer.Width());
    h = std::min(h, buffer.Height());
    if (w <= 0 || h <= 0) return;
    // The bottom-left corner is the image's last rows.
    const wxImage part = PixelBufferImage(buffer).GetSubImage(wxRect(0, buffer.Height() - h, w, h));
    dc.DrawBitmap(wxBitmap(part), x, y, false);
}

namespace {

// The part of the bitmap inside it, as an image; empty when none is left.
wxImage BitmapPart(const wxBitmap& bitmap, int sx, int sy, int w, int h)
{
    if (!bitmap.IsOk()) return {};
    // A start left of or above the bitmap is clipped here and made good by the offset in Resize:
    // sx -2 with w 16 leaves at most 14 columns, pasted from column 2.
    const wxRect part = wxRect(sx, sy, w, h).Intersect(wxRect(bitmap.GetSize()));
    if (part.IsEmpty()) return {};
    wxImage image = bitmap.ConvertToImage().GetSubImage(part);
    // Drawn at the caller's place as if unclipped.
    image.Resize(wxSize(w, h), wxPoint(part.x - sx, part.y - sy), -1, -1, -1);
    return image;
}

} // namespace

void DrawTransparentBitmap(wxDC& dc, int x, int y, int w, int h, const wxBitmap& bitmap, int sx, int sy,
                           const wxColour& key)
{
    wxImage image = BitmapPart(bitmap, sx, sy, w, h);
    if (!image.IsOk()) return;
    // InitAlpha also turns a mask colour into transparent pixels, so the padding added by
    // BitmapPart does not show.
    if (!image.HasAlpha()) image.InitAlpha();
    const unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < w * h; ++i, rgb += 3)
        if (rgb[0] == key.Red() && rgb[1] == key.Green() && rgb[2] == key.Blue()) alpha[i] = 0;
    dc.DrawBitmap(wxBitmap(image), x, y, true);
}

void DrawDisabledBitmap(wxDC& dc, int x, int y, int w, int h, const wxBitmap& bitmap, int sx, int sy,
                        const wxColour& face)
{
    const wxImage image = BitmapPart(bitmap, sx, sy, w, h);
    if (!image.IsOk()) return;
    const auto silhouette = [&](const wxColour& colour) {
        wxImage shape(w, h, false);
        shape.InitAlpha();
        const unsigned char* in = image.GetData();
        const unsigned char* inAlpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
        unsigned char* out = shape.GetData();
        unsigned char* outAlpha = shape.GetAlpha();
        for (int i = 0; i < w * h; ++i, in += 3, out += 3) {
            // Only pure white counts as background; 254 in one channel is already part of the
            // shape. Alpha 127 is left out and 128 is drawn solid.
            const bool white = in[0] == 255 && in[1] == 255 && in[2] == 255;
            const bool clear = inAlpha && inAlpha[i] < 128;
            out[0] = colour.Red();
            out[1] = colour.Green();
            out[2] = colour.Blue();
            outAlpha[i] = white || clear ? 0 : 255;
        }
        return wxBitmap(shape);
    };
    // The lighter copy goes first so that the shadow shape covers it where they overlap, leaving
    // only an edge at the lower right.
    dc.DrawBitmap(silhouette(ToWxColour(LightenColor(ToRgb(face)))), x + 1, y + 1, true);
    dc.DrawBitmap(silhouette(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)), x, y, true);
}

void BlendRectWithColor(wxImage& image, const wxRect& rect, const wxColour& colour, int alpha)
{
    if (!image.IsOk()) return;
    const wxRect area = rect.Intersect(wxRect(image.GetSize()));
    if (area.IsEmpty()) return;
    alpha = std::clamp(alpha, 0, 255);
    // With alpha 128, a byte of 200 and a colour channel of 100 give 200 * 127 / 256 = 99 plus 50,
    // so 149. The weights add up to 255 / 256, so the sum stays at or below 254 and the cast
    // cannot wrap.
    const int tint[3] = {colour.Red() * alpha / 256, colour.Green() * alpha / 256, colour.Blue() * alpha / 256};
    unsigned char* data = image.GetData();
    for (int row = area.y; row < area.GetBottom() + 1; ++row) {
        unsigned char* p = data + (size_t(row) * size_t(image.GetWidth()) + size_t(area.x)) * 3;
        for (int column = 0; column < area.width; ++column, p += 3)
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] * (255 - alpha) / 256 + tint[c]);
    }
}

void DrawKnob(wxDC& dc, const wxRect& rect, bool pressed, bool hot, bool enabled)
{
    if (rect.width < 2 || rect.height < 2) return;
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour tint(
        (face.Red() * 3 + 49) / 4, (face.Green() * 3 + 106) / 4, (face.Blue() * 3 + 197) / 4);
    dc.SetPen(wxPen(enabled ? dark : face));
    dc.SetBrush(wxBrush((hot || pressed) && enabled ? tint : face));
    dc.DrawRectangle(rect);
    const int l = rect.x, t = rect.y, r = rect.GetRight(), b = rect.GetBottom();
    dc.SetPen(wxPen(pressed ? dark : light));
    // DrawLine leaves out its end point: the first line stops short of the corner, which the
    // second draws, and the second stops before the right border.
    dc.DrawLine(l + 1, b - 1, l + 1, t + 1);
    dc.DrawLine(l + 1, t + 1, r, t + 1);
}

} // namespace kvx
