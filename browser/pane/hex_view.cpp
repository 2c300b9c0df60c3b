#include "browser/pane/hex_view.h"

#include "browser/core/hex_dump_text.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace kvx {

bool CHexView::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxVScrolledWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC | wxWANTS_CHARS,
                                   "HexView"))
        return false;
    // "Courier New" where it is installed, else fontconfig's monospace.
    SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier New")));
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize cell = dc.GetTextExtent("0");
    charWidth_ = std::max(cell.x, 1);
    lineHeight_ = std::max(cell.y, 1);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    Bind(wxEVT_PAINT, &CHexView::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        SetFocus();
        event.Skip();
    });
    SetRowCount(0);
    return true;
}

void CHexView::ShowData(const uint8_t* bytes, size_t count)
{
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
    bytes_.shrink_to_fit();
    // A range of the bytes that went would mark the next movie's.
    rangeStart_ = 0;
    rangeLength_ = -1;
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
    Update();
}

uint64_t CHexView::GetLineCount() const { return kvx::HexDumpLineCount(bytes_.size(), bytesPerLine_); }

std::string CHexView::GetLineText(uint64_t line) const { return kvx::HexDumpLine(bytes_, line, bytesPerLine_); }

wxCoord CHexView::OnGetRowHeight(size_t) const { return lineHeight_; }

void CHexView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    const wxColour normal = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour marked(0, 0, 255);
    const size_t first = GetVisibleRowsBegin();
    const size_t end = GetVisibleRowsEnd();
    for (size_t row = first; row < end; ++row) {
        const std::string text = GetLineText(row);
        ++linesFormatted_;
        const int y = int(row - first) * lineHeight_;
        // Marked columns form one run per line.
        int runStart = -1, runEnd = -1;
        for (int column = 0; column < int(text.size()); ++column) {
            if (!kvx::IsMarkedHexColumn(row, column, rangeStart_, rangeLength_, bytesPerLine_)) continue;
            if (runStart < 0) runStart = column;
            runEnd = column + 1;
        }
        const auto draw = [&](int from, int to, const wxColour& colour) {
            if (from >= to) return;
            dc.SetTextForeground(colour);
            dc.DrawText(wxString::FromAscii(text.substr(size_t(from), size_t(to - from)).c_str()),
                        2 + from * charWidth_, y);
        };
        if (runStart < 0) {
            draw(0, int(text.size()), normal);
        } else {
            draw(0, runStart, normal);
            draw(runStart, runEnd, marked);
            draw(runEnd, int(text.size()), normal);
        }
    }
}

} // namespace kvx
