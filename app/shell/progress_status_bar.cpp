/*
 * Keeps the status bar's elements in two lists and maps them onto the fields of wxStatusBar.
 * Adding an element, or changing an extended one's text, rebuilds the fields; a main element's
 * text is set in place. Progress runs from ShowProgress through SetProgressPos and SetProgressText
 * to HideProgress, and PlaceProgress fits the gauge behind the text of the first main element.
 */
#include "app/shell/progress_status_bar.h"

#include "appcore/lang_manager.h"
#include "appui/wx_text.h"

#include <algorithm>
#include <wx/gauge.h>

namespace kvx {

namespace {

constexpr unsigned kIdleMessageId = 57345;
constexpr int kProgressId = 1;
constexpr int kMaxProgressWidth = 200;
constexpr int kSeparatorWidth = 6;
constexpr int kGripWidth = 20;

} // namespace

// For a field 400 wide at left 0, a client area 24 high at top 0, text of 100 by 16 and an inset
// of 2, the result is 200 by 12 at (107, 6). A field 250 wide leaves a bar of 140; one of 105
// leaves none.
wxRect ProgressGaugeRect(const wxRect& field, const wxRect& client, const wxSize& text, int textInset)
{
    const int width = std::max(0, std::min(kMaxProgressWidth, field.GetWidth() - text.x - 10));
    const int height = std::max(0, text.y - 4);
    if (width == 0 || height == 0) return wxRect();
    const int left = field.GetLeft() + textInset + text.x + 5;
    const int top = (client.GetHeight() - text.y) / 2 + client.GetTop() + 2;
    return wxRect(left, top, width, height);
}

CProgressStatusBar::CProgressStatusBar(wxWindow* parent, int id) : wxStatusBar(parent, id, wxSTB_DEFAULT_STYLE)
{
    Bind(wxEVT_SIZE, &CProgressStatusBar::OnSize, this);
}

void CProgressStatusBar::AddMainElement(const wxString& text)
{
    main_.push_back({false, -1, text});
    RebuildFields();
}

void CProgressStatusBar::AddExtendedElement(const wxString& text)
{
    extended_.push_back({false, -1, text});
    RebuildFields();
}

void CProgressStatusBar::AddExtendedSeparator()
{
    extended_.push_back({true, -1, wxString()});
    RebuildFields();
}

// The main elements share the stretching room; each extended element is as
// wide as its text, a separator a small gap.
void CProgressStatusBar::RebuildFields()
{
    std::vector<int> widths;
    std::vector<int> styles;
    // These pointers lead into main_ and extended_ and hold only during this call, as adding an
    // element may move the others.
    std::vector<const Element*> shown;
    for (Element& element : main_) {
        element.field = static_cast<int>(widths.size());
        widths.push_back(-1);
        styles.push_back(wxSB_NORMAL);
        shown.push_back(&element);
    }
    for (Element& element : extended_) {
        // A separator takes up a field too. One main element followed by text, separator and text
        // uses fields 0 to 3, so an extended element's index is not its field number.
        if (element.separator) {
            widths.push_back(FromDIP(kSeparatorWidth));
            styles.push_back(wxSB_FLAT);
            shown.push_back(nullptr);
            continue;
        }
        element.field = static_cast<int>(widths.size());
        widths.push_back(GetTextExtent(element.text).x + 2 * GetBorderX() + FromDIP(12));
        styles.push_back(wxSB_NORMAL);
        shown.push_back(&element);
    }
    // The last field shares its room with the size grip.
    if (!extended_.empty() && !extended_.back().separator) widths.back() += FromDIP(kGripWidth);
    // The field count must be set before the styles and texts, which refer to existing fields.
    SetFieldsCount(static_cast<int>(widths.size()), widths.data());
    SetStatusStyles(static_cast<int>(styles.size()), styles.data());
    for (size_t i = 0; i < shown.size(); ++i) SetStatusText(shown[i] ? shown[i]->text : wxString(), static_cast<int>(i));
}

void CProgressStatusBar::ShowProgress(const wxString& text, int max)
{
    if (!progress_) progress_ = new wxGauge(this, kProgressId, 1, wxDefaultPosition, wxDefaultSize, wxGA_SMOOTH);
    // A gauge needs a range of at least 1; an empty one shows as empty.
    progress_->SetRange(std::max(1, max));
    progress_->SetValue(0);
    // Must be set before SetProgressText, because PlaceProgress does nothing while it is false.
    progressActive_ = true;
    SetProgressText(text);
}

void CProgressStatusBar::SetProgressPos(int pos)
{
    if (!progress_) return;
    progress_->SetValue(std::clamp(pos, 0, progress_->GetRange()));
}

void CProgressStatusBar::HideProgress()
{
    // The gauge is kept for the next ShowProgress. Clearing the flag also stops a placement still
    // queued by OnSize from showing it again.
    if (progress_) progress_->Hide();
    progressActive_ = false;
    SetMessageText({});
}

void CProgressStatusBar::SetMessageText(const wxString& text)
{
    if (!text.empty()) {
        SetPaneText(0, text, false);
        return;
    }
    std::u16string idle;
    LoadLangString(idle, kIdleMessageId);
    SetPaneText(0, kvx::ToWx(idle), false);
}

void CProgressStatusBar::SetProgressText(const wxString& text)
{
    // Kept so that a later resize can measure the text again.
    progressText_ = text;
    SetPaneText(0, text, false);
    PlaceProgress();
}

void CProgressStatusBar::SetPaneText(int index, const wxString& text, bool extended)
{
    std::vector<Element>& elements = extended ? extended_ : main_;
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) return;
    Element& element = elements[index];
    if (element.separator) return;
    element.text = text;
    // An extended field is as wide as its text, so new text means new widths for the fields.
    if (extended) RebuildFields();
    else SetStatusText(text, element.field);
    Refresh();
}

void CProgressStatusBar::PlaceProgress()
{
    if (!progress_ || !progressActive_ || main_.empty()) return;
    wxRect field;
    if (!GetFieldRect(main_.front().field, field)) return;
    const wxRect rect = kvx::ProgressGaugeRect(field, GetClientRect(), GetTextExtent(progressText_), GetBorderX());
    if (rect.IsEmpty()) {
        // progressActive_ stays true, so the gauge returns once the bar is wide enough.
        progress_->Hide();
        return;
    }
    progress_->SetSize(rect);
    progress_->Show();
}

void CProgressStatusBar::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Put off until the size event has been fully handled, so that the field rectangles are those
    // of the new size.
    if (progressActive_) CallAfter([this] { PlaceProgress(); });
}

} // namespace kvx
