/*
 * Shows a single shared balloon with a title, a text and an optional help link. ShowAt measures
 * the contents, has LayoutBalloon place them, shapes the window and registers the balloon as an
 * application-wide event filter. The filter hides it at the next key, mouse press or loss of
 * activation, and opens the help page if the press was on the link. layout_ is kept from one
 * ShowAt to the next and serves painting and hit testing alike.
 */
#include "controls/balloon_tip.h"

#include "appcore/lang_manager.h"
#include "appui/online_help.h"
#include "appui/wx_text.h"

#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/control.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/weakref.h>

namespace kvx {

namespace {

constexpr unsigned kProgramTitleId = 57344;
constexpr unsigned kLinkCaptionId = 371;

// The weak reference turns null when the window is destroyed, for instance along with its parent,
// so Get creates a new balloon instead of returning a dead one.
wxWeakRef<BalloonTip>& Shared()
{
    static wxWeakRef<BalloonTip> balloon;
    return balloon;
}

wxString LangText(unsigned id)
{
    std::u16string text;
    LoadLangString(text, id);
    return kvx::ToWx(text);
}

// Used both for the window's shape and for the outline drawn in OnPaint, so the two agree. The
// stem's base lies just inside the body and leaves no gap between them.
wxGraphicsPath BalloonPath(wxGraphicsRenderer& renderer, const BalloonLayout& layout)
{
    wxGraphicsPath path = renderer.CreatePath();
    const wxRect& body = layout.body;
    path.AddRoundedRectangle(body.x, body.y, body.width, body.height, 5.5);
    path.MoveToPoint(layout.stem[0]);
    path.AddLineToPoint(layout.stem[1]);
    path.AddLineToPoint(layout.stem[2]);
    path.CloseSubpath();
    return path;
}

// The text's lines wrapped at whole words, as it is measured and drawn.
std::vector<wxString> WrapWords(const wxDC& dc, const wxString& text, int width)
{
    std::vector<wxString> lines;
    wxString current;
    // The '\0' turns off wxSplit's escape character, so backslashes in the text survive.
    for (const wxString& word : wxSplit(text, ' ', '\0')) {
        const wxString candidate = current.empty() ? word : current + " " + word;
        // A word wider than the width gets a line of its own and is not broken; without the check
        // for an empty line, a blank line would come before it.
        if (!current.empty() && dc.GetTextExtent(candidate).x > width) {
            lines.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
    }
    // The last line is still pending after the loop. An empty text gives no lines at all.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// The information sign, 13 pixels across.
void DrawInfoSign(wxDC& dc, const wxPoint& at)
{
    dc.SetPen(wxPen(wxColour(20, 70, 170)));
    dc.SetBrush(wxBrush(wxColour(40, 110, 220)));
    dc.DrawEllipse(at.x, at.y, 13, 13);
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(at.x + 6, at.y + 2, 2, 2);
    dc.DrawRectangle(at.x + 6, at.y + 5, 2, 6);
}

} // namespace

BalloonTip& BalloonTip::Get()
{
    // Created at first use as a child of the top window, which deletes it; hence the plain new.
    if (!Shared()) Shared() = new BalloonTip(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return *Shared();
}

BalloonTip::BalloonTip(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE | wxFRAME_SHAPED)
{
    textFont_ = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    titleFont_ = textFont_.Bold();
    linkCaption_ = LangText(kLinkCaptionId);
    Bind(wxEVT_PAINT, &BalloonTip::OnPaint, this);
    Bind(wxEVT_MOTION, &BalloonTip::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &BalloonTip::OnLeave, this);
}

BalloonTip::~BalloonTip()
{
    // wxWidgets keeps only a pointer to the filter, which must not outlive the object.
    if (filtering_) wxEvtHandler::RemoveFilter(this);
}

bool BalloonTip::ShowBalloon(int x, int y, unsigned textId, unsigned titleId, const std::string& link)
{
    // A titleId of 0 selects the program's title.
    return ShowAt(x, y, LangText(textId), LangText(titleId ? titleId : kProgramTitleId), link);
}

bool BalloonTip::ShowAt(int x, int y, const wxString& text, const wxString& title, const std::string& link)
{
    title_ = title;
    text_ = text;
    link_ = link;
    linkHot_ = false;

    wxClientDC dc(this);
    dc.SetFont(textFont_);
    const wxSize line = dc.GetMultiLineTextExtent(text_);
    const auto wrapped = [&](int width) { return int(WrapWords(dc, text_, width).size()) * dc.GetCharHeight(); };
    wxSize linkSize;
    if (!link_.empty()) linkSize = dc.GetTextExtent(linkCaption_);
    dc.SetFont(titleFont_);
    // An empty title is measured as "X", so its band keeps the height of a text line.
    const int titleHeight = dc.GetTextExtent(title_.empty() ? wxString("X") : title_).y;
    const int display = wxDisplay::GetFromPoint(wxPoint(x, y));
    // A point outside all displays falls back to the first one. GetRight() is the last column on
    // the display, so 1 is added: 1919 becomes 1920.
    const int screenWidth = wxDisplay(unsigned(display == wxNOT_FOUND ? 0 : display)).GetGeometry().GetRight() + 1;
    layout_ = LayoutBalloon(line, wrapped, linkSize, titleHeight, wxPoint(x, y), screenWidth);

    SetSize(layout_.window);
    if (wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetDefaultRenderer())
        SetShape(BalloonPath(*renderer, layout_));
    // A balloon shown again while still visible is already registered; a second registration would
    // be left over after HideBalloon removes one.
    if (!filtering_) {
        wxEvtHandler::AddFilter(this);
        filtering_ = true;
    }
    Show();
    Raise();
    Refresh();
    return true;
}

void BalloonTip::HideBalloon()
{
    if (filtering_) {
        wxEvtHandler::RemoveFilter(this);
        filtering_ = false;
    }
    if (IsShown()) Hide();
}

// Called for the application's events before their handlers, and so also for those of other
// windows.
int BalloonTip::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (!IsShown()) return Event_Skip;
    if (type == wxEVT_KEY_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
        (type == wxEVT_ACTIVATE_APP && !static_cast<wxActivateEvent&>(event).GetActive())) {
        // Hiding unregisters the filter, which must not happen while wxWidgets is walking its list
        // of filters, so it waits until this event is done.
        CallAfter(&BalloonTip::HideBalloon);
    } else if (type == wxEVT_LEFT_DOWN) {
        // Only a press on the balloon's own link opens the help page.
        const bool onLink = event.GetEventObject() == this && !link_.empty() &&
                            layout_.link.Contains(static_cast<wxMouseEvent&>(event).GetPosition());
        // Copied now, since another ShowAt could replace link_ before the deferred call runs.
        const std::string page = link_;
        CallAfter([this, onLink, page] {
            HideBalloon();
            if (onLink) kvx::OpenOnlineHelp(page);
        });
    }
    // The press or key goes on to its window as always.
    return Event_Skip;
}

void BalloonTip::SetLinkHot(bool hot)
{
    // Motion events come in quick succession; only a real change sets the cursor and repaints the
    // link.
    if (hot == linkHot_) return;
    linkHot_ = hot;
    SetCursor(hot ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    RefreshRect(layout_.link);
}

void BalloonTip::OnMotion(wxMouseEvent& event)
{
    SetLinkHot(!link_.empty() && layout_.link.Contains(event.GetPosition()));
}

// No motion event arrives once the pointer is outside, so the highlight has to be cleared here.
void BalloonTip::OnLeave(wxMouseEvent&) { SetLinkHot(false); }

void BalloonTip::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
    dc.SetBackground(wxBrush(back));
    dc.Clear();
    // The context lives only inside this block, so its drawing is complete before dc is used
    // directly again.
    if (std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc)); gc) {
        gc->SetPen(wxPen(ink));
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        gc->StrokePath(BalloonPath(*gc->GetRenderer(), layout_));
    }
    const wxRect& body = layout_.body;
    DrawInfoSign(dc, wxPoint(body.x + 8, body.y + 8));
    dc.SetTextForeground(ink);
    dc.SetFont(titleFont_);
    // Ellipsize measures with the font set in dc, so the title font must be selected before it.
    dc.DrawLabel(wxControl::Ellipsize(title_, dc, wxELLIPSIZE_END, layout_.title.width), layout_.title,
                 wxALIGN_LEFT | wxALIGN_TOP);
    dc.SetFont(textFont_);
    if (!link_.empty()) {
        // Blue, red while hovered; lighter shades on a dark tip colour.
        const bool dark = back.GetLuminance() < 0.5;
        const wxColour hot = dark ? wxColour(255, 120, 120) : wxColour(255, 0, 0);
        const wxColour rest = dark ? wxColour(120, 170, 255) : wxColour(0, 0, 255);
        dc.SetTextForeground(linkHot_ ? hot : rest);
        dc.DrawText(linkCaption_, layout_.link.GetTopLeft());
        dc.SetTextForeground(ink);
    }
    if (layout_.singleLine) {
        dc.DrawLabel(text_, layout_.text, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    } else {
        int y = layout_.text.y;
        // Wrapped anew at each paint to the width kept in layout_, one character height per line.
        for (const wxString& line : WrapWords(dc, text_, layout_.text.width)) {
            dc.DrawText(line, layout_.text.x, y);
            y += dc.GetCharHeight();
        }
    }
}

} // namespace kvx
