/*
 * Puts a ThumbnailGrid on screen: input and scroll events become calls on the grid, followed by a
 * repaint, and the host hears of the outcome through command events. Painting goes through a back
 * buffer and fetches or renders only the pictures it needs. pictures_ and tried_ run parallel to
 * the grid's items, and held_ lists the indices whose bitmaps are in memory, so the three must
 * change together. AddItem neither repaints nor updates the scroll range, so UpdateScrollBars has
 * to follow a fill.
 */
#include "controls/thumbnail_list.h"

#include "appui/wx_text.h"
#include "controls/bitmap_drawing.h"
#include "controls/thumbnail_placeholders.h"

#include <algorithm>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace kvx {

// The event's integer is 0 for a delete, the focus item for an activation or a focus change (-1
// for none), and the number of changed items for marks. An activation also has the item under the
// pointer in its extra long.
wxDEFINE_EVENT(EVT_THUMBNAIL_DELETE, wxCommandEvent);
wxDEFINE_EVENT(EVT_THUMBNAIL_ACTIVATE, wxCommandEvent);
wxDEFINE_EVENT(EVT_THUMBNAIL_MARKS, wxCommandEvent);
wxDEFINE_EVENT(EVT_THUMBNAIL_FOCUS, wxCommandEvent);

namespace {

const wxColour kBandColour(49, 106, 197);
const wxColour kSelectedTint(0, 0, 128);
const wxColour kFocusLabelStart(161, 50, 50);
const wxColour kPictureFill(168, 169, 164);
constexpr int kTintAlpha = 80;
// A paint makes pictures for this long at most; the next paint, which it
// asks for, makes more: the window answers in between.
constexpr auto kPicturesPerPaint = std::chrono::milliseconds(60);
constexpr int kSourceWaitMs = 100;
constexpr int kCheckSide = 13;

void DrawCheckBox(wxDC& dc, const wxPoint& at, bool checked)
{
    dc.SetPen(wxPen(wxColour(28, 81, 128)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(at.x, at.y, kCheckSide, kCheckSide);
    if (!checked) return;
    dc.SetPen(wxPen(wxColour(33, 161, 33), 2));
    dc.DrawLine(at.x + 3, at.y + 6, at.x + 5, at.y + 9);
    dc.DrawLine(at.x + 5, at.y + 9, at.x + 10, at.y + 3);
}

} // namespace

bool ThumbnailList::Create(wxWindow* parent, wxWindowID id)
{
    // The bar that is always shown keeps the client width, and with it the column count, the same
    // whether or not the list overflows. wxWANTS_CHARS brings the arrow keys here instead of
    // leaving them to dialog navigation.
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                          wxVSCROLL | wxALWAYS_SHOW_SB | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE))
        return false;
    // The system does not erase the background first, which avoids flicker; OnPaint must therefore
    // fill all it copies out.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    font_ = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    SetFont(font_);
    wxClientDC measure(this);
    measure.SetFont(font_);
    grid_.SetFontHeight(measure.GetCharHeight());
    // Captions are measured as their items are first drawn or hit, not as
    // they are added: a list of tens of thousands fills at once.
    grid_.SetCaptionMeasure([this](const std::u16string& caption) {
        wxClientDC dc(this);
        dc.SetFont(font_);
        return dc.GetTextExtent(kvx::ToWx(caption)).x;
    });
    bandTimer_.SetOwner(this);
    // This timer handles its own tick, which keeps it apart from the band timer, whose ticks reach
    // OnBandTimer through the window.
    sourceWait_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Refresh(false); });
    Bind(wxEVT_PAINT, &ThumbnailList::OnPaint, this);
    Bind(wxEVT_SIZE, &ThumbnailList::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &ThumbnailList::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &ThumbnailList::OnDoubleClick, this);
    Bind(wxEVT_MOUSEWHEEL, &ThumbnailList::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &ThumbnailList::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &ThumbnailList::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &ThumbnailList::OnFocusChange, this);
    Bind(wxEVT_TIMER, &ThumbnailList::OnBandTimer, this);
    for (const auto& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &ThumbnailList::OnScroll, this);
    return true;
}

void ThumbnailList::DeleteAllItems()
{
    // Dragging and its timer stop before the items go. held_ is emptied with pictures_, since its
    // indices would otherwise refer to entries that no longer exist.
    tracker_.Stop();
    bandTimer_.Stop();
    grid_.Clear();
    pictures_.clear();
    tried_.clear();
    held_.clear();
    Refresh(false);
}

