/*
 * Checks how controls move or stretch when their page changes size, and how a tray window fits
 * itself around its content. The rectangle arithmetic is tested alone first, then through
 * AnchorLayout on real windows, where controls are registered before the page grows.
 */
#include "controls/anchor_layout.h"
#include "controls/tray_window.h"

#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace kvx {

namespace {

TEST(AnchoredRect, FlagsMoveOrStretchTheControl)
{
    // A 40 x 20 control at (10, 10) in a 200 x 100 page: margins 10, 10, 150, 70.
    const wxRect control(10, 10, 40, 20);
    // Keeping the right margin of 150 on the 250 wide page puts the right edge at 100, so a moved
    // control starts at 60 and a stretched one becomes 90 wide.
    const AnchorMargins margins{10, 10, 150, 70};
    const wxSize grown(250, 130);
    const struct {
        unsigned flags;
        wxRect expected;
    } cases[] = {
        {0xC, {60, 40, 40, 20}},     // with the bottom-right corner, same size
        {0x100, {10, 10, 90, 50}},   // stretched both ways
        {0x7, {10, 10, 90, 20}},     // pinned to the top, stretched to the right
        {0x6, {60, 10, 40, 20}},     // top and right, same width
        {0x2, {10, 10, 40, 20}},
        {0xF0, {0, 0, 250, 130}},    // every edge to the page's
    };
    for (const auto& c : cases) EXPECT_EQ(AnchoredRect(control, c.flags, margins, grown), c.expected) << c.flags;
}

TEST(AnchorLayout, ControlsFollowThePageAsItGrows)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "anchors", wxPoint(0, 0), wxSize(300, 200));
    auto* page = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    auto* corner = new wxPanel(page, wxID_ANY, wxPoint(150, 70), wxSize(30, 20));
    auto* body = new wxPanel(page, wxID_ANY, wxPoint(10, 10), wxSize(170, 50));
    AnchorLayout layout(page);
    // Registration has to come before SetSize, while the margins are still the old ones: the
    // corner ends 20 from the right and 10 from the bottom, which gives (200, 100) on the grown
    // page.
    layout.AddControl(corner, 0xC);
    layout.AddControl(body, 0x100);
    page->SetSize(250, 130);
    layout.Relayout();
    EXPECT_EQ(corner->GetRect(), wxRect(200, 100, 30, 20));
    EXPECT_EQ(body->GetRect(), wxRect(10, 10, 220, 80));
    frame->Destroy();
}

TEST(TrayWindow, SizesItselfAroundItsContent)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tray", wxPoint(0, 0), wxSize(300, 200));
    frame->Show();
    auto* tray = new TrayWindow(frame);
    auto* content = new wxPanel(tray, wxID_ANY, wxDefaultPosition, wxSize(60, 120));
    content->Hide();
    tray->SetContent(content);
    // The inset on each side is the border plus 2: 60 + 2 * 2 = 64 here, and 60 + 2 * 5 = 70 with
    // a border of 3.
    EXPECT_EQ(tray->GetSize(), wxSize(64, 124));
    tray->SetBorder(3);
    EXPECT_EQ(tray->GetSize(), wxSize(70, 130));
    EXPECT_EQ(content->GetPosition(), wxPoint(5, 5));
    tray->Move(40, 40);
    tray->Show();
    test::PumpEvents();
    EXPECT_TRUE(content->IsShown());
    tray->Hide();
    EXPECT_FALSE(content->IsShown());
    tray->Destroy();
    frame->Destroy();
}

} // namespace

} // namespace kvx
