#include "appui/message_dialog.h"

#include "appui/message_box.h"
#include "appui/text_wrap.h"

#include <algorithm>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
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
    const wxString text = message_->GetLabelText();
    WrapMessage(text, TextWidth());
    KxDialog::LayoutDialog();
    // A text too long for the screen at that width takes the screen's width.
    // The sizer's own height counts: the dialog is already cut to the screen.
    const wxWindow* owner = GetParentForModalDialog();
    const wxRect screen = wxDisplay(owner ? owner : this).GetClientArea();
    if (GetSizer()->GetMinSize().y + GetSize().y - GetClientSize().y <= screen.height) return;
    WrapMessage(text, std::max(TextWidth(), screen.width - (GetSize().x - TextWidth())));
    KxDialog::LayoutDialog();
}

void CMessageDialog::WrapMessage(const wxString& text, int width)
{
    // Every line fits the width, so the label is as high as its lines:
    // GTK breaks no line by itself below what the dialog made room for.
    message_->SetLabelText(WrapText(text, message_->GetFont(), width));
    // The dialog keeps the width; a short message makes it lower.
    message_->SetMinSize(wxSize(width, -1));
}

bool ShowMessageDialog(const wxChar* caption, const wxChar* text, const wxChar* okLabel, int)
{
    CMessageDialog dialog(nullptr, OrEmpty(caption), OrEmpty(text), OrEmpty(okLabel));
    return dialog.ShowModal() == wxID_OK;
}

} // namespace kvx