void ThumbnailList::AddItem(ThumbnailItem item)
{
    grid_.AddItem(std::move(item));
    pictures_.emplace_back();
    tried_.push_back(false);
}

// Repaints only the one item and sends no event, as EVT_THUMBNAIL_MARKS reports clicks; an index
// out of range is ignored.
void ThumbnailList::SetItemMark(int index, int checked)
{
    if (index < 0 || index >= GetItemCount()) return;
    grid_.Item(index).checked = checked;
    RefreshRect(grid_.GetItemRect(index), false);
}

// Drops the window's own copies and gives failed pictures another attempt. The source is not told,
// so the next paint asks its store before rendering.
void ThumbnailList::ForgetPictures()
{
    std::fill(pictures_.begin(), pictures_.end(), wxBitmap());
    std::fill(tried_.begin(), tried_.end(), false);
    held_.clear();
    Refresh(false);
}

void ThumbnailList::UpdateScrollBars()
{
    // The grid needs the new client size first, because the columns, and so the content height,
    // follow from it.
    grid_.SetClientSize(GetClientSize());
    grid_.UpdateScrollBars();
    const int unit = ThumbnailGrid::kScrollUnit;
    const int page = std::max(1, grid_.InnerRect().height / unit);
    // The bar counts in units of 20 pixels. Ten rows of 126 make a content height of 1268; with
    // 592 pixels inside the margins, the page is 29 and the range 64.
    SetScrollbar(wxVERTICAL, grid_.ScrollOffset() / unit, page, grid_.ContentHeight() / unit + 1);
    Refresh(false);
}

void ThumbnailList::ScrollBy(int delta)
{
    // At either end the clamped change is 0, and nothing is repainted.
    if (grid_.ScrollBy(delta) == 0) return;
    SetScrollPos(wxVERTICAL, grid_.ScrollOffset() / ThumbnailGrid::kScrollUnit);
    Refresh(false);
}

void ThumbnailList::EnsureVisible(int index) { ScrollBy(grid_.EnsureVisibleDelta(index)); }

void ThumbnailList::Notify(const wxEventType& type, int value, long extra)
{
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(value);
    event.SetExtraLong(extra);
    ProcessWindowEvent(event);
}

void ThumbnailList::NotifyFocus(int before)
{
    if (grid_.FocusItem() != before) Notify(EVT_THUMBNAIL_FOCUS, grid_.FocusItem());
}

void ThumbnailList::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize size = GetClientSize();
    // A window without area keeps its old buffer, because a bitmap needs a size above zero.
    if (size.x > 0 && size.y > 0) backBuffer_ = wxBitmap(size.x, size.y, 24);
    UpdateScrollBars();
}

// Renders ahead of painting but hands the results to the source alone, so a long list does not
// fill pictures_. A failure is recorded in tried_, which keeps paints from repeating it. The
// callback gets a running count that includes skipped items.
void ThumbnailList::MakeAllPictures(const std::function<void(int made)>& made)
{
    for (int index = 0; index < GetItemCount(); ++index) {
        const ThumbnailItem& item = grid_.Item(index);
        // Sounds and videos have their placeholder; kept pictures stay.
        if (source_ && !PlaceholderOfCategory(item.category) && !source_->FindThumbnail(item.caption).IsOk()) {
            const wxBitmap picture = source_->RenderThumbnail(item);
            if (picture.IsOk()) source_->StoreThumbnail(item.caption, picture);
            else tried_[size_t(index)] = true;
        }
        if (made) made(index + 1);
    }
}

// Looks in the window's own copies, then in the source's store, then for a placeholder, and
// renders only as a last resort. The result may be an invalid bitmap, which DrawItem shows as a
// plain fill. It can be a reference into pictures_, so adding items may invalidate it.
const wxBitmap& ThumbnailList::Picture(int index)
{
    wxBitmap& picture = pictures_[size_t(index)];
    if (picture.IsOk() || tried_[size_t(index)]) return picture;
    const ThumbnailItem& item = grid_.Item(index);
    if (source_) picture = source_->FindThumbnail(item.caption);
    if (picture.IsOk()) {
        held_.push_back(index);
        return picture;
    }
    if (const wxBitmap* placeholder = PlaceholderOfCategory(item.category)) return *placeholder;
    if (!source_) return picture;
    // tried_ stays unset here, so the repaint started by the timer can try again; the running test
    // keeps many waiting items down to one timer.
    if (!source_->CanRender()) {
        if (!sourceWait_.IsRunning()) sourceWait_.StartOnce(kSourceWaitMs);
        return picture;
    }
    // The limit is tested before a render, not during one. If each takes 25 ms, renders start at
    // about 0, 25 and 50 ms, and a fourth at 75 is left to the next paint.
    if (std::chrono::steady_clock::now() - paintStart_ > kPicturesPerPaint) {
        picturesLeft_ = true;
        return picture;
    }
    // One attempt per picture: a record that cannot be drawn is not drawn
    // again on every paint. The focus item stays as it is.
    tried_[size_t(index)] = true;
    picture = source_->RenderThumbnail(item);
    if (picture.IsOk()) {
        source_->StoreThumbnail(item.caption, picture);
        held_.push_back(index);
    }
    return picture;
}

