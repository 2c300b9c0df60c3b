/*
 * Keeps controls at fixed distances from the edges of their page. AddControl records the four
 * distances once, and Relayout combines them with the control's present rectangle and the page's
 * present size. Because the distances are never measured again, repeated resizing doesn't let them
 * drift.
 */
#include "controls/anchor_layout.h"

#include <algorithm>
#include <wx/window.h>

namespace kvx {

wxRect AnchoredRect(const wxRect& current, unsigned flags, const AnchorMargins& margins, const wxSize& page)
{
    // Edges as left, top, right, bottom with the right and bottom exclusive.
    int left = current.x, top = current.y, right = current.x + current.width, bottom = current.y + current.height;
    const int w = current.width, h = current.height;
    if (flags & kAnchorTop) {
        top = margins.top;
        bottom = top + h;
    }
    if (flags & kAnchorRight) {
        right = page.x - margins.right;
        // On a page 300 wide with a right margin of 10, a control at x 20 and 50 wide moves to
        // 240..290; with kAnchorKeepLeft it spans 20..290 instead.
        if (!(flags & kAnchorKeepLeft)) left = right - w;
    }
    if (flags & kAnchorBottom) {
        bottom = page.y - margins.bottom;
        top = bottom - h;
    }
    // These move a single edge and leave the opposite one, so the control changes size.
    if (flags & kAnchorLeftEdge) left = 0;
    if (flags & kAnchorTopEdge) top = 0;
    if (flags & kAnchorRightEdge) right = page.x;
    if (flags & kAnchorBottomEdge) bottom = page.y;
    if (flags & kAnchorStretch) {
        left = margins.left;
        top = margins.top;
        right = page.x - margins.right;
        bottom = page.y - margins.bottom;
    }
    return wxRect(left, top, right - left, bottom - top);
}

void AnchorLayout::AddControl(wxWindow* control, unsigned flags)
{
    // The control must already be in place and the page at its matching size, since both are
    // measured now.
    const wxSize page = page_->GetClientSize();
    const wxRect rect = control->GetRect();
    entries_.push_back({control, flags,
                        {rect.x, rect.y, page.x - (rect.x + rect.width), page.y - (rect.y + rect.height)}});
}

void AnchorLayout::Relayout()
{
    const wxSize page = page_->GetClientSize();
    // Edges without a flag come from the control's present rectangle, so a layout collapsed to
    // nothing would carry over into later ones.
    if (page.x <= 0 || page.y <= 0) return;
    for (const Entry& entry : entries_) {
        if (!entry.control) continue;
        wxRect rect = AnchoredRect(entry.control->GetRect(), entry.flags, entry.margins, page);
        // A page narrower than it was made squeezes a stretched control to a
        // sliver, never to a size the toolkit refuses.
        rect.width = std::max(rect.width, 1);
        rect.height = std::max(rect.height, 1);
        entry.control->SetSize(rect);
        entry.control->Refresh();
    }
}

} // namespace kvx
