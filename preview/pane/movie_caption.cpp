/*
 * Paints a path as clickable segments followed by a plain tail, and lets a click on a segment
 * select its tree item. SetCaption measures and lays out the text, and painting, hit testing and
 * the overflow menu then all read that one layout. A resize only recomputes which segments are
 * hidden. Hidden segments are the leading ones, before FirstVisible, and are reached through the
 * button's menu instead. Mouse motion starts a timer that keeps the hover colour current until the
 * pointer leaves.
 */
#include "preview/pane/movie_caption.h"

#include "appcore/lang_manager.h"
#include "appui/wx_text.h"
#include "controls/flat_button.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace kvx {

namespace {

constexpr unsigned kWindowTextId = 209;  // "SourceView"

wxFont SegmentFont()
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetUnderlined(true);
    return font;
}

} // namespace

CMovieCaption::CMovieCaption() : hoverTimer_(this, kHoverTimerId) {}

CMovieCaption::~CMovieCaption() { hoverTimer_.Stop(); }

bool CMovieCaption::Create(wxWindow* parent)
{
    if (!wxWindow::Create(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, kvx::CaptionLayout::kStripHeight),
                          wxFULL_REPAINT_ON_RESIZE))
        return false;
    std::u16string title;
    LoadLangString(title, kWindowTextId);
    SetLabel(kvx::ToWx(title));
    SetMinSize(wxSize(-1, kvx::CaptionLayout::kStripHeight));
    // wxAutoBufferedPaintDC in OnPaint requires this style, and OnPaint fills the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    button_ = new FlatBitmapButton;
    if (!button_->Create(this, kOverflowCommand, "<<", wxPoint(0, 0),
                         wxSize(kvx::CaptionLayout::kButtonWidth, kvx::CaptionLayout::kButtonHeight),
                         FBS_TRANSPARENT | FBS_SHOW_TEXT | FBS_TEXT_LEFT))
        return false;
    button_->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    button_->Hide();
    Bind(wxEVT_PAINT, &CMovieCaption::OnPaint, this);
    Bind(wxEVT_SIZE, &CMovieCaption::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CMovieCaption::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CMovieCaption::OnMouseDown, this);
    Bind(wxEVT_MOTION, &CMovieCaption::OnMotion, this);
    Bind(wxEVT_TIMER, &CMovieCaption::OnHoverTimer, this, kHoverTimerId);
    Bind(wxEVT_BUTTON, &CMovieCaption::OnOverflowButton, this, kOverflowCommand);
    Bind(wxEVT_MENU, &CMovieCaption::OnOverflowMenu, this, kFirstMenuId, kLastMenuId);
    return true;
}

// Uses the same font as OnPaint draws the segments with, so that the measured rectangles match the
// drawn text.
kvx::CaptionTextSize CMovieCaption::Measure(std::u16string_view text) const
{
    wxClientDC dc(const_cast<CMovieCaption*>(this));
    dc.SetFont(SegmentFont());
    const wxSize size = dc.GetTextExtent(kvx::ToWx(text));
    return {size.x, size.y};
}

void CMovieCaption::SetCaption(const std::u16string& text)
{
    // The layout gets the tree as set at this moment; a later SetTree does not lay the caption out
    // again.
    layout_.SetCaption(text, [this](std::u16string_view part) { return Measure(part); }, tree_,
                       GetClientSize().x);
    PlaceButton();
    Refresh();
}

void CMovieCaption::SetActive(bool active)
{
    active_ = active;
    Refresh();
}

void CMovieCaption::PlaceButton()
{
    const int top = (kvx::CaptionLayout::kStripHeight - kvx::CaptionLayout::kButtonHeight) / 2;
    button_->Move(0, top);
    button_->Show(layout_.IsOverflowing());
}

void CMovieCaption::OnSize(wxSizeEvent& event)
{
    event.Skip();
    layout_.UpdateOverflow(GetClientSize().x);
    PlaceButton();
    Refresh();
}

