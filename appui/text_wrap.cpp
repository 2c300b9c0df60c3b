/*
 * Fills lines word by word, measuring each candidate line in the label's font, and cuts a word
 * only when it alone is wider than a line.
 */
#include "appui/text_wrap.h"

#include <wx/arrstr.h>
#include <wx/dcscreen.h>

namespace kvx {

namespace {

int TextWidth(wxDC& dc, const wxString& text) { return dc.GetTextExtent(text).x; }

// The longest start of `word` that fits the width, one character at least.
size_t FittingLength(wxDC& dc, const wxString& word, int width)
{
    // Starting at one keeps the caller's loop moving even when a single character is wider than
    // the width.
    size_t length = 1;
    while (length < word.length() && TextWidth(dc, word.Left(length + 1)) <= width) ++length;
    return length;
}

} // namespace

wxString WrapText(const wxString& text, const wxFont& font, int width)
{
    wxScreenDC dc;
    dc.SetFont(font);
    wxString wrapped;
    wxString normalised = text;
    normalised.Replace("\r\n", "\n");
    // The '\0' turns off the escape character of wxSplit, by default the backslash, which paths
    // may contain.
    const wxArrayString paragraphs = wxSplit(normalised, '\n', '\0');
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0) wrapped += '\n';
        wxString line;
        for (wxString word : wxSplit(paragraphs[p], ' ', '\0')) {
            const wxString longer = line.empty() ? word : line + ' ' + word;
            if (TextWidth(dc, longer) <= width) {
                line = longer;
                continue;
            }
            if (!line.empty()) wrapped += line + '\n';
            // At 10 pixels a character and a width of 100, a word of 25 characters gives two lines
            // of 10; the last 5 begin the line that the next words join.
            while (word.length() > 1 && TextWidth(dc, word) > width) {
                const size_t fits = FittingLength(dc, word, width);
                wrapped += word.Left(fits) + '\n';
                word = word.Mid(fits);
            }
            line = word;
        }
        wrapped += line;
    }
    return wrapped;
}

} // namespace kvx
