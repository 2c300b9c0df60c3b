// A modal message with an information icon (it tells of work done, mostly
// an export, and offers a next step), the text wrapped to the dialog's
// width, an OK button with a label of the caller's choice and a Close button.
#pragma once

#include "appui/kx_dialog.h"

class wxStaticBitmap;
class wxStaticText;

namespace kvx {

class CMessageDialog : public KxDialog {
public:
    // Empty texts keep the defaults: the application name as caption, "OK".
    CMessageDialog(wxWindow* parent, const wxString& caption, const wxString& text, const wxString& okLabel);

    // The width the text is wrapped to.
    int TextWidth() const;

private:
    void InitControls() override;
    void LayoutDialog() override;
    // Puts the text into the label, wrapped to `width` pixels.
    void WrapMessage(const wxString& text, int width);

    wxString caption_;
    wxString text_;
    wxString okLabel_;
    wxStaticBitmap* icon_ = nullptr;
    wxStaticText* message_ = nullptr;
};

// Answers true when the dialog was closed with OK. Null texts count as empty.
bool ShowMessageDialog(const wxChar* caption, const wxChar* text, const wxChar* okLabel, int reserved = 0);

} // namespace kvx
