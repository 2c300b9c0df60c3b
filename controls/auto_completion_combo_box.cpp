/*
 * Connects a wxComboBox to the completion logic in both directions: its text, key and list events
 * are passed to completion_, which reads and changes the box through the ComboBoxAccess overrides.
 * completing_ marks text changes made by the class itself, so that they aren't taken for typing.
 * dropped_ and chosen_ follow the list from opening to closing and tell a choice from a cancelled
 * list.
 */
#include "controls/auto_completion_combo_box.h"

namespace kvx {

CAutoCompletionComboBox::CAutoCompletionComboBox(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                                 const wxSize& size)
    : wxComboBox(parent, id, wxString(), position, size, 0, nullptr, wxCB_DROPDOWN)
{
    Bind(wxEVT_TEXT, &CAutoCompletionComboBox::OnText, this);
    Bind(wxEVT_KEY_DOWN, &CAutoCompletionComboBox::OnKey, this);
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
        event.Skip();
        dropped_ = true;
        // Cleared at each opening, so an earlier choice can't hide that this list was closed
        // without one.
        chosen_ = false;
        completion_.OnDropDown();
    });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
        event.Skip();
        chosen_ = true;
    });
    Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& event) {
        event.Skip();
        dropped_ = false;
        // A choice, if any, is reported around the close-up: looked at once both are in.
        CallAfter([this] {
            if (!chosen_) completion_.OnSelectionCancelled();
            completion_.OnCloseUp();
        });
    });
}

// Typing is the completion's while it is on; the owner hears of it otherwise.
void CAutoCompletionComboBox::OnText(wxCommandEvent& event)
{
    if (!completion_.IsEnabled()) {
        event.Skip();
        return;
    }
    // A text event raised while the completion is at work would start it again from within itself.
    if (completing_) return;
    completing_ = true;
    completion_.OnTextChanged();
    completing_ = false;
}

void CAutoCompletionComboBox::OnKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    const bool upOrDown = key == WXK_UP || key == WXK_DOWN;
    // A key the completion has used is not skipped, so the combo box doesn't act on it a second
    // time.
    if (enter && completion_.OnEnter()) return;
    if (upOrDown && completion_.OnUpOrDown()) return;
    event.Skip();
}

std::string CAutoCompletionComboBox::EntryText(int index) const { return GetString(unsigned(index)).utf8_string(); }

int CAutoCompletionComboBox::FindExact(const std::string& text) const
{
    // Compares whole entries without regard to case; wxNOT_FOUND when there is none.
    return FindString(wxString::FromUTF8(text), false);
}

int CAutoCompletionComboBox::FindPrefix(const std::string& text) const
{
    // The first match in list order wins, whatever its case: "be" in Alpha, Beta, bear gives 1. An
    // empty text matches the first entry.
    const wxString prefix = wxString::FromUTF8(text).Lower();
    for (unsigned i = 0; i < GetCount(); ++i)
        if (GetString(i).Lower().StartsWith(prefix)) return int(i);
    return wxNOT_FOUND;
}

// Making an entry current puts its text into the edit: that is no typing.
void CAutoCompletionComboBox::SetCurrentEntry(int index)
{
    completing_ = true;
    SetSelection(index);
    completing_ = false;
}

void CAutoCompletionComboBox::ShowDropDown(bool show)
{
    if (show) {
        SetCursor(wxNullCursor);
        Popup();
    } else {
        Dismiss();
    }
    // Set here too, so IsDropped is right as soon as the call returns, without waiting for the
    // list's events.
    dropped_ = show;
}

void CAutoCompletionComboBox::CloseDropDownLater()
{
    // Lets the event being handled finish before the list goes away.
    CallAfter([this] { ShowDropDown(false); });
}

std::string CAutoCompletionComboBox::EditText() const { return GetValue().utf8_string(); }

void CAutoCompletionComboBox::SetEditText(const std::string& text)
{
    completing_ = true;
    // ChangeValue, unlike SetValue, sends no text event.
    ChangeValue(wxString::FromUTF8(text));
    completing_ = false;
}

void CAutoCompletionComboBox::GetEditSelection(long& from, long& to) const { GetSelection(&from, &to); }

void CAutoCompletionComboBox::SetEditSelection(long from, long to) { SetSelection(from, to); }

void CAutoCompletionComboBox::HoldDrawing(bool held)
{
    // wxWidgets counts freezes, so each call with true needs one with false.
    if (held) {
        Freeze();
        return;
    }
    Thaw();
    Refresh();
}

} // namespace kvx
