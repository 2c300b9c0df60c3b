// What the thumbnail list shows, without a window: the items with their
// captions and export marks, the grid they are laid out in, the selection
// with its focus item, the rubber band and the vertical scroll offset. The
// window (controls/thumbnail_list.h) draws it and feeds it input.
//
// Points and rectangles are in client coordinates unless named "content"
// (client coordinates plus the scroll offset).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <wx/gdicmn.h>

namespace kvx {

struct ThumbnailItem {
    std::u16string caption;    // shown under the picture; the cache key
    int checked = 0;           // the export mark; any value but 0 is checked
    int64_t data = 0;          // the host's id of the item
    int category = -1;         // the record's resource category, -1 for none
    std::string sourceMovie;   // a movie whose first frame is the picture
    // The caption's width in the list's font; -1 until it is first needed
    // (the grid's caption measure gives it then).
    mutable int captionWidth = -1;
};

class ThumbnailGrid {
public:
    static constexpr int kCellWidth = 102;
    static constexpr int kMargin = 4;
    static constexpr int kPicture = 96;
    static constexpr int kScrollUnit = 20;

    // The list's font height; the text band is it rounded up to even, plus 4.
    void SetFontHeight(int height);
    int TextHeight() const { return textHeight_; }
    int CellHeight() const { return textHeight_ + 106; }
    void SetClientSize(const wxSize& size) { client_ = size; }
    // Measures a caption in the list's font, for the items drawn or hit.
    void SetCaptionMeasure(std::function<int(const std::u16string&)> measure) { measure_ = std::move(measure); }
    const wxSize& ClientSize() const { return client_; }
    wxRect InnerRect() const;

    // Items.
    void Clear();
    void AddItem(ThumbnailItem item) { items_.push_back(std::move(item)); }
    int GetItemCount() const { return int(items_.size()); }
    const ThumbnailItem& Item(int index) const { return items_[size_t(index)]; }
    ThumbnailItem& Item(int index) { return items_[size_t(index)]; }
    int FindItemByData(int64_t data) const;
    // Bits: 1 selected, 2 the focus item, 4 checked.
    unsigned GetItemState(int index) const;

    // Geometry.
    int GetColumnCount() const;
    int GetRowCount() const;
    int ContentHeight() const;
    wxRect GetItemRect(int index) const;
    wxRect GetLabelRect(const wxRect& itemRect, int index) const;
    wxRect GetPictureRect(const wxRect& itemRect) const;
    int HitTest(const wxPoint& point) const;
    // The cells a content rectangle touches, row by row: the items' indices,
    // never past the last item.
    std::vector<int> GetCellRange(const wxRect& content) const;

    // Selection.
    const std::vector<int>& Selection() const { return selection_; }
    bool IsSelected(int index) const;
    void SelectItem(int index, bool toggle);
    void ClearSelection() { selection_.clear(); }
    int FocusItem() const { return focus_; }
    // True when the focus moved.
    bool SetFocusItem(int index);

    // A left press; `labelHit` true when it lands in the label of the item
    // it hits. The result tells the window what follows.
    struct Press {
        bool startBand = false;          // on empty space: a rubber band may follow
        std::vector<int> toggledMarks;   // items whose marks were inverted
    };
    Press LeftDown(const wxPoint& point, bool ctrl, bool shift);

    // The rubber band, points in client coordinates.
    bool InBand() const { return band_; }
    void BeginBand(const wxPoint& point);
    void BandStarted() { snapshot_ = selection_; }
    void BandMoved(const wxPoint& point, bool ctrl);
    // Shift or Ctrl changed: the selection before the band is forgotten.
    void BandKeysChanged(const wxPoint& point, bool ctrl);
    void BandFinished() { band_ = false; }
    void BandCancelled();
    // The band in client coordinates; empty when none is drawn.
    wxRect BandRect() const;

    // Keys: the result says what the window does besides.
    struct KeyResult {
        bool notifyDelete = false;
        int scrollBy = 0;
        bool focusMoved = false;
    };
    KeyResult KeyDown(int keyCode, bool ctrl);

    // Scrolling, in pixels.
    int ScrollOffset() const { return offset_; }
    // A new item count resets the focus and the offset; the focus item is
    // selected again; the offset is clamped. Returns the largest offset.
    int UpdateScrollBars();
    // Moves the offset (clamped); returns the change made.
    int ScrollBy(int delta);
    // The scroll needed to bring the item fully into view.
    int EnsureVisibleDelta(int index) const;

private:
    int MaxOffset() const;
    void ApplyBand(bool ctrl);
    int CaptionWidth(int index) const;

    std::vector<ThumbnailItem> items_;
    std::vector<int> selection_;  // ascending, no duplicates
    std::vector<int> snapshot_;
    int focus_ = -1;
    int textHeight_ = 20;
    wxSize client_;
    int offset_ = 0;
    int lastCount_ = -1;
    bool band_ = false;
    wxPoint anchor_;  // content coordinates
    wxPoint corner_;
    std::function<int(const std::u16string&)> measure_;
};

} // namespace kvx
