/*
 * Builds three 96 by 96 pictures from vector shapes and hands out pointers to them by category
 * number. PlaceholderOfCategory makes all three on its first call, whatever the category, by
 * giving DrawnPicture a function that paints one motif on the common grey background. Later calls
 * only pick a pointer, so callers share the same bitmaps and must not delete them.
 */
#include "controls/thumbnail_placeholders.h"

#include <functional>
#include <memory>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

namespace kvx {

namespace {

// The motifs below use literal coordinates laid out for this size; changing it alone would crop
// them or leave them in a corner, not scale them.
constexpr int kSide = 96;

// When no graphics context can be made, draw is not called and the result is the plain background.
wxBitmap DrawnPicture(const std::function<void(wxGraphicsContext&)>& draw)
{
    wxBitmap picture(kSide, kSide, 24);
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(wxColour(168, 169, 164)));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc) {
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        draw(*gc);
    }
    dc.SelectObject(wxNullBitmap);
    return picture;
}

void MusicNotes(wxGraphicsContext& gc)
{
    gc.SetBrush(wxBrush(wxColour(40, 40, 60)));
    gc.SetPen(wxPen(wxColour(40, 40, 60), 4));
    gc.DrawEllipse(22, 58, 18, 13);
    gc.DrawEllipse(56, 52, 18, 13);
    // Each stem's four-pixel pen ends flush with its note head: centred on x = 38 it covers 36 to
    // 40, and the head spans 22 to 40. The beam runs from 36 to 74, the outer edges of both stems,
    // and covers their tops.
    gc.StrokeLine(38, 64, 38, 24);
    gc.StrokeLine(72, 58, 72, 18);
    wxGraphicsPath beam = gc.CreatePath();
    beam.MoveToPoint(36, 22);
    beam.AddLineToPoint(74, 14);
    beam.AddLineToPoint(74, 24);
    beam.AddLineToPoint(36, 32);
    beam.CloseSubpath();
    gc.FillPath(beam);
}

void Loudspeaker(wxGraphicsContext& gc)
{
    gc.SetBrush(wxBrush(wxColour(40, 40, 60)));
    wxGraphicsPath body = gc.CreatePath();
    body.MoveToPoint(18, 38);
    body.AddLineToPoint(32, 38);
    body.AddLineToPoint(50, 20);
    body.AddLineToPoint(50, 76);
    body.AddLineToPoint(32, 58);
    body.AddLineToPoint(18, 58);
    body.CloseSubpath();
    gc.FillPath(body);
    gc.SetPen(wxPen(wxColour(40, 40, 60), 4));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (int radius : {12, 24}) {
        wxGraphicsPath wave = gc.CreatePath();
        // Angles are in radians and y grows downwards, so clockwise from -0.8 to 0.8 passes
        // through 0 and bulges right, away from the cone. The other direction would draw the long
        // way round, across the body.
        wave.AddArc(50, 48, radius, -0.8, 0.8, true);
        gc.StrokePath(wave);
    }
}

void Clapperboard(wxGraphicsContext& gc)
{
    gc.SetPen(wxPen(wxColour(40, 40, 60), 2));
    gc.SetBrush(wxBrush(wxColour(40, 40, 60)));
    gc.DrawRectangle(18, 40, 60, 38);
    gc.DrawRectangle(18, 26, 60, 10);
    gc.SetBrush(wxBrush(wxColour(230, 230, 230)));
    // Three stripes, at x = 24, 40 and 56; the last one ends at 68, inside the bar's right edge at
    // 78.
    for (int x = 24; x < 72; x += 16) {
        wxGraphicsPath stripe = gc.CreatePath();
        stripe.MoveToPoint(x, 36);
        stripe.AddLineToPoint(x + 6, 26);
        stripe.AddLineToPoint(x + 12, 26);
        stripe.AddLineToPoint(x + 6, 36);
        stripe.CloseSubpath();
        gc.FillPath(stripe);
    }
}

} // namespace

const wxBitmap* PlaceholderOfCategory(int category)
{
    // Categories as the resource tree groups records: 4 sound, 5 stream sound,
    // 6 stream block, 7 button sound, 17 to 19 videos.
    // Kept until exit: a static bitmap would be freed after the toolkit.
    static const wxBitmap* notes = new wxBitmap(DrawnPicture(MusicNotes));
    static const wxBitmap* speaker = new wxBitmap(DrawnPicture(Loudspeaker));
    static const wxBitmap* clapper = new wxBitmap(DrawnPicture(Clapperboard));
    switch (category) {
    case 4:
    case 7: return notes;
    case 5:
    case 6: return speaker;
    case 17:
    case 18:
    case 19: return clapper;
    default: return nullptr;
    }
}

} // namespace kvx
