/*
 * Paints a colour with its opacity over a grey and white checkerboard and acts as a button when
 * clicked. SetColour stores the values and asks for a repaint; OnPaint builds the whole picture in
 * a pixel buffer, then draws it and puts the border on top.
 */
#include "controls/colour_alpha_preview.h"

#include "controls/bitmap_drawing.h"
#include "controls/pixel_buffer.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace kvx {

bool ColourAlphaPreview::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ColourAlphaPreview::OnPaint, this);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
    });
    return true;
}

void ColourAlphaPreview::SetColour(int32_t colour, int alpha)
{
    colour_ = colour;
    alpha_ = std::clamp(alpha, 0, 255);
    Refresh(false);
}

void ColourAlphaPreview::OnPaint(wxPaintEvent&)
{
    // Made before the early return, since a paint handler must create a paint DC even when it
    // draws nothing.
    wxBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    PixelBuffer picture;
    if (!picture.Create(size.x, size.y)) return;
    picture.Fill(255, 255, 255);
    // The buffer counts rows from the bottom: at height 30 the top squares, with y 0, go to 24.
    for (int y = 0; y < size.y; y += 6)
        for (int x = 0; x < size.x; x += 6)
            if ((x / 6 + y / 6) % 2 == 0) picture.FillRect(x, size.y - y - 6, 6, 6, 192, 192, 192);
    // A negative colour leaves the bare checkerboard.
    if (colour_ >= 0)
        picture.BlendColor(uint8_t(colour_ >> 16), uint8_t(colour_ >> 8), uint8_t(colour_), alpha_ == 255 ? 256 : alpha_);
    DrawPixelBuffer(dc, picture, 0, 0, size.x, size.y);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(size));
}

} // namespace kvx