void CMovieCaption::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxRect area(GetClientSize());
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    if (active_) dc.GradientFillLinear(area, face, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW), wxSOUTH);
    else dc.GradientFillLinear(area, face, face);
    dc.SetBackgroundMode(wxTRANSPARENT);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    // Until a caption is set, or when it is empty, the window's label is shown in its place.
    if (layout_.Text().empty()) {
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        dc.SetTextForeground(text);
        const wxSize extent = dc.GetTextExtent(GetLabel());
        dc.DrawText(GetLabel(), 5, (area.height - extent.y) / 2);
        return;
    }
    dc.SetFont(SegmentFont());
    const wxColour hover = wxSystemSettings::GetColour(wxSYS_COLOUR_HOTLIGHT);
    const auto& segments = layout_.Segments();
    for (size_t i = layout_.FirstVisible(); i < segments.size(); ++i) {
        const kvx::CaptionRect rect = layout_.DrawnRect(i);
        const wxColour colour = segments[i].hover ? hover : text;
        dc.SetTextForeground(colour);
        dc.DrawText(kvx::ToWx(segments[i].text), rect.left, rect.top);
        dc.SetPen(wxPen(colour));
        // The line stops 5 pixels short of the segment's right edge: with left 10, right 60 and
        // bottom 18 it runs at y 17 from x 10 towards 55, leaving a gap before the ">".
        dc.DrawLine(rect.left, rect.bottom - 1, rect.right - 5, rect.bottom - 1);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        dc.DrawText("> ", rect.right, rect.top);
    }
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(text);
    const wxString tail = kvx::ToWx(layout_.Tail());
    const wxSize extent = dc.GetTextExtent(tail);
    dc.DrawText(tail, layout_.TailOffset() + 5, (area.height - extent.y) / 2);
}

void CMovieCaption::SelectSegment(size_t index)
{
    const kvx::TreeItemId item = layout_.ItemOf(index);
    // The item was recorded when the caption was laid out and may have left the tree since, hence
    // the Exists test.
    if (tree_ && item != kvx::kNoItem && tree_->Exists(item)) tree_->SelectItem(item);
}

void CMovieCaption::OnMouseDown(wxMouseEvent& event)
{
    event.Skip();
    // Right presses are bound to this handler too, but select nothing.
    if (!event.LeftDown()) return;
    const int hit = layout_.HitTest(event.GetX(), event.GetY());
    if (hit >= 0) SelectSegment(size_t(hit));
}

void CMovieCaption::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    const bool overSegment = layout_.HitTest(event.GetX(), event.GetY()) >= 0;
    SetCursor(overSegment ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    // A running timer is left alone: starting it again on every motion would push its next tick
    // back for as long as the mouse keeps moving.
    if (!hoverTimer_.IsRunning()) hoverTimer_.Start(200);
}

void CMovieCaption::OnHoverTimer(wxTimerEvent&)
{
    // Asks for the pointer's position instead of relying on motion events, which stop once it is
    // outside the strip. The first tick outside clears the hover and ends the timer.
    const wxPoint point = ScreenToClient(wxGetMousePosition());
    const bool inside = wxRect(GetClientSize()).Contains(point);
    const std::vector<size_t> changed = inside ? layout_.SetHover(point.x, point.y) : layout_.ClearHover();
    if (!inside) hoverTimer_.Stop();
    if (!changed.empty()) Refresh();
}

std::unique_ptr<wxMenu> CMovieCaption::CreateOverflowMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    const auto& segments = layout_.Segments();
    // The id carries the segment's index: with FirstVisible 3 the menu holds ids 1000 to 1002. The
    // range ends at 1100, so at most 101 segments are listed.
    for (size_t i = 0; i < layout_.FirstVisible() && kFirstMenuId + int(i) <= kLastMenuId; ++i)
        menu->Append(kFirstMenuId + int(i), kvx::ToWx(segments[i].text));
    return menu;
}

void CMovieCaption::OnOverflowButton(wxCommandEvent&)
{
    std::unique_ptr<wxMenu> menu = CreateOverflowMenu();
    const wxRect button = button_->GetRect();
    // PopupMenu returns only after the menu is dismissed, so the local pointer keeps it alive long
    // enough.
    PopupMenu(menu.get(), button.GetBottomLeft());
}

void CMovieCaption::OnOverflowMenu(wxCommandEvent& event)
{
    // Reverses the numbering of CreateOverflowMenu, so id 1002 gives segment 2; an index past the
    // current caption's segments is ignored.
    const size_t index = size_t(event.GetId() - kFirstMenuId);
    if (index < layout_.Segments().size()) SelectSegment(index);
}

} // namespace kvx
