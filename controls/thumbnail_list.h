// The thumbnails of one category of the opened movie: a grid of 96 by 96
// pictures, each with a check box (the item's export mark) and its caption
// under it. Items are selected with the mouse (click, Ctrl, Shift, rubber
// band) and the keys; a click on a selected item's label inverts the marks
// of all selected items. Pictures are made when an item is first drawn, by
// the list's source, which keeps them by caption.
#pragma once

#include "controls/mouse_tracker.h"
#include "controls/thumbnail_grid.h"

#include <chrono>
#include <functional>
#include <memory>
#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

// Makes and keeps the pictures of the list's items.
namespace kvx {

class ThumbnailSource {
public:
    virtual ~ThumbnailSource() = default;
    // The kept picture of the caption, or an invalid bitmap.
    virtual wxBitmap FindThumbnail(const std::u16string& caption) = 0;
    virtual void StoreThumbnail(const std::u16string& caption, const wxBitmap& picture) = 0;
    // A 96 by 96 picture of the item, or an invalid bitmap when none can be made.
    virtual wxBitmap RenderThumbnail(const ThumbnailItem& item) = 0;
    // False while the source gets ready to render (off the window thread):
    // the list asks again a little later.
    virtual bool CanRender() { return true; }
};

// Sent to the list's parent. DELETE: Delete pressed with items selected.
// ACTIVATE: a double click; GetInt() is the focus item, GetExtraLong() the
// item under the pointer (-1 on empty space). MARKS: a label click inverted
// marks; ToggledMarks() names the items. FOCUS: the focus item changed to
// GetInt().
wxDECLARE_EVENT(EVT_THUMBNAIL_DELETE, wxCommandEvent);
wxDECLARE_EVENT(EVT_THUMBNAIL_ACTIVATE, wxCommandEvent);
wxDECLARE_EVENT(EVT_THUMBNAIL_MARKS, wxCommandEvent);
wxDECLARE_EVENT(EVT_THUMBNAIL_FOCUS, wxCommandEvent);

class ThumbnailList : public wxWindow {
public:
    ThumbnailList() = default;
    bool Create(wxWindow* parent, wxWindowID id);

    void SetSource(ThumbnailSource* source) { source_ = source; }
    ThumbnailGrid& Grid() { return grid_; }
    const ThumbnailGrid& Grid() const { return grid_; }

    void DeleteAllItems();
    // Appends an item without picture; the caller updates the scroll bars
    // after the last one.
    void AddItem(ThumbnailItem item);
    int GetItemCount() const { return grid_.GetItemCount(); }
    int64_t GetItemData(int index) const { return grid_.Item(index).data; }
    int FindItemByData(int64_t data) const { return grid_.FindItemByData(data); }
    void SetItemMark(int index, int checked);
    unsigned GetItemState(int index) const { return grid_.GetItemState(index); }
    // The items whose marks the last label click inverted.
    const std::vector<int>& ToggledMarks() const { return toggled_; }
    // Forgets every item's picture, so that the next paint makes them again.
    void ForgetPictures();
    // Makes every item's picture now, for the source to keep, instead of
    // when it is first drawn; `made` hears how many are done.
    void MakeAllPictures(const std::function<void(int made)>& made);
    bool HasPicture(int index) const { return pictures_[size_t(index)].IsOk(); }
    // How many pictures are held in memory: those near the view.
    size_t HeldPictureCount() const { return held_.size(); }

    void UpdateScrollBars();
    void ScrollBy(int delta);
    void EnsureVisible(int index);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);
    void OnBandTimer(wxTimerEvent& event);
    void OnTracker(MouseTracker::Event event, const wxPoint& point, unsigned keys);
    void DrawItem(wxDC& dc, int index);
    const wxBitmap& Picture(int index);
    void DropPicturesOutOfView();
    void Notify(const wxEventType& type, int value, long extra = 0);
    void NotifyFocus(int before);

    ThumbnailGrid grid_;
    std::vector<wxBitmap> pictures_;
    std::vector<bool> tried_;
    // The items whose picture is held, in the order they got it.
    std::vector<int> held_;
    std::vector<int> toggled_;
    ThumbnailSource* source_ = nullptr;
    // When the paint running began, and whether it left pictures to make.
    std::chrono::steady_clock::time_point paintStart_;
    bool picturesLeft_ = false;
    MouseTracker tracker_;
    wxTimer bandTimer_;
    // Paints again when the source was not ready to render.
    wxTimer sourceWait_;
    wxBitmap backBuffer_;
    wxFont font_;
};

} // namespace kvx
