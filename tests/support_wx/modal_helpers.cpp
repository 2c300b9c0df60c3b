#include "modal_helpers.h"

#include "appui/progress_dialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/toplevel.h>
#include <wx/timer.h>

namespace kvx {

namespace test {

namespace {

wxDialog* ModalDialog(const wxDialog* above)
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog != above && dialog->IsModal() && !dynamic_cast<CDlgProgress*>(dialog)) return dialog;
    }
    return nullptr;
}

// A progress window of work on a worker: from before it shows until its work ends.
bool ProgressUp()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* progress = dynamic_cast<CDlgProgress*>(window); progress && (progress->IsModal() || !progress->IsShown()))
            return true;
    return false;
}

// Rounds of five milliseconds each: a minute for work behind a progress window.
constexpr int kProgressRounds = 12000;

// Runs `retry` from the event loop after a few milliseconds: a pending
// event queued again at once would be handled in the same pass and starve
// the loop the progress window needs.
void RetryLater(std::function<void()> retry)
{
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, retry](wxTimerEvent&) {
        wxTheApp->CallAfter([timer] { delete timer; });
        retry();
    });
    timer->StartOnce(5);
}

void TryAction(std::function<void(wxDialog&)> action, const wxDialog* above, int roundsLeft, int progressRoundsLeft)
{
    if (wxDialog* dialog = ModalDialog(above)) {
        action(*dialog);
        return;
    }
    // Work behind a progress window is waited for: the dialog comes after it.
    if (ProgressUp() && progressRoundsLeft > 0) {
        RetryLater([=] { TryAction(action, above, roundsLeft, progressRoundsLeft - 1); });
        return;
    }
    if (roundsLeft == 0) {
        ADD_FAILURE() << "no modal dialog was shown";
        return;
    }
    wxTheApp->CallAfter([=] { TryAction(action, above, roundsLeft - 1, progressRoundsLeft); });
}

} // namespace

void WhenModalShows(std::function<void(wxDialog& dialog)> action)
{
    wxTheApp->CallAfter([action] { TryAction(action, nullptr, 1000, kProgressRounds); });
}

void WhenModalShowsAbove(const wxDialog& above, std::function<void(wxDialog& dialog)> action)
{
    wxTheApp->CallAfter([action, &above] { TryAction(action, &above, 1000, kProgressRounds); });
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
