// The batch pad's list: one line per queued movie file (the pad icon and
// the full path), each with a delete button of its own at its right end,
// and extended multiple selection. It shows a BatchExportList and follows
// its changes; the selection is the list's own, so the control keeps none:
// it draws the list's and hands the user's clicks and keys to it.
#pragma once

#include <wx/vlbox.h>


namespace kvx {
class BatchExportList;
}

namespace kvx {

class CPadList : public wxVListBox {
public:
    CPadList(wxWindow* parent, int id, kvx::BatchExportList& list);

    // Shows the list's entries and selection again.
    void Reload();
    // The item with the caret; wxNOT_FOUND without one.
    int GetCaret() const;
    // The rectangle of an item's delete button, in client coordinates.
    wxRect DeleteButtonRect(size_t item) const;

private:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t item) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaretMoved(wxCommandEvent& event);

    kvx::BatchExportList& list_;
    wxBitmap icon_;
    bool clicking_ = false;
};

} // namespace kvx
