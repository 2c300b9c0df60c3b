/*
 * Checks the text after every change and either accepts it, shortens it or puts back the last
 * accepted one. Remember records the selection before keys and after clicks, so that a refused
 * change can restore it together with lastGood_.
 */
#include "controls/hex_color_edit.h"

#include "controls/number_rules.h"

#include <algorithm>
#include <wx/utils.h>

namespace kvx {

bool HexColorEdit::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!SmartEdit::Create(parent, id, wxString(), pos, size)) return false;
    Bind(wxEVT_TEXT, &HexColorEdit::OnTextChanged, this);
    // The selection before a key or a click is what a refused change restores.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        Remember();
        event.Skip();
    });
    // Deferred until the control has handled the click, as the selection is settled only then.
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        CallAfter(&HexColorEdit::Remember);
    });
    return true;
}

void HexColorEdit::SetText(const wxString& text)
{
    SmartEdit::SetText(text);
    lastGood_ = text;
    Remember();
}

void HexColorEdit::Remember()
{
    GetSelection(&selectionFrom_, &selectionTo_);
}

void HexColorEdit::OnTextChanged(wxCommandEvent& event)
{
    event.Skip();
    // Ignores text events raised while the handler itself is rewriting the text.
    if (updating_) return;
    const std::string text = GetValue().utf8_string();
    if (!text.empty()) {
        const std::string cut = CutHexColorText(text);
        if (!IsValidHexColorText(cut)) {
            wxBell();
            updating_ = true;
            ChangeValue(lastGood_);
            SetSelection(selectionFrom_, selectionTo_);
            updating_ = false;
            return;
        }
        if (cut != text) {
            long from = 0, to = 0;
            GetSelection(&from, &to);
            updating_ = true;
            ChangeValue(wxString::FromUTF8(cut));
            // The caret may lie past the shortened end: at position 8 with 6 characters left, it
            // moves to 6.
            const long start = std::min<long>(from, long(cut.size()));
            SetSelection(start, std::max(to, start));
            updating_ = false;
        }
    }
    lastGood_ = GetValue();
    Remember();
}

} // namespace kvx
