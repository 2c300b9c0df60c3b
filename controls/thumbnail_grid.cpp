/*
 * Computes the layout, hit testing, selection and scrolling of a grid of equal cells from the
 * client size, the text height and the item count. Item positions are worked out in content
 * coordinates and moved by offset_ to client ones; the band's corners stay in content coordinates
 * so that it holds its place while the list scrolls. The font height and client size must be set
 * before geometry is asked for, and UpdateScrollBars must follow a change of size or item count. A
 * band runs from LeftDown through BandStarted and BandMoved to BandFinished or BandCancelled.
 */
#include "controls/thumbnail_grid.h"

#include <algorithm>
#include <cstdlib>
#include <wx/defs.h>

namespace kvx {

void ThumbnailGrid::SetFontHeight(int height)
{
    // A height of 13 gives 14 + 4 = 18, and 16 gives 20; a negative height counts as 0.
    textHeight_ = (std::max(height, 0) + 1) / 2 * 2 + 4;
}

wxRect ThumbnailGrid::InnerRect() const
{
    return wxRect(kMargin, kMargin, client_.x - 2 * kMargin, client_.y - 2 * kMargin);
}

// The focus and offset stay as they are until UpdateScrollBars sees a different item count.
void ThumbnailGrid::Clear()
{
    items_.clear();
    selection_.clear();
    snapshot_.clear();
}

int ThumbnailGrid::FindItemByData(int64_t data) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].data == data) return int(i);
    return -1;
}

unsigned ThumbnailGrid::GetItemState(int index) const
{
    if (index < 0 || index >= GetItemCount()) return 0;
    return (IsSelected(index) ? 1u : 0u) | (index == focus_ ? 2u : 0u) | (Item(index).checked ? 4u : 0u);
}

int ThumbnailGrid::GetColumnCount() const
{
    // At least one column, so that a very narrow window does not lead to a division by zero. A
    // client width of 640 leaves 632 inside the margins, which holds 6 columns.
    return std::max(1, InnerRect().width / kCellWidth);
}

int ThumbnailGrid::GetRowCount() const
{
    const int columns = GetColumnCount();
    // Rounds up: 13 items in 6 columns take 3 rows.
    return (GetItemCount() + columns - 1) / columns;
}

int ThumbnailGrid::ContentHeight() const
{
    return 2 * kMargin + GetRowCount() * CellHeight();
}

// With 6 columns, a text height of 20 and an offset of 50, item 7 has its cell at (106, 130); the
// 3 pixel inset and the offset put the item at (109, 83), 96 wide and 120 high.
wxRect ThumbnailGrid::GetItemRect(int index) const
{
    const int columns = GetColumnCount();
    const wxRect inner = InnerRect();
    const wxRect cell(inner.x + index % columns * kCellWidth, inner.y + index / columns * CellHeight(), kCellWidth,
                      CellHeight());
    wxRect item = cell;
    item.Deflate(3);
    item.y -= offset_;
    return item;
}

int ThumbnailGrid::CaptionWidth(int index) const
{
    const ThumbnailItem& item = Item(index);
    // Measured once and kept in the item. Without a measure function 0 is stored, and a function
    // set later does not replace it.
    if (item.captionWidth < 0) item.captionWidth = measure_ ? measure_(item.caption) : 0;
    return item.captionWidth;
}

wxRect ThumbnailGrid::GetLabelRect(const wxRect& itemRect, int index) const
{
    // The 19 extra pixels leave room for the check box and gaps. A caption 40 wide gives 59, made
    // even as 58; a long one is cut to the item's width below.
    int width = CaptionWidth(index) + 19;
    if (width % 2) --width;
    const int bottom = itemRect.GetBottom() + 1 - 2;
    wxRect label(itemRect.x + (itemRect.width - width) / 2, bottom - textHeight_, width, textHeight_);
    return label.Intersect(itemRect);
}

wxRect ThumbnailGrid::GetPictureRect(const wxRect& itemRect) const
{
    wxRect picture = itemRect;
    picture.height = kPicture;
    return picture;
}

