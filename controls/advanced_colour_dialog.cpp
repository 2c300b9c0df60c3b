/*
 * Builds and runs a colour dialog that holds one colour in two forms at once,
 * hue/saturation/brightness and red/green/blue, beside an opacity in percent. A change of colour
 * from a field, the HTML text or a picker writes one form; the other is derived from it, and then
 * the remaining controls, the preview and the parent are brought up to date. The field and HTML
 * handlers do nothing until InitControls has filled the controls and set ready_. The pickers and
 * conversions work in 0..255 but the fields in percent, so values are scaled on the way.
 */
#include "controls/advanced_colour_dialog.h"

#include "controls/colour_alpha_preview.h"
#include "controls/colour_math.h"
#include "controls/colour_pickers.h"
#include "controls/hex_color_edit.h"
#include "controls/number_edit.h"
#include "controls/popup_slider.h"
#include "controls/swatch_popup.h"

#include <cmath>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace kvx {

namespace {

// Indexed by Field, as are kLabels and the value tables below, so all of them must keep the order
// H, S, V, R, G, B, A.
constexpr int kMaxima[] = {360, 100, 100, 255, 255, 255, 100};
const char* const kLabels[] = {"&H:", "&S:", "&V:", "&R:", "&G:", "&B:", "&A:"};

// Rounds to the nearest percent, which undoes the truncation in ApplyToPickers: 50 percent goes
// out as 127, and 127 * 100 / 255 = 49.8 comes back as 50.
int RoundedPercent(int value)
{
    return int(std::lround(value * 100.0 / 255.0));
}

} // namespace

AdvancedColourDialog::AdvancedColourDialog(wxWindow* parent) : KxDialog(parent, "Advanced")
{
    square_ = new SVSquare;
    square_->Create(this, wxID_ANY, wxDefaultPosition, wxSize(234, 130));
    strip_ = new HueStrip;
    strip_->Create(this, wxID_ANY, wxDefaultPosition, wxSize(234, 22));
    auto* pickers = new wxBoxSizer(wxVERTICAL);
    pickers->Add(square_, 0, wxBOTTOM, 3);
    pickers->Add(strip_);

    auto* fields = new wxFlexGridSizer(4, 4, 6);
    html_ = new HexColorEdit;
    html_->Create(this, wxID_ANY, wxDefaultPosition, wxSize(80, -1));
    fields->Add(new wxStaticText(this, wxID_ANY, "HT&ML:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(html_, 0, wxEXPAND);
    // The grid has four columns; the spacers fill up the HTML row, so the numeric fields start on
    // a new one, two to a row, with the previews beside the last.
    fields->AddSpacer(0);
    fields->AddSpacer(0);
    for (int f = 0; f < kFieldCount; ++f) {
        edits_[f] = new NumberEdit;
        edits_[f]->Create(this, wxID_ANY, wxDefaultPosition, wxSize(56, -1));
        spins_[f] = new SpinPopupButton;
        spins_[f]->Create(this, wxID_ANY, wxDefaultPosition, wxSize(13, edits_[f]->GetSize().y));
        spins_[f]->SetBuddy(edits_[f]);
        spins_[f]->SetBuddyRange(0, kMaxima[f]);
        fields->Add(new wxStaticText(this, wxID_ANY, kLabels[f]), 0, wxALIGN_CENTER_VERTICAL);
        auto* cell = new wxBoxSizer(wxHORIZONTAL);
        cell->Add(edits_[f], 1);
        cell->Add(spins_[f]);
        fields->Add(cell, 0, wxEXPAND);
        // Copied by value into the handlers, since f has moved on by the time they run.
        const auto field = Field(f);
        edits_[f]->Bind(EVT_SMART_EDIT_COMMIT, [this, field](wxCommandEvent& event) {
            event.Skip();
            OnFieldCommitted(field);
        });
        // The slider writes its numbers into the edit; each one applies at once.
        edits_[f]->Bind(EVT_SLIDER_POS_CHANGED, [this, field](wxCommandEvent& event) {
            // OnFieldCommitted reads the number back from the edit, so the text has to be in place
            // first.
            edits_[field]->SetText(wxString::Format("%d", event.GetInt()));
            OnFieldCommitted(field);
        });
    }
    newPreview_ = new ColourAlphaPreview;
    newPreview_->Create(this, wxID_ANY, wxDefaultPosition, wxSize(56, 28));
    initialPreview_ = new ColourAlphaPreview;
    initialPreview_->Create(this, wxID_ANY, wxDefaultPosition, wxSize(56, 28));
    initialPreview_->SetToolTip("Back to the first colour");
    auto* previews = new wxBoxSizer(wxHORIZONTAL);
    previews->Add(newPreview_);
    previews->Add(initialPreview_);
    fields->Add(previews, 0, wxTOP, 4);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(pickers, 0, wxALL, 8);
    top->Add(fields, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(this, wxID_ANY, "Add to &Custom Colors");
    buttons->Add(add);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    ok->SetDefault();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(column);

    square_->Bind(EVT_COLOUR_PICKER_CHANGED, [this](wxCommandEvent&) { OnSquareChanged(); });
    strip_->Bind(EVT_COLOUR_PICKER_CHANGED, [this](wxCommandEvent&) {
        // OnSquareChanged takes the hue from the square, so the square must get the new hue before
        // the call.
        square_->SetHue(strip_->GetHue());
        OnSquareChanged();
    });
    html_->Bind(EVT_SMART_EDIT_COMMIT, [this](wxCommandEvent& event) {
        event.Skip();
        OnHtmlChanged();
    });
    html_->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        // Deferred until the edit has finished handling its own text change.
        CallAfter(&AdvancedColourDialog::OnHtmlChanged);
    });
    initialPreview_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetToInitial(); });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddToCustomColors(); });
}

