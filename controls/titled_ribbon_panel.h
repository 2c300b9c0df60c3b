// A ribbon panel never narrower than its title: wx would shrink it to its
// buttons and cut the title off ("Clipboar"); the page scrolls instead.
#pragma once

#include <wx/ribbon/panel.h>

namespace kvx {

class TitledRibbonPanel : public wxRibbonPanel {
public:
    // Panels keep their buttons at every width (no auto-minimising).
    TitledRibbonPanel(wxWindow* parent, const wxString& title);

    wxSize GetMinSize() const override;

protected:
    wxSize DoGetBestSize() const override;
    wxSize DoGetNextSmallerSize(wxOrientation direction, wxSize relative_to) const override;

private:
    // The title in the art's font, with the frame and a little air either side.
    int TitleWidth() const;
    wxSize Wider(wxSize size) const;
};

} // namespace kvx
