/*
 * Wraps a warning text to the width of its window, draws it beside an icon and sets the window's
 * height to match. SetNotice and a change of width both go through Rewrap, which fills lines_ and
 * sets the minimum size; OnPaint draws lines_ as they stand. The parent's layout reads that
 * minimum size, so it has to run after Rewrap.
 */
#include "controls/notice_strip.h"

#include <algorithm>
#include <wx/artprov.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace kvx {

namespace {

constexpr int kMargin = 4;
constexpr int kIconSize = 16;

bool IsBreakAfter(wxUniChar c) { return c == ' ' || c == '/'; }

// The view's own background with a touch of amber: a notice, in light and
// dark themes alike (tooltip colours are black in some themes).
wxColour NoticeBackground()
{
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // Four parts of the view's colour to one of amber: a white window gives 255, 242, 205, a black
    // one 51, 38, 1.
    const auto mix = [](unsigned char view, int amber) { return (unsigned char)((view * 4 + amber) / 5); };
    return wxColour(mix(window.Red(), 255), mix(window.Green(), 193), mix(window.Blue(), 7));
}

} // namespace

std::vector<wxString> WrapNoticeText(const wxString& text, int width,
                                     const std::function<int(const wxString&)>& measure)
{
    std::vector<wxString> lines;
    const size_t length = text.length();
    size_t pos = 0;
    while (pos < length) {
        while (!lines.empty() && pos < length && text[pos] == ' ') ++pos;
        if (pos == length) break;
        // The longest part that fits, found by halving: a path may run to
        // thousands of characters.
        size_t fits = 1, tooLong = length - pos + 1;
        // When the rest fits whole, the search below has nothing left to do. Otherwise it narrows
        // fits and tooLong until they are neighbours: of 10 characters with room for 6, fits goes
        // 1, 6 and tooLong 11, 8, 7. One character counts as fitting even if it is too wide, so
        // each pass moves on.
        if (measure(text.substr(pos)) <= width) fits = length - pos;
        while (fits + 1 < tooLong) {
            const size_t middle = (fits + tooLong) / 2;
            if (measure(text.substr(pos, middle)) <= width) fits = middle;
            else tooLong = middle;
        }
        size_t count = fits;
        // A blank right after the part means it ends with a whole word. Otherwise the line goes
        // back to the last break: "C:/ab/cd" with room for 7 characters gives "C:/ab/" and then
        // "cd".
        if (pos + count < length && text[pos + count] != ' ') {
            for (size_t i = count; i > 0; --i)
                if (IsBreakAfter(text[pos + i - 1])) {
                    count = i;
                    break;
                }
        }
        wxString line = text.substr(pos, count);
        line.Trim(true);
        lines.push_back(line);
        pos += count;
    }
    return lines;
}

bool CNoticeStrip::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    // wxAutoBufferedPaintDC needs this style, and OnPaint then has to fill the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SIZE, &CNoticeStrip::OnSize, this);
    Bind(wxEVT_PAINT, &CNoticeStrip::OnPaint, this);
    Hide();
    return true;
}

void CNoticeStrip::SetNotice(const wxString& text)
{
    if (text == text_ && IsShown() == !text.empty()) return;
    text_ = text;
    Show(!text_.empty());
    Rewrap();
    Refresh();
    if (GetParent()) GetParent()->Layout();
}

int CNoticeStrip::TextLeft() const { return FromDIP(kMargin * 2 + kIconSize); }

void CNoticeStrip::Rewrap()
{
    const int width = GetClientSize().x;
    wrappedWidth_ = width;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int room = std::max(width - TextLeft() - FromDIP(kMargin), 1);
    const auto measure = [&dc](const wxString& part) { return dc.GetTextExtent(part).x; };
    lines_ = WrapNoticeText(text_, room, measure);
    const int textHeight = int(std::max<size_t>(lines_.size(), 1)) * GetCharHeight();
    // One line of 15 pixels gives 16 + 8 = 24 at normal scaling, as the icon is taller; three
    // lines give 45 + 8 = 53.
    const int height = std::max(textHeight, FromDIP(kIconSize)) + 2 * FromDIP(kMargin);
    // Never wider than the pane gives it: the text wraps instead.
    SetMinSize(wxSize(FromDIP(kIconSize), height));
}

void CNoticeStrip::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // A change of height alone, such as the one Rewrap asks for, needs no new wrapping.
    if (GetClientSize().x == wrappedWidth_ || text_.empty()) return;
    const int before = GetMinSize().y;
    Rewrap();
    Refresh();
    // More or fewer lines at the new width: the parent places the views
    // below again, once this layout is over.
    if (GetMinSize().y != before)
        CallAfter([this] {
            if (GetParent()) GetParent()->Layout();
        });
}

void CNoticeStrip::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(NoticeBackground()));
    dc.Clear();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    const wxBitmap icon = wxArtProvider::GetBitmap(wxART_WARNING, wxART_OTHER, FromDIP(wxSize(kIconSize, kIconSize)));
    if (icon.IsOk()) dc.DrawBitmap(icon, FromDIP(kMargin), FromDIP(kMargin), true);
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    int y = FromDIP(kMargin);
    for (const wxString& line : lines_) {
        dc.DrawText(line, TextLeft(), y);
        y += GetCharHeight();
    }
}

} // namespace kvx