// Before InitControls has run, this only stores the starting values, which InitControls then
// applies. The mask drops whatever lies above the 24 colour bits.
void AdvancedColourDialog::SetColor(int32_t colour, int alpha)
{
    initialColour_ = colour & 0xFFFFFF;
    initialAlpha_ = AlphaPercent(alpha);
    if (ready_) ResetToInitial();
}

// Only the field and its slider button are switched; a_ keeps its value and GetAlpha still returns
// it. A call before the controls are ready is remembered and repeated by InitControls.
void AdvancedColourDialog::SetAlphaEnabled(bool enabled)
{
    alphaEnabled_ = enabled;
    if (!ready_) return;
    edits_[kA]->Enable(enabled);
    spins_[kA]->Enable(enabled);
}

void AdvancedColourDialog::InitControls()
{
    ResetToInitial();
    for (int f = 0; f < kFieldCount; ++f)
        edits_[f]->SetRange(0, kMaxima[f], 0, false, false);
    FieldsToControls();
    // Set only after the fields are filled, so commits caused by filling them are ignored, but
    // before SetAlphaEnabled, which would otherwise return without touching the controls.
    ready_ = true;
    SetAlphaEnabled(alphaEnabled_);
}

// Scales the percentages to 0..255 with truncation, 50 becoming 127; the hue passes through in
// degrees.
void AdvancedColourDialog::RgbFromHsb()
{
    const RgbColour rgb = HsbToRgb({h_, s_ * 255 / 100, v_ * 255 / 100});
    r_ = rgb.r, g_ = rgb.g, b_ = rgb.b;
}

// Truncates where RoundedPercent rounds: a brightness of 127 gives 49 here.
void AdvancedColourDialog::HsbFromRgb()
{
    const HsbColour hsb = RgbToHsb({r_, g_, b_});
    h_ = hsb.h;
    s_ = hsb.s * 100 / 255;
    v_ = hsb.b * 100 / 255;
}

