/*
 * Keeps the current colour and opacity in the preview control, which the getters read, and copies
 * them to the grid's selection and the number labels. A pick in the grid or a drag over the screen
 * updates the preview and sets changed_, but the owner is told only when HidePopup runs. ShowBelow
 * clears that flag and installs a program-wide event filter, which closes the popup through
 * deferred calls; HidePopup removes the filter again. An owner has to be set first, because Send
 * drops its event without one.
 */
#include "controls/swatch_popup.h"

#include "appcore/lang_manager.h"
#include "appui/wx_text.h"
#include "controls/colour_alpha_preview.h"
#include "controls/colour_pickers.h"
#include "controls/colour_swatch.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace kvx {

wxDEFINE_EVENT(EVT_COLOUR_CHANGE, wxCommandEvent);
wxDEFINE_EVENT(EVT_COLOUR_ADVANCED, wxCommandEvent);
wxDEFINE_EVENT(EVT_COLOUR_NONE, wxCommandEvent);

namespace {

// The weak reference empties itself when the popup is destroyed, for instance along with its
// parent window, so the next Get builds a new popup instead of returning a dangling one.
wxWeakRef<SwatchPopup>& Shared()
{
    static wxWeakRef<SwatchPopup> popup;
    return popup;
}

wxString Translated(const char16_t* english)
{
    std::u16string text;
    TranslateText(text, english);
    return kvx::ToWx(text);
}

} // namespace

SwatchPopup& SwatchPopup::Get(wxWindow* parent)
{
    // The parent counts only when the popup is built; later calls from another window get the
    // existing popup, still a child of the first one.
    if (!Shared()) Shared() = new SwatchPopup(wxGetTopLevelParent(parent));
    return *Shared();
}