int ThumbnailGrid::HitTest(const wxPoint& point) const
{
    const wxRect inner = InnerRect();
    if (!inner.Contains(point)) return -1;
    const int row = (point.y + offset_ - inner.y) / CellHeight();
    const int column = (point.x - inner.x) / kCellWidth;
    // In the leftover strip right of the last column, this is the index of the next row's first
    // item; the test against that item's own rectangle rejects it.
    const int index = row * GetColumnCount() + column;
    if (index < 0 || index >= GetItemCount()) return -1;
    const wxRect item = GetItemRect(index);
    if (!item.Contains(point)) return -1;
    if (GetLabelRect(item, index).Contains(point) || GetPictureRect(item).Contains(point)) return index;
    return -1;
}

std::vector<int> ThumbnailGrid::GetCellRange(const wxRect& content) const
{
    std::vector<int> cells;
    const wxRect inner = InnerRect();
    const int columns = GetColumnCount();
    const int firstRow = std::max(0, (content.y - inner.y) / CellHeight());
    const int lastRow = std::min(GetRowCount() - 1, (content.GetBottom() + 1 - inner.y) / CellHeight());
    const int firstColumn = std::max(0, (content.x - inner.x) / kCellWidth);
    const int lastColumn = std::min(columns - 1, (content.GetRight() + 1 - inner.x) / kCellWidth);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int index = row * columns + column;
            // Indices rise through both loops, so the first one past the end finishes the search.
            if (index >= GetItemCount()) return cells;
            cells.push_back(index);
        }
    return cells;
}

bool ThumbnailGrid::IsSelected(int index) const
{
    return std::binary_search(selection_.begin(), selection_.end(), index);
}

// Inserting at the lower bound keeps the list sorted and free of duplicates, which IsSelected's
// binary search depends on. Without toggle, a selected item stays selected.
void ThumbnailGrid::SelectItem(int index, bool toggle)
{
    const auto at = std::lower_bound(selection_.begin(), selection_.end(), index);
    if (at == selection_.end() || *at != index) selection_.insert(at, index);
    else if (toggle) selection_.erase(at);
}

bool ThumbnailGrid::SetFocusItem(int index)
{
    if (index == focus_) return false;
    focus_ = index;
    return true;
}

ThumbnailGrid::Press ThumbnailGrid::LeftDown(const wxPoint& point, bool ctrl, bool shift)
{
    Press press;
    const int hit = HitTest(point);
    if (hit < 0) {
        if (!ctrl) {
            selection_.clear();
            focus_ = -1;
        }
        BeginBand(point);
        press.startBand = true;
        return press;
    }
    bool deferred = false;
    // A label click changes marks only on an item that was selected before:
    // the first click on an item selects it and nothing more.
    const bool wasSelected = IsSelected(hit);
    // Shift goes before Ctrl and leaves the focus where it is, so that further Shift clicks extend
    // from the same item.
    if (shift && focus_ >= 0) {
        selection_.clear();
        for (int i = std::min(focus_, hit); i <= std::max(focus_, hit); ++i) SelectItem(i, false);
    } else if (ctrl) {
        SelectItem(hit, true);
        SetFocusItem(hit);
    } else if (!IsSelected(hit)) {
        selection_.clear();
        SelectItem(hit, false);
        SetFocusItem(hit);
    } else {
        // Narrowing the selection waits for the label test. With items 2, 3 and 5 selected, a
        // click on the label of 3 inverts all three marks, while one on its picture leaves only 3
        // selected.
        deferred = true;
    }
    // Selection is tested again because a Ctrl click may just have removed the item.
    if (wasSelected && IsSelected(hit) && GetLabelRect(GetItemRect(hit), hit).Contains(point)) {
        for (int index : selection_) {
            ThumbnailItem& item = Item(index);
            item.checked = item.checked ? 0 : 1;
            press.toggledMarks.push_back(index);
        }
        return press;
    }
    if (deferred) {
        selection_.clear();
        SelectItem(hit, false);
        SetFocusItem(hit);
    }
    return press;
}