// Without withHtml the HTML edit is left alone, so a text being typed isn't rewritten under the
// user's caret.
void AdvancedColourDialog::FieldsToControls(bool withHtml)
{
    const int values[] = {h_, s_, v_, r_, g_, b_, a_};
    for (int f = 0; f < kFieldCount; ++f) {
        edits_[f]->SetText(wxString::Format("%d", values[f]));
    }
    if (withHtml) html_->SetText(wxString::FromUTF8(FormatHtmlColor(GetColor())));
}

void AdvancedColourDialog::ApplyToPickers()
{
    strip_->SetHue(h_);
    square_->SetHue(h_);
    square_->SetSaturation(s_ * 255 / 100);
    square_->SetValue(v_ * 255 / 100);
    NotifyOwner();
}

void AdvancedColourDialog::NotifyOwner()
{
    newPreview_->SetColour(GetColor(), GetAlpha());
    // The event carries no colour; a handler reads it from the dialog set as event object.
    // ProcessEvent runs the handlers before it returns, so the colour members must be final by
    // now.
    wxCommandEvent changed(EVT_COLOUR_CHANGE, GetId());
    changed.SetEventObject(this);
    if (GetParent()) GetParent()->GetEventHandler()->ProcessEvent(changed);
}

void AdvancedColourDialog::ResetToInitial()
{
    // Unpacks 0xRRGGBB: 0xFF8000 gives 255, 128 and 0. HsbFromRgb needs these three, and the
    // controls need both forms.
    r_ = (initialColour_ >> 16) & 0xFF, g_ = (initialColour_ >> 8) & 0xFF, b_ = initialColour_ & 0xFF;
    a_ = initialAlpha_;
    HsbFromRgb();
    FieldsToControls();
    ApplyToPickers();
    initialPreview_->SetColour(initialColour_, initialAlpha_ * 255 / 100);
}

void AdvancedColourDialog::OnFieldCommitted(Field field)
{
    if (!ready_) return;
    int* values[] = {&h_, &s_, &v_, &r_, &g_, &b_, &a_};
    *values[field] = edits_[field]->ValidateValue();
    // Opacity takes no part in either colour form, so nothing has to be converted.
    if (field == kA) {
        newPreview_->SetColour(GetColor(), GetAlpha());
        return;
    }
    // The form the user edited is kept as entered and only the other is derived; converting back
    // as well would lose a percent here and there to truncation.
    if (field <= kV) RgbFromHsb();
    else HsbFromRgb();
    FieldsToControls();
    ApplyToPickers();
}

void AdvancedColourDialog::OnHtmlChanged()
{
    if (!ready_) return;
    const std::optional<int32_t> colour = ParseHtmlColor(html_->GetValue().utf8_string());
    // Unreadable text changes nothing. Text that already means the current colour stops here too,
    // so the hue and percentages aren't recomputed from RGB when FieldsToControls wrote the text
    // itself.
    if (!colour || *colour == GetColor()) return;
    r_ = (*colour >> 16) & 0xFF, g_ = (*colour >> 8) & 0xFF, b_ = *colour & 0xFF;
    HsbFromRgb();
    // The text stays as typed.
    FieldsToControls(false);
    ApplyToPickers();
}

void AdvancedColourDialog::OnSquareChanged()
{
    // The square is the source here and isn't written back: a saturation of 128 shows as 50
    // percent, which would return as 127 and shift the marker.
    h_ = square_->GetHue();
    s_ = RoundedPercent(square_->GetSaturation());
    v_ = RoundedPercent(square_->GetValue());
    RgbFromHsb();
    FieldsToControls();
    strip_->SetHue(h_);
    NotifyOwner();
    // Repaints what is already invalidated at once, without waiting for the next paint event.
    Update();
}

void AdvancedColourDialog::OnAddToCustomColors()
{
    // Shows the busy cursor until the function returns.
    wxBusyCursor wait;
    swatch::AddCustomColour(GetColor());
}

} // namespace kvx
