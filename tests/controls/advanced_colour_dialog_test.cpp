/*
 * Drives the dialog with simulated mouse input and checks that one drag on the arrow beside the
 * red field reaches the text fields, the hue strip, the owner's change event and the colour read
 * at the end. The modal hook is set before ShowModal, because that call blocks until the hook has
 * clicked OK.
 */
#include "controls/advanced_colour_dialog.h"
#include "controls/colour_pickers.h"
#include "controls/hex_color_edit.h"
#include "controls/number_edit.h"
#include "controls/popup_slider.h"
#include "controls/swatch_popup.h"
#include "controls/tray_window.h"

#include "modal_helpers.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

TEST(AdvancedColourDialog, TheArrowBesideRedDragsTheColour_OkKeepsIt)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(200, 100));
    frame->Show();
    int told = 0;
    frame->Bind(EVT_COLOUR_CHANGE, [&told](wxCommandEvent&) { ++told; });
    AdvancedColourDialog dialog(frame);
    dialog.SetColor(0x336699, 128);
    constexpr int kRed = 3;
    test::WhenModalShows([&](wxDialog&) {
        test::WaitUntilDrawn(dialog);
        EXPECT_EQ(dialog.HtmlEdit()->GetValue(), "#336699");
        EXPECT_EQ(dialog.FieldEdit(kRed)->GetValue(), "51");
        // Counting restarts here, so that only events sent after this point, by the drag, can
        // satisfy the check on told.
        told = 0;
        SpinPopupButton& spin = *dialog.FieldSpin(kRed);
        const wxPoint press = spin.ClientToScreen(wxPoint(spin.GetSize().x / 2, spin.GetSize().y / 2));
        wxUIActionSimulator mouse;
        test::KeepApartFromLastClick(press);
        mouse.MouseMove(press);
        test::PumpEvents(5);
        mouse.MouseDown();
        test::PumpEvents();
        EXPECT_TRUE(spin.Slider()->Tray()->IsShown());
        // 0x33 is 51: the slider opens at the value the field already shows.
        EXPECT_EQ(spin.Slider()->GetPos(), 51);
        // Upright and inverted: up is more red; far up, all of it.
        mouse.MouseMove(press - wxPoint(0, 300));
        test::PumpEvents(5);
        mouse.MouseUp();
        test::NoteMouseRelease();
        test::PumpEvents();
        EXPECT_FALSE(spin.Slider()->Tray()->IsShown());
        EXPECT_EQ(dialog.FieldEdit(kRed)->GetValue(), "255");
        EXPECT_EQ(dialog.HtmlEdit()->GetValue(), "#ff6699");
        EXPECT_EQ(dialog.Strip()->GetHue(), dialog.Hue());
        EXPECT_GT(told, 0);
        test::ClickButton(dialog, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetColor(), 0xFF6699);
    // 128 is 50 %, which gives 127 back.
    EXPECT_EQ(dialog.GetAlpha(), 127);
    // Destroy only queues a top-level window for deletion, so the dialog on the stack, a child of
    // this frame, is destructed first.
    frame->Destroy();
}

} // namespace

} // namespace kvx
