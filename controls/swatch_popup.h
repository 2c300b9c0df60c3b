// The colour popup under a colour button: a preview of the colour with its
// opacity, its red, green, blue and opacity numbers, the colour grid, an
// "Advanced" button, an optional "None" button, and picking a colour from
// anywhere on the screen by dragging there from the button. One popup is
// shared by the program; the button that opens it is its owner and hears of
// it through EVT_COLOUR_CHANGE (when it hides after a colour was picked),
// EVT_COLOUR_ADVANCED and EVT_COLOUR_NONE. A key or a press outside it
// hides it; a key abandons the colour.
#pragma once

#include <cstdint>
#include <wx/eventfilter.h>
#include <wx/popupwin.h>

namespace kvx {

class ColourAlphaPreview;
class Swatch;

} // namespace kvx
class wxButton;
class wxStaticText;

namespace kvx {

wxDECLARE_EVENT(EVT_COLOUR_CHANGE, wxCommandEvent);
wxDECLARE_EVENT(EVT_COLOUR_ADVANCED, wxCommandEvent);
wxDECLARE_EVENT(EVT_COLOUR_NONE, wxCommandEvent);

class SwatchPopup : public wxPopupWindow, public wxEventFilter {
public:
    // The shared popup, made on first use as a child of `parent`'s window.
    static SwatchPopup& Get(wxWindow* parent);

    void SetOwner(wxWindow* owner) { owner_ = owner; }
    wxWindow* GetOwner() const { return owner_; }
    void SetColor(int32_t colour, int alpha);
    int32_t GetColor() const;
    int GetAlpha() const;
    void SetNoneAllowed(bool allowed);
    // Shows it just below the button's screen rectangle, or above it when
    // the screen has no room below.
    void ShowBelow(const wxRect& button);
    void HidePopup();
    bool IsChanged() const { return changed_; }

    // The owner's drag went to a screen point (the button keeps the pointer
    // while its button is held): over the grid a cell is chosen, elsewhere
    // outside the owner the screen's colour there.
    void DragTo(const wxPoint& screen);

    int FilterEvent(wxEvent& event) override;

private:
    explicit SwatchPopup(wxWindow* parent);
    ~SwatchPopup() override;
    void ShowNumbers();
    void Send(const wxEventType& type);
    bool OverOwner(const wxPoint& screen) const;

    wxWindow* owner_ = nullptr;
    ColourAlphaPreview* preview_ = nullptr;
    Swatch* grid_ = nullptr;
    wxStaticText* numbers_[4] = {};
    wxButton* advanced_ = nullptr;
    wxButton* none_ = nullptr;
    bool noneAllowed_ = false;
    bool changed_ = false;
    bool filtering_ = false;
};

} // namespace kvx
