/*
 * Cancels the progress window once with the Escape key and once with a mouse click. Both ways must
 * set the flag, call the cancel callback and hide the window.
 */
#include "appui/progress_dialog.h"

#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>

namespace kvx {

namespace {

TEST(ProgressDialog, EscapeAndCancel_SetTheCancelledFlagAndClose)
{
    // A new dialog for each way, since the cancelled flag and the count must start fresh.
    for (const bool escape : {true, false}) {
        auto* dialog = new CDlgProgress(nullptr);
        int cancels = 0;
        dialog->SetOnCancel([&cancels] { ++cancels; });
        dialog->InitDialog();
        dialog->SetText("Parsing: movie.swf");
        dialog->SetProgress(40, 100);
        dialog->Show();
        test::WaitUntilDrawn(*dialog);
        EXPECT_EQ(dialog->GetTitle(), "Korvex FR");
        EXPECT_EQ(dialog->Progress()->GetValue(), 40);
        EXPECT_FALSE(dialog->IsCancelled());
        wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
        if (escape) {
            test::PressKey(*cancel, WXK_ESCAPE);
        } else {
            test::ClickAt(*cancel, wxPoint(cancel->GetSize().x / 2, cancel->GetSize().y / 2));
        }
        EXPECT_TRUE(dialog->IsCancelled()) << (escape ? "Escape" : "Cancel");
        // Exactly one call: cancelling and closing must not both report it.
        EXPECT_EQ(cancels, 1) << (escape ? "Escape" : "Cancel");
        // Closing only hides the window, so its flag can still be read until Destroy.
        EXPECT_FALSE(dialog->IsShown()) << (escape ? "Escape" : "Cancel");
        dialog->Destroy();
        test::PumpEvents(2);
    }
}

} // namespace

} // namespace kvx