// Only the pictures within a screen of the view stay in memory; the source
// keeps the others (in the thumbnail cache file) and gives them back when
// the list scrolls over them again, so a long list costs a few screens.
void ThumbnailList::DropPicturesOutOfView()
{
    const wxSize client = GetClientSize();
    const int kept = int(grid_.GetCellRange(wxRect(0, grid_.ScrollOffset(), client.x, client.y)).size());
    // Pruning waits until held_ is well over what is visible: beyond 48 pictures with 12 cells in
    // view, beyond 90 with 30. Most paints thus skip the search.
    if (int(held_.size()) <= 3 * std::max(kept, 16)) return;
    // Reaches one screen above and one below the view; GetCellRange cuts off what lies before the
    // first row or after the last.
    const wxRect nearby(0, grid_.ScrollOffset() - client.y, client.x, 3 * client.y);
    std::vector<int> near = grid_.GetCellRange(nearby);
    std::sort(near.begin(), near.end());
    std::erase_if(held_, [&](int index) {
        if (std::binary_search(near.begin(), near.end(), index)) return false;
        pictures_[size_t(index)] = wxBitmap();
        // An entry marked as tried would make Picture return the emptied bitmap without asking the
        // source again. Failed pictures are not in held_ and so keep their mark.
        tried_[size_t(index)] = false;
        return true;
    });
}

void ThumbnailList::DrawItem(wxDC& dc, int index)
{
    const wxRect item = grid_.GetItemRect(index);
    const wxRect label = grid_.GetLabelRect(item, index);
    const wxRect picture = grid_.GetPictureRect(item);
    const bool selected = grid_.IsSelected(index);
    const bool focused = HasFocus();
    const bool focusItem = index == grid_.FocusItem();

    // Horizontal stripes, light at the bottom and dark at the top: the
    // caption's row sits on the middle shade all along, never on the dark end.
    const wxRect band(item.x, item.y + ThumbnailGrid::kPicture, item.width, item.height - ThumbnailGrid::kPicture);
    dc.GradientFillLinear(band, focusItem ? kFocusLabelStart : wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT),
                          wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW), wxNORTH);

    // Centres the box inside the label's one pixel border. For a label at y 100 and 20 high, the
    // spare height is 18 - 13 = 5, so the box starts at 103.
    const int boxTop = (label.y + 1) + ((label.GetBottom() + 1 - 1) - (label.y + 1) - kCheckSide) / 2;
    DrawCheckBox(dc, wxPoint(label.x + 1, boxTop), grid_.Item(index).checked != 0);

    wxRect text = label;
    text.Deflate(1);
    // The box covers 13 pixels after the border; moving the text by 15 leaves a gap of 2.
    text.x += 15;
    text.width -= 15;
    if (text.width > 0) {
        dc.SetFont(font_);
        dc.SetTextForeground(wxSystemSettings::GetColour(selected && focused ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                              : wxSYS_COLOUR_WINDOWTEXT));
        const wxString caption =
            wxControl::Ellipsize(kvx::ToWx(grid_.Item(index).caption), dc, wxELLIPSIZE_END, text.width);
        dc.DrawLabel(caption, text, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    if (focusItem) {
        wxRect around = label;
        around.x += 15;
        around.width -= 15;
        wxRendererNative::Get().DrawFocusRect(this, dc, around);
    }

    const wxBitmap& thumbnail = Picture(index);
    if (selected) {
        // The tint is blended into an image, so a selected item without a picture gets one in the
        // fill colour and still shows as selected.
        wxImage image = thumbnail.IsOk() ? thumbnail.ConvertToImage() : wxImage(picture.width, picture.height);
        if (!thumbnail.IsOk()) image.SetRGB(wxRect(picture.GetSize()), kPictureFill.Red(), kPictureFill.Green(),
                                            kPictureFill.Blue());
        BlendRectWithColor(image, wxRect(image.GetSize()), kSelectedTint, kTintAlpha);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kPictureFill));
        dc.DrawRectangle(picture);
        dc.DrawBitmap(wxBitmap(image), picture.GetTopLeft());
    } else {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kPictureFill));
        dc.DrawRectangle(picture);
        if (thumbnail.IsOk()) dc.DrawBitmap(thumbnail, picture.GetTopLeft());
    }

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (selected) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_BTNFACE), 3));
        wxRect outline = picture;
        // A pen 3 wide reaches one pixel to each side of its line; drawn one pixel in, the outline
        // stays within the picture.
        dc.DrawRectangle(outline.Deflate(1));
    } else {
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(picture);
    }
}

