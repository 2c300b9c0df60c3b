/*
 * Draws three native check boxes into an image list and uses an item's state index as its check
 * state, so the control keeps no second record of the checks. Clicks on a box go to
 * OnCheckBoxClicked, which has to set a new state itself if one is wanted; other clicks take the
 * tree's normal path.
 */
#include "controls/check_box_tree_ctrl.h"

#include <memory>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>

namespace kvx {

namespace {

// Unchecked, checked, partly checked: the state images 0 to 2.
std::unique_ptr<wxImageList> CreateBoxImages(wxWindow* window)
{
    const wxSize size = wxRendererNative::Get().GetCheckBoxSize(window);
    auto images = std::make_unique<wxImageList>(size.x, size.y, true, 3);
    // The order of the flags fixes the state numbers, since Add numbers the images from 0.
    for (const int flags : {0, int(wxCONTROL_CHECKED), int(wxCONTROL_UNDETERMINED)}) {
        wxBitmap bitmap(size);
        {
            // The inner scope destroys the DC, which releases the bitmap before it is added.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(size), flags);
        }
        images->Add(bitmap);
    }
    return images;
}

} // namespace

bool CCheckBoxTreeCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxTreeCtrl::Create(parent, id, pos, size, style)) return false;
    AssignStateImageList(CreateBoxImages(this).release());  // the control owns it
    Bind(wxEVT_LEFT_DOWN, &CCheckBoxTreeCtrl::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click; without this binding it would
    // not reach the box.
    Bind(wxEVT_LEFT_DCLICK, &CCheckBoxTreeCtrl::OnLeftDown, this);
    return true;
}

void CCheckBoxTreeCtrl::SetCheckStateImage(const wxTreeItemId& item, int state)
{
    if (item.IsOk()) SetItemState(item, state >= 0 && state <= 2 ? state : wxTREE_ITEMSTATE_NONE);
}

int CCheckBoxTreeCtrl::GetCheckStateImage(const wxTreeItemId& item) const
{
    if (!item.IsOk()) return -1;
    const int state = GetItemState(item);
    return state >= 0 && state <= 2 ? state : -1;
}

void CCheckBoxTreeCtrl::OnLeftDown(wxMouseEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    if (!checkMode_ || !item.IsOk() || !(flags & wxTREE_HITTEST_ONITEMSTATEICON)) {
        event.Skip();
        return;
    }
    OnCheckBoxClicked(item);
}

} // namespace kvx
