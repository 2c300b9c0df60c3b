// The edit of an HTML colour: up to six hexadecimal digits after an
// optional "#". A change that breaks the rule is refused with a beep and the
// text and selection before it come back; a longer text is cut.
#pragma once

#include "controls/smart_edit.h"

namespace kvx {

class HexColorEdit : public SmartEdit {
public:
    HexColorEdit() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // The program's text is the one a refused change brings back.
    void SetText(const wxString& text) override;

private:
    void OnTextChanged(wxCommandEvent& event);
    void Remember();

    wxString lastGood_;
    long selectionFrom_ = 0;
    long selectionTo_ = 0;
    bool updating_ = false;
};

} // namespace kvx
