/*
 * Asks for one line of text in a modal dialog. The text lives in text_, which a wx validator
 * copies into the edit control as the dialog opens and back on OK. The two prompt functions run
 * the box and hand the text out only when it was confirmed, one as a string, the other cut to fit
 * a buffer of UTF-16 units.
 */
#include "appui/input_box.h"

#include "appui/window_translation.h"
#include "appui/wx_text.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace kvx {

CInputBox::CInputBox(wxWindow* parent, const wxString& title, const wxString& prompt, const wxString& initial,
                     InputValidator validator)
    : KxDialog(parent, title), title_(title), prompt_(prompt), validator_(std::move(validator)), text_(initial)
{
    promptControl_ = new wxStaticText(this, wxID_ANY, wxString());
    // The validator holds the address of text_, so the control stays empty until the dialog's data
    // transfer runs.
    edit_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                           wxGenericValidator(&text_));
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();
    ok->Bind(wxEVT_BUTTON, &CInputBox::OnOK, this);

    const int margin = FromDIP(10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, FromDIP(6));
    buttons->Add(cancel);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(promptControl_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(edit_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(buttons, 0, wxEXPAND | wxALL, margin);
    edit_->SetMinSize(wxSize(ConvertDialogToPixels(wxSize(208, 0)).x, -1));
    SetSizer(all);
}

// Runs after that transfer, so SelectAll marks the initial text and typing replaces it.
void CInputBox::InitControls()
{
    SetTitle(TranslatedText(kvx::FromWx(title_)));
    promptControl_->SetLabel(TranslatedText(kvx::FromWx(prompt_)));
    edit_->SetFocus();
    edit_->SelectAll();
}

void CInputBox::OnOK(wxCommandEvent&)
{
    // The transfer comes first because the validator reads text_. The event is not skipped, so a
    // refused text leaves the dialog open.
    TransferDataFromWindow();
    if (!validator_ || validator_(text_)) EndModal(wxID_OK);
}

bool PromptInputBox(const wxString& title, const wxString& prompt, const wxString& initial, wxString& result,
                    InputValidator validator)
{
    CInputBox box(nullptr, title, prompt, initial, std::move(validator));
    if (box.ShowModal() != wxID_OK) return false;
    result = box.Text();
    return true;
}

bool PromptInputBoxEx(wxWindow* parent, const wxString& title, const wxString& prompt, const wxString& initial,
                      std::span<char16_t> buffer, InputValidator validator)
{
    CInputBox box(parent, title, prompt, initial, std::move(validator));
    if (box.ShowModal() != wxID_OK) return false;
    if (buffer.empty()) return true;
    const std::u16string text = kvx::FromWx(box.Text());
    // The empty buffer has already returned, so the subtraction cannot wrap. For "ab" and a
    // two-unit character, a buffer of 4 gives 3 here and 2 after the next test.
    size_t count = std::min(text.size(), buffer.size() - 1);
    // Never keep half of a character that needs two code units.
    if (count > 0 && count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) --count;
    std::copy_n(text.begin(), count, buffer.begin());
    buffer[count] = u'\0';
    return true;
}

} // namespace kvx