void ThumbnailList::OnPaint(wxPaintEvent&)
{
    // Must exist even when the handler returns early: on Windows, an area that no paint DC has
    // validated is asked for again and again.
    wxPaintDC paint(this);
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0) return;
    if (!backBuffer_.IsOk() || backBuffer_.GetSize() != client) backBuffer_ = wxBitmap(client.x, client.y, 24);
    grid_.SetClientSize(client);
    wxRect clip = GetUpdateRegion().GetBox();
    if (clip.IsEmpty()) clip = wxRect(client);

    paintStart_ = std::chrono::steady_clock::now();
    picturesLeft_ = false;
    wxMemoryDC dc(backBuffer_);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(clip);
    wxRect content = clip;
    // The clip is in client coordinates, while GetCellRange expects content ones. It also returns
    // cells touched only in their gaps, which the intersection test below leaves out.
    content.y += grid_.ScrollOffset();
    for (int index : grid_.GetCellRange(content))
        if (grid_.GetItemRect(index).Intersects(clip)) DrawItem(dc, index);

    const wxRect band = grid_.BandRect();
    if (!band.IsEmpty()) {
        const wxRect tinted = band.Intersect(wxRect(client));
        if (!tinted.IsEmpty()) {
            // The tint is mixed with what the buffer already holds, so the band has to come after
            // the items.
            wxImage image = dc.GetAsBitmap(&tinted).ConvertToImage();
            BlendRectWithColor(image, wxRect(image.GetSize()), kBandColour, kTintAlpha);
            dc.DrawBitmap(wxBitmap(image), tinted.GetTopLeft());
        }
        dc.SetPen(wxPen(kBandColour));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(band);
    }
    // Only the clip is copied. The rest of the buffer may be out of date, but each paint redraws
    // its own clip before copying it.
    paint.Blit(clip.GetTopLeft(), clip.GetSize(), &dc, clip.GetTopLeft());
    // Runs after the drawing, when the pictures made by this paint are already in held_.
    DropPicturesOutOfView();
    if (picturesLeft_) CallAfter([this] { Refresh(false); });
}

void ThumbnailList::OnLeftDown(wxMouseEvent& event)
{
    if (!HasFocus()) SetFocus();
    // The old focus is read before the grid handles the press, so that NotifyFocus can tell
    // whether it moved.
    const int before = grid_.FocusItem();
    const ThumbnailGrid::Press press = grid_.LeftDown(event.GetPosition(), event.ControlDown(), event.ShiftDown());
    NotifyFocus(before);
    Refresh(false);
    if (!press.toggledMarks.empty()) {
        // The event carries only a count, so the list of items is stored before the handlers run.
        toggled_ = press.toggledMarks;
        Notify(EVT_THUMBNAIL_MARKS, int(toggled_.size()));
    }
    if (press.startBand) {
        // Paints the new selection at once, before tracking begins.
        Update();
        tracker_.Track(this, event.GetPosition(),
                       [this](MouseTracker::Event code, const wxPoint& point, unsigned keys) {
                           OnTracker(code, point, keys);
                       });
    }
    event.Skip();
}

void ThumbnailList::OnTracker(MouseTracker::Event code, const wxPoint& point, unsigned keys)
{
    const bool ctrl = (MouseTracker::GetMouseKeyFlags() & MouseTracker::kControl) != 0;
    switch (code) {
    case MouseTracker::kStarted:
        bandTimer_.Start(50);
        // The snapshot is taken when the drag really starts, after the press has cleared or kept
        // the selection; a Ctrl band flips items against it.
        grid_.BandStarted();
        return;
    case MouseTracker::kMoved: grid_.BandMoved(point, ctrl); break;
    case MouseTracker::kFinished:
        bandTimer_.Stop();
        grid_.BandFinished();
        break;
    case MouseTracker::kCancelled: {
        bandTimer_.Stop();
        // Cancelling clears the focus as well as the selection, so the host may have to be told.
        const int before = grid_.FocusItem();
        grid_.BandCancelled();
        NotifyFocus(before);
        break;
    }
    case MouseTracker::kKeysChanged: grid_.BandKeysChanged(point, (keys & MouseTracker::kControl) != 0); break;
    }
    Refresh(false);
}

