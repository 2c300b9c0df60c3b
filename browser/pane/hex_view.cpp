/*
 * Shows a block of bytes as a scrolling hex dump in which text can be selected, searched and
 * copied. The view holds its own copy of the bytes and formats lines on demand, so painting costs
 * only the visible rows. Mouse, keyboard and search all go through Select, which stores an anchor
 * and a caret as line and column of the dump text. Painting combines that selection with a
 * separately set range of data bytes. Create must come first, as it measures the character cell
 * that layout and hit testing divide by.
 */
#include "browser/pane/hex_view.h"

#include "appui/input_box.h"
#include "appui/message_box.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>

namespace kvx {

namespace {

constexpr unsigned kHexTextMissing = 8606;  // "Cannot find the string "%s"."
// About 200,000 lines (a movie of 3 MB); more would be a clipboard of hundreds of megabytes.
constexpr size_t kHexCopyLimit = size_t(16) << 20;

} // namespace

bool CHexView::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxVScrolledWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC | wxWANTS_CHARS,
                                   "HexView"))
        return false;
    // "Courier New" where it is installed, else fontconfig's monospace.
    SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier New")));
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    // The font is fixed-width, so one digit gives the width of every column. The minimum of 1
    // keeps the divisions in PositionAt valid.
    const wxSize cell = dc.GetTextExtent("0");
    charWidth_ = std::max(cell.x, 1);
    lineHeight_ = std::max(cell.y, 1);
    // wxAutoBufferedPaintDC requires this style; OnPaint then clears the background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    Bind(wxEVT_PAINT, &CHexView::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CHexView::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CHexView::OnMotion, this);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        if (HasCapture()) ReleaseMouse();
        event.Skip();
    });
    // wxWidgets demands a handler for a lost capture in a window that captures the mouse. Nothing
    // is left to undo: OnMotion checks HasCapture and stops extending the selection.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    Bind(wxEVT_KEY_DOWN, &CHexView::OnKey, this);
    Bind(wxEVT_CONTEXT_MENU, &CHexView::OnContextMenu, this);
    SetRowCount(0);
    return true;
}

void CHexView::ShowData(const uint8_t* bytes, size_t count)
{
    // Resets the old range, selection and rows first. Null or zero bytes leave an empty view that
    // still counts as showing data.
    ClearText();
    if (bytes && count) bytes_.assign(bytes, bytes + count);
    rangeStart_ = 0;
    rangeLength_ = -1;
    SetRowCount(size_t(GetLineCount()));
    ScrollToRow(0);
    dataShown_ = true;
    Refresh();
}

void CHexView::ClearText()
{
    bytes_.clear();
    // clear() alone keeps the capacity, which for a large movie would hold on to its memory.
    bytes_.shrink_to_fit();
    // A range of the bytes that went would mark the next movie's.
    rangeStart_ = 0;
    rangeLength_ = -1;
    anchor_ = caret_ = {};
    SetRowCount(0);
    dataShown_ = false;
    Refresh();
}

void CHexView::SetDataRange(int64_t start, int64_t length, bool scroll)
{
    rangeStart_ = start;
    rangeLength_ = length;
    if (scroll && start >= 0 && uint64_t(start / bytesPerLine_) < GetLineCount())
        ScrollToRow(size_t(start / bytesPerLine_));
    Refresh();
    // Paints at once instead of waiting for the next paint event.
    Update();
}

uint64_t CHexView::GetLineCount() const { return kvx::HexDumpLineCount(bytes_.size(), bytesPerLine_); }

std::string CHexView::GetLineText(uint64_t line) const { return kvx::HexDumpLine(bytes_, line, bytesPerLine_); }

wxCoord CHexView::OnGetRowHeight(size_t) const { return lineHeight_; }

// The caret may lie before the anchor after a backward drag, so users of the pair order it with
// min and max.
void CHexView::Select(HexTextPosition anchor, HexTextPosition caret)
{
    anchor_ = anchor;
    caret_ = caret;
    Refresh();
}

std::string CHexView::SelectedText() const
{
    return kvx::HexDumpTextBetween(bytes_, std::min(anchor_, caret_), std::max(anchor_, caret_), kHexCopyLimit,
                                   bytesPerLine_);
}

