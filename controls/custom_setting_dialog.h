// "Setting": asks the shape editor's tools for one whole number, the corner
// radius of the rounded rectangle (1 to 50) or the sides of a polygon or
// points of a star (3 to 20), with a number edit and a spin button.
#pragma once

#include "appui/kx_dialog.h"

namespace kvx {

class NumberEdit;

} // namespace kvx
class wxSpinButton;
class wxStaticText;

namespace kvx {

class CustomSettingDialog : public KxDialog {
public:
    // Kind 0 is a radius; any other kind a number of sides or points.
    explicit CustomSettingDialog(wxWindow* parent);

    // Stores the kind and the value within the limits known before the
    // dialog opens (1 to 50 for every kind).
    void SetValue(int kind, int value);
    // The value; after OK, the edit's value within the kind's limits.
    int GetValue() const { return value_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    NumberEdit* Edit() const { return edit_; }
    wxSpinButton* Spin() const { return spin_; }

protected:
    void InitControls() override;

private:
    void OnOk(wxCommandEvent& event);

    int kind_ = 0;
    int minimum_ = 1;
    int maximum_ = 50;
    int value_ = 3;
    wxStaticText* label_ = nullptr;
    NumberEdit* edit_ = nullptr;
    wxSpinButton* spin_ = nullptr;
};

} // namespace kvx
