/*
 * Builds the progress window and turns Cancel into a flag, a callback and then either a close or a
 * waiting state. SetText and SetProgress touch controls, so they belong on the window thread; only
 * the atomic flag may be polled from elsewhere. Nothing here clears the flag, so a window serves
 * one cancellable run.
 */
#include "appui/progress_dialog.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace kvx {

CDlgProgress::CDlgProgress(wxWindow* parent, const wxString& title) : KxDialog(parent, title)
{
    text_ = new wxStaticText(this, kTextId, wxString(), wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_MIDDLE);
    progress_ = new wxGauge(this, kProgressId, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    cancel->Bind(wxEVT_BUTTON, &CDlgProgress::OnCancel, this);

    const int margin = FromDIP(10);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(text_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(progress_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(cancel, 0, wxALIGN_CENTER | wxALL, margin);
    const int width = ConvertDialogToPixels(wxSize(187, 0)).x;
    text_->SetMinSize(wxSize(width, -1));
    progress_->SetMinSize(wxSize(width, ConvertDialogToPixels(wxSize(0, 13)).y));
    SetSizer(all);
    all->SetSizeHints(this);
    // Escape is the Cancel button's (wxDialog routes it to wxID_CANCEL).
    SetEscapeId(wxID_CANCEL);
}

void CDlgProgress::SetText(const wxString& text) { text_->SetLabel(text); }

// For example, (5, 0) pulses the bar and (120, 100) shows it full, as the position is clamped to
// the range.
void CDlgProgress::SetProgress(int position, int range)
{
    if (range <= 0) {
        progress_->Pulse();
        return;
    }
    if (progress_->GetRange() != range) progress_->SetRange(range);
    progress_->SetValue(std::clamp(position, 0, range));
}

void CDlgProgress::OnCancel(wxCommandEvent&)
{
    // The exchange returns the earlier value, so a second Cancel finds true and skips the
    // callback.
    const bool first = !cancelled_.exchange(true);
    if (first && onCancel_) onCancel_();
    if (keepOpenOnCancel_) {
        if (wxWindow* button = FindWindow(wxID_CANCEL)) button->Disable();
        SetText("Cancelling...");
        return;
    }
    // EndModal is valid only for a modal dialog; a modeless one is hidden and stays for its owner
    // to destroy.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

} // namespace kvx