void CHexView::Copy()
{
    if (!HasSelection()) return;
    wxBusyCursor busy;
    const std::string text = SelectedText();
    // A selection is known to exist here, so empty text is taken to mean that kHexCopyLimit was
    // exceeded.
    if (text.empty()) {
        AppMessageBox(FromWx(TranslatedText(u"The selection is too large to copy.")), wxOK | wxICON_INFORMATION);
        return;
    }
    if (!wxTheClipboard->Open()) return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromAscii(text.c_str())));
    wxTheClipboard->Close();
}

void CHexView::SelectAll()
{
    const uint64_t lines = GetLineCount();
    if (lines == 0) return;
    Select({}, {lines - 1, kvx::HexDumpLineLength(bytes_.size(), lines - 1, bytesPerLine_)});
}

bool CHexView::FindNext(const std::string& what)
{
    // After the start of the selection: the same match is not found again.
    HexTextPosition from = std::min(anchor_, caret_);
    // One column on is enough: after a match at column 10 the search resumes at 11 and can find an
    // overlapping one. Without a selection, a match right at the caret counts.
    if (HasSelection()) ++from.column;
    wxBusyCursor busy;
    const std::optional<HexTextPosition> found = kvx::FindInHexDump(bytes_, what, from, bytesPerLine_);
    if (!found) return false;
    // The end column is exclusive: three characters found at column 10 select 10 to 13.
    Select(*found, {found->line, found->column + int(what.size())});
    if (found->line < GetVisibleRowsBegin() || found->line >= GetVisibleRowsEnd()) ScrollToRow(size_t(found->line));
    return true;
}

void CHexView::ReportNotFound(const std::string& what)
{
    MessageBoxFormatId(wxOK | wxICON_INFORMATION, kHexTextMissing, {FromWx(wxString::FromUTF8(what))});
}

void CHexView::Find()
{
    if (GetLineCount() == 0) return;
    wxString typed;
    if (!PromptInputBox(TranslatedText(u"Find"), TranslatedText(u"Find what:"), wxString::FromUTF8(findWhat_), typed))
        return;
    // Kept for F3 and as the next prompt's default. Cancelling the prompt leaves the old text;
    // confirming an empty one makes F3 do nothing.
    findWhat_ = typed.utf8_string();
    if (!findWhat_.empty() && !FindNext(findWhat_)) ReportNotFound(findWhat_);
}

std::unique_ptr<wxMenu> CHexView::CreateContextMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(wxID_COPY, "&Copy\tCtrl+C");
    menu->AppendSeparator();
    menu->Append(wxID_SELECTALL, "Select &All\tCtrl+A");
    menu->Append(wxID_FIND, "&Find...\tCtrl+F");
    menu->Enable(wxID_COPY, HasSelection());
    menu->Enable(wxID_SELECTALL, GetLineCount() != 0);
    menu->Enable(wxID_FIND, GetLineCount() != 0);
    TranslateMenu(menu.get());
    return menu;
}

HexTextPosition CHexView::PositionAt(const wxPoint& point) const
{
    const uint64_t lines = GetLineCount();
    if (lines == 0) return {};
    // Integer division rounds toward zero, so a point just above the window would land on the
    // first visible row; -1 picks the row above it. The arithmetic is signed so that row -1 can be
    // clamped to 0.
    const int64_t row = int64_t(GetVisibleRowsBegin()) + (point.y < 0 ? -1 : point.y / lineHeight_);
    const uint64_t line = uint64_t(std::clamp<int64_t>(row, 0, int64_t(lines - 1)));
    const int length = kvx::HexDumpLineLength(bytes_.size(), line, bytesPerLine_);
    // The nearer edge of the character under the point.
    const int column = (point.x - 2 + charWidth_ / 2) / charWidth_;
    // Text starts 2 pixels in, as in OnPaint. With characters 8 wide, x = 13 gives column 1 and x
    // = 14 gives column 2. Points left of the text give 0, points past its end the line's length.
    return {line, std::clamp(column, 0, length)};
}

