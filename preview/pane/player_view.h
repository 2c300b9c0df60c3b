// Stands in for the movie player until it comes: shows the background the
// player would have and says which movie it would play, framed how. The
// selection dispatch drives it through the same calls the player will take.
#pragma once

#include "browser/core/selection_views.h"

#include <wx/panel.h>

class CPlayerView : public wxPanel {
public:
    bool Create(wxWindow* parent);

    // A fresh player on the background (0xRRGGBB), nothing loaded.
    void Reset(uint32_t background);
    void SetBackgroundRgb(uint32_t background);
    void ShowMovie(const wxString& path, const kvx::PixelRect& frame);

    uint32_t BackgroundRgb() const { return background_; }
    const wxString& MoviePath() const { return moviePath_; }
    const kvx::PixelRect& Frame() const { return frame_; }
    // The text the view shows.
    wxString Note() const;
    void SetSelectionText(const wxString& text);

private:
    void OnPaint(wxPaintEvent& event);

    uint32_t background_ = 0xFFFFFF;
    wxString moviePath_;
    kvx::PixelRect frame_;
    wxString selection_;
};
