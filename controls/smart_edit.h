// A one-line edit that commits its value: when the focus leaves it or Enter
// is pressed, a text the user changed is checked and the parent hears of it
// (EVT_SMART_EDIT_COMMIT). Enter in an edit with nothing left to commit
// presses the dialog's default button. Text set by the program never counts
// as a change.
#pragma once

#include <wx/textctrl.h>

namespace kvx {

wxDECLARE_EVENT(EVT_SMART_EDIT_COMMIT, wxCommandEvent);

class SmartEdit : public wxTextCtrl {
public:
    SmartEdit() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& text = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // With errors reported, a bad value brings the focus back.
    void SetReportErrors(bool report) { reportErrors_ = report; }
    bool ReportsErrors() const { return reportErrors_; }
    // The user changed the text since the last commit.
    bool IsChanged() const { return changed_; }
    void ResetChanged() { changed_ = false; }
    // Sets the text as the program's, not the user's.
    virtual void SetText(const wxString& text);

    // Whether the text is acceptable; a check may correct it.
    virtual bool CheckText() { return true; }
    // Commits a changed text: true when there was nothing to commit or the
    // text was good.
    virtual bool Commit();

protected:
    void NotifyCommit();
    void SelectForCorrection();

private:
    void OnText(wxCommandEvent& event);
    void OnEnter(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void PressDefaultButton();

    bool reportErrors_ = false;
    bool changed_ = false;
};

} // namespace kvx