void CHexView::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    const HexTextPosition at = PositionAt(event.GetPosition());
    // Shift keeps the old anchor, so the click extends the selection instead of starting a new
    // one.
    Select(event.ShiftDown() ? anchor_ : at, at);
    // The capture keeps motion events coming while the mouse is outside the window, which the edge
    // scrolling in OnMotion needs.
    if (!HasCapture()) CaptureMouse();
}

void CHexView::OnMotion(wxMouseEvent& event)
{
    if (!event.LeftIsDown() || !HasCapture()) return;
    const wxPoint point = event.GetPosition();
    // Dragging past an edge scrolls a line at a time.
    if (point.y < 0 && GetVisibleRowsBegin() > 0) ScrollToRow(GetVisibleRowsBegin() - 1);
    else if (point.y >= GetClientSize().y && GetVisibleRowsEnd() < GetRowCount()) ScrollToRow(GetVisibleRowsBegin() + 1);
    // Must follow the scrolling, because PositionAt counts from the first visible row.
    Select(anchor_, PositionAt(point));
}

void CHexView::OnKey(wxKeyEvent& event)
{
    // An exact comparison: Ctrl+Shift+C is not a copy and is passed on.
    const bool control = event.GetModifiers() == wxMOD_CONTROL;
    if (control && event.GetKeyCode() == 'C') Copy();
    else if (control && event.GetKeyCode() == 'A') SelectAll();
    else if (control && event.GetKeyCode() == 'F') Find();
    else if (event.GetModifiers() == wxMOD_NONE && event.GetKeyCode() == WXK_F3 && !findWhat_.empty()) {
        if (!FindNext(findWhat_)) ReportNotFound(findWhat_);
    } else {
        // Lets the keys not used here reach the default handling.
        event.Skip();
    }
}

void CHexView::OnContextMenu(wxContextMenuEvent& event)
{
    // A menu opened from the keyboard has no mouse position and appears at the top left corner.
    const wxPoint at = event.GetPosition() == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(event.GetPosition());
    const std::unique_ptr<wxMenu> menu = CreateContextMenu();
    switch (GetPopupMenuSelectionFromUser(*menu, at)) {
    case wxID_COPY: Copy(); break;
    case wxID_SELECTALL: SelectAll(); break;
    case wxID_FIND: Find(); break;
    default: break;
    }
}

void CHexView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    const wxColour normal = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour marked(0, 0, 255);
    const wxColour selectedText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const wxColour selectedBack = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const HexTextPosition from = std::min(anchor_, caret_);
    const HexTextPosition to = std::max(anchor_, caret_);
    const size_t first = GetVisibleRowsBegin();
    const size_t end = GetVisibleRowsEnd();
    for (size_t row = first; row < end; ++row) {
        const std::string text = GetLineText(row);
        ++linesFormatted_;
        const int y = int(row - first) * lineHeight_;
        const int length = int(text.size());
        // The selected columns of this line.
        int selectedFrom = 0, selectedTo = 0;
        if (HasSelection() && row >= from.line && row <= to.line) {
            selectedFrom = row == from.line ? std::min(from.column, length) : 0;
            selectedTo = row == to.line ? std::min(to.column, length) : length;
        }
        if (selectedFrom < selectedTo) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(selectedBack));
            dc.DrawRectangle(2 + selectedFrom * charWidth_, y, (selectedTo - selectedFrom) * charWidth_, lineHeight_);
        }
        // The selection is tested first, so its text colour wins where it overlaps the marked
        // range.
        const auto colourOf = [&](int column) {
            if (column >= selectedFrom && column < selectedTo) return selectedText;
            return kvx::IsMarkedHexColumn(row, column, rangeStart_, rangeLength_, bytesPerLine_) ? marked : normal;
        };
        // One piece of text per run of one colour.
        for (int run = 0; run < length;) {
            const wxColour colour = colourOf(run);
            // A run has at least one character, so the loop always advances.
            int runEnd = run + 1;
            while (runEnd < length && colourOf(runEnd) == colour) ++runEnd;
            dc.SetTextForeground(colour);
            dc.DrawText(wxString::FromAscii(text.substr(size_t(run), size_t(runEnd - run)).c_str()), 2 + run * charWidth_, y);
            run = runEnd;
        }
    }
}

} // namespace kvx
