// A tree control whose items carry three-state check boxes as state images:
// unchecked, checked and partly checked. The control only shows the boxes
// and reports clicks on them; what a click changes is the owner's business.
#pragma once

#include <wx/treectrl.h>

namespace kvx {

class CCheckBoxTreeCtrl : public wxTreeCtrl {
public:
    CCheckBoxTreeCtrl() = default;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // While off, clicks on boxes are ignored; boxes already shown stay.
    void SetCheckMode(bool on) { checkMode_ = on; }
    bool GetCheckMode() const { return checkMode_; }
    // -1 no box, 0 unchecked, 1 checked, 2 partly checked.
    void SetCheckStateImage(const wxTreeItemId& item, int state);
    int GetCheckStateImage(const wxTreeItemId& item) const;

protected:
    // A left click or double click on the item's box while the check mode is
    // on; the item is neither selected nor expanded by it.
    virtual void OnCheckBoxClicked(const wxTreeItemId&) {}

private:
    void OnLeftDown(wxMouseEvent& event);

    bool checkMode_ = true;
};

} // namespace kvx
