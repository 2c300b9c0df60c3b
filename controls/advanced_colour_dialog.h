// "Advanced": a colour chosen on the hue strip and the saturation/brightness
// square, or typed as hue, saturation and brightness (percent), red, green
// and blue, an HTML text, with its opacity in percent; previews of the new
// and the first colour (a click on the first goes back to it); "Add to
// Custom Colors" keeps the colour in the swatch's custom rows. Every change
// is told to the parent (EVT_COLOUR_CHANGE) as it happens.
#pragma once

#include "appui/kx_dialog.h"

#include <cstdint>

namespace kvx {

class ColourAlphaPreview;
class HexColorEdit;
class HueStrip;
class NumberEdit;
class SVSquare;
class SpinPopupButton;

class AdvancedColourDialog : public KxDialog {
public:
    explicit AdvancedColourDialog(wxWindow* parent);

    // The first colour (0xRRGGBB) and alpha (0..255); an open dialog starts
    // over from them.
    void SetColor(int32_t colour, int alpha);
    void SetAlphaEnabled(bool enabled);
    int32_t GetColor() const { return r_ << 16 | g_ << 8 | b_; }
    int GetAlpha() const { return a_ * 255 / 100; }

    // Fields, for tests.
    int Hue() const { return h_; }
    int Saturation() const { return s_; }
    int Brightness() const { return v_; }
    HueStrip* Strip() const { return strip_; }
    SVSquare* Square() const { return square_; }
    HexColorEdit* HtmlEdit() const { return html_; }
    NumberEdit* FieldEdit(int field) const { return edits_[field]; }
    SpinPopupButton* FieldSpin(int field) const { return spins_[field]; }

protected:
    void InitControls() override;

private:
    enum Field { kH, kS, kV, kR, kG, kB, kA, kFieldCount };

    void ResetToInitial();
    void RgbFromHsb();
    void HsbFromRgb();
    void FieldsToControls(bool withHtml = true);
    void ApplyToPickers();
    void NotifyOwner();
    void OnFieldCommitted(Field field);
    void OnHtmlChanged();
    void OnSquareChanged();
    void OnAddToCustomColors();

    int h_ = 0, s_ = 0, v_ = 0, r_ = 0, g_ = 0, b_ = 0, a_ = 100;
    int32_t initialColour_ = 0;
    int initialAlpha_ = 100;
    bool alphaEnabled_ = true;
    bool ready_ = false;
    HueStrip* strip_ = nullptr;
    SVSquare* square_ = nullptr;
    HexColorEdit* html_ = nullptr;
    NumberEdit* edits_[kFieldCount] = {};
    SpinPopupButton* spins_[kFieldCount] = {};
    ColourAlphaPreview* newPreview_ = nullptr;
    ColourAlphaPreview* initialPreview_ = nullptr;
};

} // namespace kvx
