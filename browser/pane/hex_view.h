// The Hex page's view of the movie's bytes: a classic hex dump drawn line by
// line as it scrolls into sight, never held as text, so a movie of any size
// shows at once. The record selected in the tree is drawn in blue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <wx/vscroll.h>

namespace kvx {

class CHexView : public wxVScrolledWindow {
public:
    CHexView() = default;
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    // A copy of the bytes replaces what the view shows; no mark.
    void ShowData(const uint8_t* bytes, size_t count);
    // No bytes, no mark.
    void ClearText();
    // Marks [start, start + length); -1 marks nothing. With scroll the
    // range's first line comes to the top.
    void SetDataRange(int64_t start, int64_t length, bool scroll);

    bool IsDataShown() const { return dataShown_; }
    uint64_t GetLineCount() const;
    std::string GetLineText(uint64_t line) const;
    int64_t GetRangeStart() const { return rangeStart_; }
    int64_t GetRangeLength() const { return rangeLength_; }
    // Lines formatted for painting so far: the view formats only what it shows.
    uint64_t LinesFormatted() const { return linesFormatted_; }

private:
    wxCoord OnGetRowHeight(size_t row) const override;
    void OnPaint(wxPaintEvent& event);

    std::vector<uint8_t> bytes_;
    bool dataShown_ = false;
    int bytesPerLine_ = 16;
    int64_t rangeStart_ = 0;
    int64_t rangeLength_ = -1;
    int lineHeight_ = 14;
    int charWidth_ = 7;
    uint64_t linesFormatted_ = 0;
};

} // namespace kvx
