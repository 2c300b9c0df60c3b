/*
 * Builds the one-number dialog and keeps its edit and spin button in step. SetValue() comes first
 * with the kind and starting value; InitControls() then derives the limits and label from the kind
 * and fills the controls. OK copies the edit's validated number into value_, while Cancel leaves
 * value_ as it was.
 */
#include "controls/custom_setting_dialog.h"

#include "appcore/lang_manager.h"
#include "appui/wx_text.h"
#include "controls/number_edit.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

constexpr unsigned kRadiusLabel = 51;
constexpr unsigned kSidesLabel = 56;

} // namespace

CustomSettingDialog::CustomSettingDialog(wxWindow* parent) : KxDialog(parent, "Setting")
{
    label_ = new wxStaticText(this, wxID_ANY, "Radius:");
    edit_ = new NumberEdit;
    edit_->Create(this, wxID_ANY, wxDefaultPosition, wxSize(70, -1));
    spin_ = new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->Add(edit_, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(spin_, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    ok->SetDefault();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND | wxALL, 10);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(column);

    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) { edit_->SetValue(wxString::Format("%d", event.GetPosition())); });
    // Without this the arrows would go on from the spin button's old position after a number was
    // typed.
    edit_->Bind(EVT_SMART_EDIT_COMMIT, [this](wxCommandEvent& event) {
        spin_->SetValue(edit_->ValidateValue());
        event.Skip();
    });
    Bind(wxEVT_BUTTON, &CustomSettingDialog::OnOk, this, wxID_OK);
}

void CustomSettingDialog::SetValue(int kind, int value)
{
    kind_ = kind;
    // Uses the limits in force at the call. Before InitControls() that is 1 to 50, so 40 sides are
    // stored as 40.
    value_ = std::clamp(value, minimum_, maximum_);
}

void CustomSettingDialog::InitControls()
{
    const bool radius = kind_ == 0;
    minimum_ = radius ? 1 : 3;
    maximum_ = radius ? 50 : 20;
    std::u16string text;
    LoadLangString(text, radius ? kRadiusLabel : kSidesLabel);
    label_->SetLabel(kvx::ToWx(text) + ":");
    edit_->SetRange(minimum_, maximum_, value_, false, true);
    spin_->SetRange(minimum_, maximum_);
    // Narrows the stored value to the kind's own limits: 40 sides show as 20 here.
    spin_->SetValue(std::clamp(value_, minimum_, maximum_));
    edit_->SetFocus();
    edit_->SelectAll();
}

void CustomSettingDialog::OnOk(wxCommandEvent& event)
{
    value_ = edit_->ValidateValue();
    // Lets the event go on to the dialog's own OK handling after the value has been taken.
    event.Skip();
}

} // namespace kvx
