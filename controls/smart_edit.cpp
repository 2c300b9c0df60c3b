/*
 * Holds a text edit that commits what the user typed on Enter or when the focus leaves. changed_
 * drives it: OnText sets it, and Commit does nothing while it is clear, otherwise checks the text
 * and sends the commit event. Enter goes on to the dialog's default button once Commit reports a
 * good text.
 */
#include "controls/smart_edit.h"

#include <wx/button.h>
#include <wx/toplevel.h>

namespace kvx {

wxDEFINE_EVENT(EVT_SMART_EDIT_COMMIT, wxCommandEvent);

bool SmartEdit::Create(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos, const wxSize& size)
{
    if (!wxTextCtrl::Create(parent, id, text, pos, size, wxTE_PROCESS_ENTER)) return false;
    Bind(wxEVT_TEXT, &SmartEdit::OnText, this);
    Bind(wxEVT_TEXT_ENTER, &SmartEdit::OnEnter, this);
    Bind(wxEVT_KILL_FOCUS, &SmartEdit::OnKillFocus, this);
    return true;
}

void SmartEdit::SetText(const wxString& text)
{
    // ChangeValue, unlike SetValue, sends no text event, so OnText does not take this for typing.
    if (text != GetValue()) ChangeValue(text);
    changed_ = false;
}

void SmartEdit::OnText(wxCommandEvent& event)
{
    changed_ = true;
    event.Skip();
}

void SmartEdit::NotifyCommit()
{
    wxCommandEvent commit(EVT_SMART_EDIT_COMMIT, GetId());
    commit.SetEventObject(this);
    commit.SetString(GetValue());
    ProcessWindowEvent(commit);
}

void SmartEdit::SelectForCorrection()
{
    SelectAll();
    ShowPosition(GetLastPosition());
    // The focus comes back only from within the program.
    if (reportErrors_ && (!FindFocus() || wxGetTopLevelParent(FindFocus()))) SetFocus();
}

bool SmartEdit::Commit()
{
    if (!changed_) return true;
    const bool good = CheckText();
    if (!good) SelectForCorrection();
    // Cleared after the check, so a correction made by CheckText does not count as typing, and
    // before the event, so a focus loss in its handler does not commit again. A rejected text is
    // announced too.
    changed_ = false;
    NotifyCommit();
    return good;
}

void SmartEdit::OnEnter(wxCommandEvent&)
{
    if (Commit()) PressDefaultButton();
}

void SmartEdit::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    // A window on its way out tells nobody.
    if (!IsBeingDeleted() && !wxGetTopLevelParent(this)->IsBeingDeleted()) Commit();
}

void SmartEdit::PressDefaultButton()
{
    auto* top = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow);
    wxWindow* button = top ? top->GetDefaultItem() : nullptr;
    if (!button || !button->IsEnabled()) return;
    wxCommandEvent press(wxEVT_BUTTON, button->GetId());
    press.SetEventObject(button);
    button->ProcessWindowEvent(press);
}

} // namespace kvx
