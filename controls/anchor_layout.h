// Keeps the controls of a resizable page anchored to its edges: each control
// is registered with anchor flags and its distances to the page's edges,
// and is moved by them whenever the page is laid out again.
#pragma once

#include <vector>
#include <wx/gdicmn.h>

class wxWindow;

namespace kvx {

struct AnchorMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Anchor flags, applied in the order of their bits (0x001 only qualifies
// 0x004).
enum AnchorFlags : unsigned {
    kAnchorKeepLeft = 0x001,      // with kAnchorRight: the left edge stays, the control stretches
    kAnchorTop = 0x002,           // the top at its margin, the height kept
    kAnchorRight = 0x004,         // the right edge at its margin from the right
    kAnchorBottom = 0x008,        // the bottom edge at its margin from the bottom, the height kept
    kAnchorLeftEdge = 0x010,      // the left edge at 0
    kAnchorTopEdge = 0x020,       // the top edge at 0
    kAnchorRightEdge = 0x040,     // the right edge at the page's width
    kAnchorBottomEdge = 0x080,    // the bottom edge at the page's height
    kAnchorStretch = 0x100,       // all four edges at their margins
};

// The control's new rectangle in a page of `page` client size.
wxRect AnchoredRect(const wxRect& current, unsigned flags, const AnchorMargins& margins, const wxSize& page);

class AnchorLayout {
public:
    explicit AnchorLayout(wxWindow* page) : page_(page) {}

    // Measures the control's distances to the page's edges as they are now.
    void AddControl(wxWindow* control, unsigned flags);
    // Moves every registered control by its flags; nothing while the page
    // has no area.
    void Relayout();

private:
    struct Entry {
        wxWindow* control;
        unsigned flags;
        AnchorMargins margins;
    };
    wxWindow* page_;
    std::vector<Entry> entries_;
};

} // namespace kvx
