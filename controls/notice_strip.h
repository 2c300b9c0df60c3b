// A strip above a view that says why the view shows nothing (a folder that
// cannot be read): a warning sign and a text wrapped to the strip's width,
// long paths too, so the reason at the end of the text stays in sight. The
// strip is hidden while it has no text.
#pragma once

#include <functional>
#include <vector>
#include <wx/string.h>
#include <wx/window.h>

namespace kvx {

class CNoticeStrip : public wxWindow {
public:
    CNoticeStrip() = default;
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Shows the text, or hides the strip for an empty one; the parent lays
    // out again.
    void SetNotice(const wxString& text);
    const wxString& GetNotice() const { return text_; }
    // The text's lines as drawn at the strip's width.
    const std::vector<wxString>& GetLines() const { return lines_; }

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    // Wraps the text to the width; the strip's height follows its lines.
    void Rewrap();
    int TextLeft() const;

    wxString text_;
    std::vector<wxString> lines_;
    int wrappedWidth_ = -1;
};

// The lines of `text` no wider than `width` by `measure`: broken after the
// last blank or "/" that fits, else inside a word too long for a line (at
// least one character a line); the blanks at a break are dropped.
std::vector<wxString> WrapNoticeText(const wxString& text, int width,
                                     const std::function<int(const wxString&)>& measure);

} // namespace kvx