SwatchPopup::SwatchPopup(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_SIMPLE)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    swatch::LoadSwatchColors();
    preview_ = new ColourAlphaPreview;
    preview_->Create(this, wxID_ANY, wxDefaultPosition, wxSize(48, 30));
    advanced_ = new wxButton(this, wxID_ANY, Translated(u"Advanced..."), wxDefaultPosition, wxDefaultSize,
                             wxBU_EXACTFIT);
    none_ = new wxButton(this, wxID_ANY, Translated(u"None"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* numbers = new wxFlexGridSizer(2, 5, 0, 4);
    const char* const labels[] = {"R:", "G:", "B:", "A:"};
    for (int i = 0; i < 4; ++i) {
        numbers->Add(new wxStaticText(this, wxID_ANY, labels[i]), 0, wxALIGN_CENTER_VERTICAL);
        // The fixed width without auto-resize keeps the right-aligned numbers in place as their
        // digits change, with no new layout.
        numbers_[i] = new wxStaticText(this, wxID_ANY, "255", wxDefaultPosition, wxSize(32, -1),
                                       wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        numbers->Add(numbers_[i], 0, wxALIGN_CENTER_VERTICAL);
        // The blank takes the fifth cell of the first row, so B starts the second row and the
        // percent sign ends it, right after the A value.
        if (i == 1) numbers->AddSpacer(0);
    }
    numbers->Add(new wxStaticText(this, wxID_ANY, "%"), 0, wxALIGN_CENTER_VERTICAL);
    grid_ = new Swatch;
    grid_->Create(this, wxID_ANY, wxDefaultPosition, wxSize(19 * 13 + 1, 15 * 13 + 1));
    grid_->FitToCells();
    grid_->SetMode(false);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(advanced_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    top->Add(none_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    top->Add(preview_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    top->Add(numbers, 0, wxALIGN_CENTER_VERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxALL, 3);
    column->Add(grid_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 3);
    // The window is fitted while the None button is still visible; later Layout calls only
    // rearrange the controls inside this size.
    SetSizerAndFit(column);

    grid_->Bind(EVT_COLOUR_PICKER_CHANGED, [this](wxCommandEvent&) {
        preview_->SetColour(grid_->GetSelectedColor(), preview_->GetAlpha());
        ShowNumbers();
        changed_ = true;
    });
    advanced_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Send(EVT_COLOUR_ADVANCED); });
    none_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Send(EVT_COLOUR_NONE); });
}

SwatchPopup::~SwatchPopup()
{
    // The filter list holds a plain pointer to this object, so a popup destroyed while open must
    // take itself off.
    if (filtering_) wxEvtHandler::RemoveFilter(this);
}

void SwatchPopup::Send(const wxEventType& type)
{
    if (!owner_) return;
    // The event carries the owner's id but the popup as its object, and its handlers finish before
    // Send returns.
    wxCommandEvent event(type, owner_->GetId());
    event.SetEventObject(this);
    owner_->GetEventHandler()->ProcessEvent(event);
}

void SwatchPopup::SetColor(int32_t colour, int alpha)
{
    grid_->SetSelectedColor(colour);
    preview_->SetColour(colour, alpha);
    ShowNumbers();
}

int32_t SwatchPopup::GetColor() const { return preview_->GetColour(); }

int SwatchPopup::GetAlpha() const { return preview_->GetAlpha(); }

void SwatchPopup::ShowNumbers()
{
    const int32_t colour = preview_->GetColour();
    // A negative colour means none and blanks all the labels; unpacked like the others, -1 would
    // read 255, 255, 255. A colour of 0x3366CC shows 51, 102, 204.
    if (colour < 0) {
        for (wxStaticText* number : numbers_) number->SetLabel(wxString());
        return;
    }
    numbers_[0]->SetLabel(wxString::Format("%d", (colour >> 16) & 0xFF));
    numbers_[1]->SetLabel(wxString::Format("%d", (colour >> 8) & 0xFF));
    numbers_[2]->SetLabel(wxString::Format("%d", colour & 0xFF));
    numbers_[3]->SetLabel(wxString::Format("%d", AlphaPercent(preview_->GetAlpha())));
}

void SwatchPopup::SetNoneAllowed(bool allowed)
{
    noneAllowed_ = allowed;
    none_->Show(allowed);
    Layout();
}

void SwatchPopup::ShowBelow(const wxRect& button)
{
    const int display = wxDisplay::GetFromPoint(button.GetTopLeft());
    const wxRect screen = wxDisplay(unsigned(display == wxNOT_FOUND ? 0 : display)).GetGeometry();
    wxRect rect(wxPoint(button.x - 1, button.GetBottom() + 1), GetSize());
    // On a screen 1080 high, a button at y 1000 and 24 high leaves 56 rows below it; a popup 240
    // high then goes above, to y 760.
    if (screen.GetBottom() + 1 - (button.GetBottom() + 1) < rect.height) rect.y = button.y - rect.height;
    // The inner max keeps the upper bound from falling under the lower one, which std::clamp does
    // not allow; an oversized popup lines up with the screen's left or top edge.
    rect.x = std::clamp(rect.x, screen.x, std::max(screen.x, screen.GetRight() + 1 - rect.width));
    rect.y = std::clamp(rect.y, screen.y, std::max(screen.y, screen.GetBottom() + 1 - rect.height));
    SetPosition(rect.GetTopLeft());
    changed_ = false;
    none_->Show(noneAllowed_);
    Layout();
    // Showing an already open popup must not add the filter twice, since HidePopup removes it
    // once.
    if (!filtering_) {
        wxEvtHandler::AddFilter(this);
        filtering_ = true;
    }
    Show();
    Raise();
}

void SwatchPopup::HidePopup()
{
    if (filtering_) {
        wxEvtHandler::RemoveFilter(this);
        filtering_ = false;
    }
    // Several deferred calls can be queued before the first runs; the later ones stop here, so the
    // owner is not told twice.
    if (!IsShown()) return;
    Hide();
    if (HasCapture()) ReleaseMouse();
    if (changed_) Send(EVT_COLOUR_CHANGE);
    changed_ = false;
}

bool SwatchPopup::OverOwner(const wxPoint& screen) const
{
    return owner_ && owner_->GetScreenRect().Contains(screen);
}

void SwatchPopup::DragTo(const wxPoint& screen)
{
    if (!IsShown()) return;
    // The popup's own area is tested first, so its frame and labels are not sampled as screen
    // colours.
    if (GetScreenRect().Contains(screen)) {
        if (grid_->GetScreenRect().Contains(screen)) grid_->HitTest(grid_->ScreenToClient(screen));
        return;
    }
    if (OverOwner(screen)) return;
    wxScreenDC desktop;
    wxColour picked;
    if (!desktop.GetPixel(screen, &picked)) return;
    preview_->SetColour(int32_t(picked.Red() << 16 | picked.Green() << 8 | picked.Blue()), preview_->GetAlpha());
    grid_->SetSelectedColor(preview_->GetColour());
    ShowNumbers();
    changed_ = true;
}

// Only watches: each path returns Event_Skip, so the event goes on as usual, and hiding is
// deferred until its handling is over. A left release hides the popup even inside it, which is how
// a click on a colour ends the choice. The type tests must precede the cast to wxMouseEvent.
int SwatchPopup::FilterEvent(wxEvent& event)
{
    if (!IsShown()) return Event_Skip;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN) {
        // A key abandons the choice.
        changed_ = false;
        CallAfter(&SwatchPopup::HidePopup);
        return Event_Skip;
    }
    const bool press = type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN;
    if (!press && type != wxEVT_LEFT_UP) return Event_Skip;
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!window) return Event_Skip;
    const wxPoint screen = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
    if (press && !GetScreenRect().Contains(screen)) CallAfter(&SwatchPopup::HidePopup);
    // A release over the button keeps the popup for a click on a colour.
    if (type == wxEVT_LEFT_UP && !OverOwner(screen)) CallAfter(&SwatchPopup::HidePopup);
    return Event_Skip;
}

} // namespace kvx

