// A message box with a check box under the message ("Do not ask me again."),
// for notices that the user can switch off. It takes the style bits of a
// message box (controls/check_message_box_style.h).
#pragma once

#include "appui/kx_dialog.h"
#include "controls/check_message_box_style.h"

#include <vector>

class wxButton;
class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;

namespace kvx {

class CCheckMessageBox : public KxDialog {
public:
    CCheckMessageBox(const wxString& caption, const wxString& text, const wxString& checkText, int checkState,
                     unsigned style);

    // Runs the box and answers the button (wxID_OK, wxID_YES, ...). A button
    // writes the check box's state to `checkState`; closing the box or
    // pressing Escape leaves it as it was. An empty caption gives the
    // application name. The parent is not used: the box belongs to the
    // application's main window.
    static int Show(const wxString& text, const wxString& checkText, int& checkState, unsigned style,
                    const wxString& caption = {}, wxWindow* parent = nullptr);
    // The same with string ids; caption id 0 gives the application name.
    static int ShowFromResources(unsigned textId, unsigned checkTextId, int& checkState, unsigned style,
                                 unsigned captionId = 0);

    int CheckState() const { return checkState_; }
    const std::vector<kvx::BoxButton>& Buttons() const { return buttons_; }

private:
    void InitControls() override;
    void LayoutDialog() override;
    void LayoutText();
    void PlaceButtons();
    void OnButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

    wxString caption_;
    wxString text_;
    wxString checkText_;
    int checkState_;
    unsigned style_;
    std::vector<kvx::BoxButton> buttons_;
    std::vector<wxButton*> buttonControls_;
    wxStaticBitmap* icon_ = nullptr;
    wxStaticText* message_ = nullptr;
    wxCheckBox* check_ = nullptr;
};

} // namespace kvx
