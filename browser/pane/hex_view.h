// The Hex page's view of the movie's bytes: a classic hex dump drawn line by
// line as it scrolls into sight, never held as text, so a movie of any size
// shows at once. The record selected in the tree is drawn in blue. The user
// selects its text with the mouse (Shift extends) and copies it, selects
// all and finds text, from the keys or the context menu.
#pragma once

#include "browser/core/hex_dump_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <wx/vscroll.h>

class wxMenu;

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

    // The selection runs from the anchor to the caret, either way round.
    void Select(HexTextPosition anchor, HexTextPosition caret);
    bool HasSelection() const { return anchor_ != caret_; }
    // The selected text as the view shows it, lines joined by CR LF.
    std::string SelectedText() const;
    // Ctrl+C; says so when the selection is too large to copy.
    void Copy();
    // Ctrl+A.
    void SelectAll();
    // Selects the next occurrence of the text after the selection's start
    // (the first line again after the last); false when there is none.
    bool FindNext(const std::string& what);
    // Ctrl+F: asks for the text, then finds it; F3 finds it again.
    void Find();
    // The context menu, translated, its items greyed when they have nothing to act on.
    std::unique_ptr<wxMenu> CreateContextMenu() const;
    // The text position under a point of the window.
    HexTextPosition PositionAt(const wxPoint& point) const;

private:
    wxCoord OnGetRowHeight(size_t row) const override;
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void ReportNotFound(const std::string& what);

    std::vector<uint8_t> bytes_;
    bool dataShown_ = false;
    int bytesPerLine_ = 16;
    int64_t rangeStart_ = 0;
    int64_t rangeLength_ = -1;
    int lineHeight_ = 14;
    int charWidth_ = 7;
    uint64_t linesFormatted_ = 0;
    HexTextPosition anchor_;
    HexTextPosition caret_;
    std::string findWhat_;
};

} // namespace kvx
