// A flat button showing a colour with its opacity over a checkerboard. The
// first press after installation explains the colour picker in a tip; later
// presses open the shared colour popup below it, where the user clicks a
// colour or drags from the button to a colour anywhere on the screen. The
// parent hears EVT_COLOUR_BUTTON_CHANGED when the colour changed and
// EVT_COLOUR_BUTTON_POPUP when the popup opens.
#pragma once

#include "controls/flat_button.h"

namespace kvx {

wxDECLARE_EVENT(EVT_COLOUR_BUTTON_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(EVT_COLOUR_BUTTON_POPUP, wxCommandEvent);

class FlatColorButton : public FlatButton {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(40, 22));

    // 0xRRGGBB, or -1 for no colour; alpha 0..255.
    int32_t GetColor() const { return colour_; }
    int GetAlpha() const { return alpha_; }
    void SetColor(int32_t colour, int alpha);
    void SetAlphaEnabled(bool enabled) { alphaEnabled_ = enabled; }
    void SetAllowNone(bool allow) { allowNone_ = allow; }

    // What opens the advanced dialog: given the colour and alpha, answers
    // whether OK was pressed (tests answer instead of a modal dialog).
    using AdvancedChooser = std::function<bool(int32_t& colour, int& alpha, bool alphaEnabled)>;
    void SetAdvancedChooser(AdvancedChooser chooser) { chooser_ = std::move(chooser); }

protected:
    wxSize GetContentSize() const override;
    void DrawContent(wxDC& dc, const wxRect& rect) override;
    void OnPress() override;
    void OnDrag(const wxPoint& point) override;

private:
    void Changed(int32_t colour, int alpha);
    void Notify(const wxEventType& type);

    int32_t colour_ = -1;
    int alpha_ = 255;
    bool alphaEnabled_ = true;
    bool allowNone_ = false;
    AdvancedChooser chooser_;
};

} // namespace kvx
