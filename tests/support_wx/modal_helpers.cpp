#include "modal_helpers.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/toplevel.h>

namespace kvx {

namespace test {

namespace {

wxDialog* ModalDialog(const wxDialog* above)
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog != above && dialog->IsModal()) return dialog;
    }
    return nullptr;
}

void TryAction(std::function<void(wxDialog&)> action, const wxDialog* above, int roundsLeft)
{
    if (wxDialog* dialog = ModalDialog(above)) {
        action(*dialog);
        return;
    }
    if (roundsLeft == 0) {
        ADD_FAILURE() << "no modal dialog was shown";
        return;
    }
    wxTheApp->CallAfter([action, above, roundsLeft] { TryAction(action, above, roundsLeft - 1); });
}

} // namespace

void WhenModalShows(std::function<void(wxDialog& dialog)> action)
{
    wxTheApp->CallAfter([action] { TryAction(action, nullptr, 1000); });
}

void WhenModalShowsAbove(const wxDialog& above, std::function<void(wxDialog& dialog)> action)
{
    wxTheApp->CallAfter([action, &above] { TryAction(action, &above, 1000); });
}

void ClickButton(wxWindow& dialog, int id)
{
    auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id));
    ASSERT_NE(button, nullptr) << "no button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void PressEscape(wxWindow& dialog)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(key);
}

} // namespace test

} // namespace kvx