// Keeps the list scrolling while the pointer rests above or below the view. The step is the
// distance outside: 15 pixels below the edge scroll 15 per tick, or about 300 a second at 50 ms.
void ThumbnailList::OnBandTimer(wxTimerEvent&)
{
    if (!tracker_.IsDragging()) return;
    const wxPoint cursor = ScreenToClient(wxGetMousePosition());
    const wxRect inner = grid_.InnerRect();
    int delta = 0;
    if (cursor.y < inner.y) delta = cursor.y - inner.y;
    else if (cursor.y > inner.GetBottom()) delta = cursor.y - inner.GetBottom();
    if (delta == 0) return;
    const bool ctrl = (MouseTracker::GetMouseKeyFlags() & MouseTracker::kControl) != 0;
    grid_.BandMoved(cursor, ctrl);
    ScrollBy(delta);
    Refresh(false);
}

void ThumbnailList::OnDoubleClick(wxMouseEvent& event)
{
    // The two indices can differ: a double click on empty space gives -1 as the second.
    Notify(EVT_THUMBNAIL_ACTIVATE, grid_.FocusItem(), grid_.HitTest(event.GetPosition()));
    event.Skip();
}

void ThumbnailList::OnWheel(wxMouseEvent& event)
{
    // Multiplying before dividing keeps the small steps of fine wheels. With cells 126 high, a
    // full notch of 120 moves one row and a rotation of 30 moves 31 pixels. The sign is turned
    // because a positive rotation scrolls up.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelRotation() * grid_.CellHeight() / event.GetWheelDelta()
                                                : 0;
    ScrollBy(-delta);
}

void ThumbnailList::OnScroll(wxScrollWinEvent& event)
{
    if (event.GetOrientation() != wxVERTICAL) return;
    // Brings the grid's size and offset up to date, so that the target is worked out from current
    // values.
    UpdateScrollBars();
    const int unit = ThumbnailGrid::kScrollUnit;
    const int current = grid_.ScrollOffset();
    const int page = unit * std::max(1, grid_.InnerRect().height / unit);
    const int most = std::max(0, grid_.ContentHeight() - grid_.InnerRect().height + 1);
    const wxEventType type = event.GetEventType();
    int target = current;
    if (type == wxEVT_SCROLLWIN_LINEUP) target = current - unit;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN) target = current + unit;
    else if (type == wxEVT_SCROLLWIN_PAGEUP) target = current - page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN) target = current + page;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
        target = unit * event.GetPosition();
    else if (type == wxEVT_SCROLLWIN_TOP) target = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM) target = most;
    // Thumb positions come in units, so position 12 means an offset of 240. The target is clamped,
    // then turned into the change that ScrollBy takes.
    ScrollBy(std::clamp(target, 0, most) - current);
}

void ThumbnailList::OnKeyDown(wxKeyEvent& event)
{
    const int before = grid_.FocusItem();
    const ThumbnailGrid::KeyResult result = grid_.KeyDown(event.GetKeyCode(), event.ControlDown());
    // Delete is only reported; removing the items is up to the host.
    if (result.notifyDelete) Notify(EVT_THUMBNAIL_DELETE, 0);
    if (result.scrollBy) ScrollBy(result.scrollBy);
    if (result.focusMoved) {
        if (grid_.FocusItem() >= 0) EnsureVisible(grid_.FocusItem());
        NotifyFocus(before);
        Refresh(false);
    }
    const int key = event.GetKeyCode();
    // The list's own keys stop here; others go on (Tab, shortcuts).
    if (key != WXK_LEFT && key != WXK_RIGHT && key != WXK_UP && key != WXK_DOWN && key != WXK_HOME &&
        key != WXK_END && key != WXK_DELETE)
        event.Skip();
}

void ThumbnailList::OnFocusChange(wxFocusEvent& event)
{
    event.Skip();
    // The outline and caption colours of selected items depend on whether the window has the
    // focus.
    Refresh(false);
}

} // namespace kvx
