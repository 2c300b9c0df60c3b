// Stands in for a pane whose subsystem is not built yet: shows the pane's
// title and, below it, a note such as the movie that would be shown.
#pragma once

#include "controls/app_dockable_pane.h"

namespace kvx {

class PlaceholderPane : public CAppDockablePane {
public:
    void SetNote(const wxString& note);
    const wxString& Note() const { return note_; }

private:
    void DrawPane(wxDC& dc) override;

    wxString note_;
};

} // namespace kvx
