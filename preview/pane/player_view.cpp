#include "preview/pane/player_view.h"

#include <wx/dcbuffer.h>
#include <wx/filename.h>

bool CPlayerView::Create(wxWindow* parent)
{
    if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)) return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPlayerView::OnPaint, this);
    return true;
}

void CPlayerView::Reset(uint32_t background)
{
    moviePath_.clear();
    frame_ = {};
    SetBackgroundRgb(background);
}

void CPlayerView::SetBackgroundRgb(uint32_t background)
{
    background_ = background & 0xFFFFFF;
    Refresh();
}

void CPlayerView::ShowMovie(const wxString& path, const kvx::PixelRect& frame)
{
    moviePath_ = path;
    frame_ = frame;
    Refresh();
}

void CPlayerView::SetSelectionText(const wxString& text)
{
    selection_ = text;
    Refresh();
}

wxString CPlayerView::Note() const
{
    wxString note = selection_;
    if (!moviePath_.empty())
        note += wxString::Format("\n%s: %d x %d pixels", wxFileName(moviePath_).GetFullName(),
                                 frame_.right - frame_.left, frame_.bottom - frame_.top);
    return note;
}

void CPlayerView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxColour background((background_ >> 16) & 0xFF, (background_ >> 8) & 0xFF, background_ & 0xFF);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    const bool dark = background.Red() + background.Green() + background.Blue() < 3 * 128;
    dc.SetTextForeground(dark ? *wxWHITE : *wxBLACK);
    dc.DrawLabel(Note(), wxRect(GetClientSize()).Deflate(8), wxALIGN_CENTER);
}