namespace {

// The rectangle between two corners, as wide as they are apart.
wxRect Between(const wxPoint& a, const wxPoint& b)
{
    return wxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

} // namespace

void ThumbnailGrid::BeginBand(const wxPoint& point)
{
    band_ = true;
    anchor_ = corner_ = wxPoint(point.x, point.y + offset_);
}

wxRect ThumbnailGrid::BandRect() const
{
    if (!band_ || anchor_ == corner_) return {};
    wxRect band = Between(anchor_, corner_);
    band.y -= offset_;
    return band;
}

// Rebuilds the selection on each move, so items the band has left drop out. With Ctrl, covered
// items are flipped against the snapshot; flipping the current selection would change them back at
// every move. An item counts once more than a third of a cell is covered each way: over 34 by 42
// pixels at a text height of 20.
void ThumbnailGrid::ApplyBand(bool ctrl)
{
    selection_.clear();
    if (ctrl) selection_ = snapshot_;
    const wxRect band = Between(anchor_, corner_);
    const int cellHeight = CellHeight();
    for (int index : GetCellRange(band)) {
        wxRect item = GetItemRect(index);
        item.y += offset_;
        const wxRect common = item.Intersect(band);
        if (common.width > kCellWidth / 3 && common.height > cellHeight / 3) SelectItem(index, ctrl);
    }
}

void ThumbnailGrid::BandMoved(const wxPoint& point, bool ctrl)
{
    corner_ = wxPoint(point.x, point.y + offset_);
    ApplyBand(ctrl);
}

void ThumbnailGrid::BandKeysChanged(const wxPoint& point, bool ctrl)
{
    snapshot_.clear();
    BandMoved(point, ctrl);
}

void ThumbnailGrid::BandCancelled()
{
    selection_.clear();
    snapshot_.clear();
    focus_ = -1;
    band_ = false;
}

ThumbnailGrid::KeyResult ThumbnailGrid::KeyDown(int keyCode, bool ctrl)
{
    KeyResult result;
    const int n = GetItemCount();
    const int columns = GetColumnCount();
    int f = focus_;
    switch (keyCode) {
    case WXK_DELETE: result.notifyDelete = !selection_.empty(); break;
    case WXK_LEFT:
        f = f < 0 ? n - 1 : f - 1;
        if (f < 0) f = n > 0 ? 0 : -1;
        break;
    case WXK_RIGHT:
        if (f < 0) f = n > 0 ? 0 : -1;
        else f = std::min(f + 1, n - 1);
        break;
    case WXK_DOWN:
        // Without a focus item, Up and Down scroll by one row. With one, they move only if an item
        // lies straight above or below: of 13 items in 6 columns, 6 goes down to 12 but 7 stays.
        if (f < 0) result.scrollBy = CellHeight();
        else if (f + columns < n) f += columns;
        break;
    case WXK_UP:
        if (f < 0) result.scrollBy = -CellHeight();
        else if (f - columns >= 0) f -= columns;
        break;
    case WXK_HOME: f = n > 0 ? 0 : -1; break;
    case WXK_END: f = n - 1; break;
    default: break;
    }
    if (f != focus_) {
        if (f != -1) {
            if (!ctrl) selection_.clear();
            SelectItem(f, ctrl);
        }
        SetFocusItem(f);
        result.focusMoved = true;
    }
    return result;
}

int ThumbnailGrid::MaxOffset() const
{
    return std::max(0, ContentHeight() - InnerRect().height + 1);
}

int ThumbnailGrid::UpdateScrollBars()
{
    // A stale focus is dropped before the focus item is selected again, so an old index does not
    // enter the selection. A lastCount_ of -1 marks the first call, which keeps a focus set
    // earlier.
    if (GetItemCount() != lastCount_) {
        if (lastCount_ != -1) {
            focus_ = -1;
            offset_ = 0;
        }
        lastCount_ = GetItemCount();
    }
    if (focus_ >= 0) SelectItem(focus_, false);
    const int most = MaxOffset();
    offset_ = std::clamp(offset_, 0, most);
    return most;
}

int ThumbnailGrid::ScrollBy(int delta)
{
    const int before = offset_;
    offset_ += delta;
    UpdateScrollBars();
    return offset_ - before;
}

int ThumbnailGrid::EnsureVisibleDelta(int index) const
{
    if (index < 0 || index >= GetItemCount()) return 0;
    const wxRect item = GetItemRect(index);
    const wxRect inner = InnerRect();
    // The top edge is tested first. A negative result scrolls up, a positive one down.
    if (item.y < inner.y) return item.y - inner.y;
    if (item.GetBottom() > inner.GetBottom()) return item.GetBottom() - inner.GetBottom();
    return 0;
}

} // namespace kvx
