#include "appui/kx_dialog.h"
#include "modal_helpers.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

// A dialog with a Cancel button, opened from `parent`; answers where it stood.
wxRect OpenedRect(wxWindow* parent)
{
    KxDialog dialog(parent, "Export");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxButton(&dialog, wxID_CANCEL, "Cancel"), 0, wxALL, 100);
    dialog.SetSizer(sizer);
    wxRect shown;
    test::WhenModalShows([&shown](wxDialog& open) {
        shown = open.GetScreenRect();
        test::ClickButton(open, wxID_CANCEL);
    });
    dialog.ShowModal();
    return shown;
}

// A dialog opened from a pane, or with no parent, stands in the middle of
// the main window, not of the pane or the screen; near the screen's edge it
// stays on the screen.
TEST(KxDialog, OpenedFromAPaneOrWithoutParent_StandsInTheMiddleOfTheMainWindow_OnTheScreen)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const struct {
        wxRect frame;
        bool fromPane;
        bool onScreenEdge;
    } cases[] = {{wxRect(100, 80, 900, 600), true, false},
                 {wxRect(40, 30, 700, 500), false, false},
                 {wxRect(screen.GetRight() - 300, 80, 900, 600), true, true}};
    for (const auto& c : cases) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Main", c.frame.GetPosition(), c.frame.GetSize());
        // Two children, so the frame does not stretch the pane over its whole area.
        new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(c.frame.width - 200, c.frame.height));
        auto* pane = new wxPanel(frame, wxID_ANY, wxPoint(c.frame.width - 200, 0), wxSize(200, c.frame.height));
        frame->Show();
        test::WaitUntilDrawn(*frame);
        const wxRect main = frame->GetScreenRect();
        const wxRect shown = OpenedRect(c.fromPane ? pane : nullptr);
        ASSERT_FALSE(shown.IsEmpty());
        EXPECT_TRUE(screen.Contains(shown)) << shown.x << "," << shown.y;
        if (!c.onScreenEdge) {
            EXPECT_NEAR(shown.x + shown.width / 2, main.x + main.width / 2, 2) << c.fromPane;
            EXPECT_NEAR(shown.y + shown.height / 2, main.y + main.height / 2, 2) << c.fromPane;
        }
        frame->Destroy();
        test::PumpEvents(2);
    }
}

// A dialog that disables its first control as it opens, as the export
// configuration does with its sub-folder option.
class FirstControlDisabled : public KxDialog {
public:
    FirstControlDisabled() : KxDialog(nullptr, "Export Configuration")
    {
        first_ = new wxCheckBox(this, wxID_ANY, "Use SWF file name as the subdirectory");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(first_, 0, wxALL, 10);
        sizer->Add(new wxCheckBox(this, wxID_ANY, "Generate guide line"), 0, wxALL, 10);
        sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 10);
        sizer->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 10);
        SetSizer(sizer);
    }

private:
    void InitControls() override { first_->Disable(); }
    wxCheckBox* first_ = nullptr;
};

// The focus leaves a control that the dialog disables as it opens, so a real
// Escape key still reaches the dialog and cancels it.
TEST(KxDialog, FirstControlDisabledAsItOpens_TheFocusMovesOn_EscapeCancels)
{
    FirstControlDisabled dialog;
    test::WhenModalShows([](wxDialog& open) {
        test::PumpEvents(5);
        const wxWindow* focus = wxWindow::FindFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->IsEnabled()) << focus->GetLabel();
        EXPECT_EQ(wxGetTopLevelParent(const_cast<wxWindow*>(focus)), &open);
        wxUIActionSimulator().Char(WXK_ESCAPE);
        test::PumpEvents();
        if (open.IsModal()) open.EndModal(wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
}

} // namespace

} // namespace kvx
