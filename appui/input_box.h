// A modal prompt for one line of text, with an optional check of the text.
#pragma once

#include "appui/kx_dialog.h"

#include <functional>
#include <span>

class wxStaticText;
class wxTextCtrl;

// Answers whether the entered text is acceptable; when it is not, the box
// stays open (the validator shows its own message).
namespace kvx {

using InputValidator = std::function<bool(const wxString& text)>;

class CInputBox : public KxDialog {
public:
    CInputBox(wxWindow* parent, const wxString& title, const wxString& prompt, const wxString& initial,
              InputValidator validator);

    const wxString& Text() const { return text_; }

private:
    void InitControls() override;
    void OnOK(wxCommandEvent& event);

    wxString title_;
    wxString prompt_;
    InputValidator validator_;
    wxString text_;
    wxStaticText* promptControl_ = nullptr;
    wxTextCtrl* edit_ = nullptr;
};

// On OK copies the entered text to `result` and answers true; otherwise
// leaves `result` alone.
bool PromptInputBox(const wxString& title, const wxString& prompt, const wxString& initial, wxString& result,
                    InputValidator validator = {});

// On OK copies at most buffer.size() - 1 characters and a terminating zero
// into the buffer and answers true. An empty buffer takes nothing.
bool PromptInputBoxEx(wxWindow* parent, const wxString& title, const wxString& prompt, const wxString& initial,
                      std::span<char16_t> buffer, InputValidator validator = {});

} // namespace kvx
