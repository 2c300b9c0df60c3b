#include "appui/message_dialog.h"

#include "appui/message_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

// The width of the text area, in dialog units.
constexpr int kTextWidthDlu = 262;

wxString OrEmpty(const wxChar* text) { return text ? wxString(text) : wxString(); }

} // namespace

CMessageDialog::CMessageDialog(wxWindow* parent, const wxString& caption, const wxString& text,
                               const wxString& okLabel)
    : KxDialog(parent, "Dialog"), caption_(caption), text_(text), okLabel_(okLabel)
{
    icon_ = new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX));
    message_ = new wxStaticText(this, wxID_ANY, wxString());
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* close = new wxButton(this, wxID_CANCEL, "Close");
    ok->SetDefault();

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(icon_, 0, wxALL, FromDIP(10));
    top->Add(message_, 1, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, FromDIP(6));
    buttons->Add(close);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizer(all);
}

int CMessageDialog::TextWidth() const { return ConvertDialogToPixels(wxSize(kTextWidthDlu, 0)).x; }

void CMessageDialog::InitControls()
{
    if (!okLabel_.empty()) FindWindow(wxID_OK)->SetLabel(okLabel_);
    SetTitle(caption_.empty() ? kvx::AppName() : caption_);
    message_->SetLabelText(text_);
}

void CMessageDialog::LayoutDialog()
{
    // Wrapped after the translation, whose text may be longer or shorter.
    message_->Wrap(TextWidth());
    // The dialog keeps the original width; a short message makes it lower.
    message_->SetMinSize(wxSize(TextWidth(), -1));
    KxDialog::LayoutDialog();
}

bool ShowMessageDialog(const wxChar* caption, const wxChar* text, const wxChar* okLabel, int)
{
    CMessageDialog dialog(nullptr, OrEmpty(caption), OrEmpty(text), OrEmpty(okLabel));
    return dialog.ShowModal() == wxID_OK;
}

} // namespace kvx
