/*
 * These tests save a frame's placement to a ProfileStore and restore it from one, with values kept
 * as integers under "Windows\\" plus a window name. The saving tests shape a frame and read the
 * stored numbers back; the restoring tests plant numbers first and then look at the frame. State 1
 * stands for a normal window and 3 for a maximised one, and the stored rectangle is the normal one
 * in both states. Each frame is realised before it is sized or maximised, as the state would not
 * take effect otherwise.
 */
#include "appui/window_placement.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/frame.h>

namespace kvx {

namespace {

// Xvfb runs no window manager to grant a maximise request. A GTK window that
// is realised but not yet shown takes the state at once, so the frames here
// are realised first (GTK is already loaded by wxWidgets).
void Realize(wxFrame* frame)
{
    using RealizeFunction = void (*)(void*);
    const auto realize = reinterpret_cast<RealizeFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_realize"));
    // A fatal assertion leaves only this function, so the caller goes on with an unrealised frame;
    // the test is still marked as failed.
    ASSERT_NE(realize, nullptr);
    realize(frame->GetHandle());
}

// wxWidgets wants top-level windows ended with Destroy(), which defers the deletion until pending
// events are done, so a plain delete must not replace it.
struct FrameCloser {
    void operator()(wxFrame* frame) const { frame->Destroy(); }
};
using FramePtr = std::unique_ptr<wxFrame, FrameCloser>;

FramePtr MakeFrame(long style = wxDEFAULT_FRAME_STYLE)
{
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "Main", wxDefaultPosition, wxDefaultSize, style));
    Realize(frame.get());
    return frame;
}

TEST(WindowPlacement, MaximisedWindow_StoresState3AndItsNormalRectangle)
{
    const FramePtr frame = MakeFrame();
    // Tracking starts before the frame is sized and maximised, so the normal rectangle can still
    // be known once the frame fills the screen.
    TrackWindowPlacement(frame.get());
    frame->SetSize(100, 120, 640, 480);
    frame->Maximize(true);
    ASSERT_TRUE(frame->IsMaximized());

    kvx::ProfileStore profile;
    SaveWindowPlacement(frame.get(), "Main", profile);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "showCmd", 0), 3);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Left", 0), 100);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Top", 0), 120);
    // Edges are stored, not sizes: 100 + 640 = 740 here, and 120 + 480 = 600 for the bottom.
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Right", 0), 740);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Bottom", 0), 600);
}

TEST(WindowPlacement, NormalWindow_StoresState1AndItsRectangle)
{
    const FramePtr frame = MakeFrame();
    // No tracking is set up here: a window in its normal state can be saved from its current
    // rectangle, giving 10 + 300 = 310 and 20 + 200 = 220.
    frame->SetSize(10, 20, 300, 200);
    kvx::ProfileStore profile;
    SaveWindowPlacement(frame.get(), "Export", profile);
    EXPECT_EQ(profile.GetInt("Windows\\Export", "showCmd", 0), 1);
    EXPECT_EQ(profile.GetInt("Windows\\Export", "Right", 0), 310);
    EXPECT_EQ(profile.GetInt("Windows\\Export", "Bottom", 0), 220);
}

TEST(WindowPlacement, Restore_MaximisesOnlyState3WithAMaximiseBox)
{
    struct Case {
        int stored;
        long style;
        int applied;
    };
    const Case cases[] = {
        {2, wxDEFAULT_FRAME_STYLE, 1},  // minimised comes back normal
        {3, wxDEFAULT_FRAME_STYLE, 3},
        {3, wxDEFAULT_FRAME_STYLE & ~wxMAXIMIZE_BOX, 1},
        {1, wxDEFAULT_FRAME_STYLE, 1},
    };
    for (const Case& c : cases) {
        kvx::ProfileStore profile;
        profile.SetInt("Windows\\Main", "showCmd", c.stored);
        // The four edges describe a frame of 850 - 50 = 800 by 660 - 60 = 600.
        profile.SetInt("Windows\\Main", "Left", 50);
        profile.SetInt("Windows\\Main", "Top", 60);
        profile.SetInt("Windows\\Main", "Right", 850);
        profile.SetInt("Windows\\Main", "Bottom", 660);
        const FramePtr frame = MakeFrame(c.style);
        EXPECT_EQ(RestoreWindowPlacement(frame.get(), "Main", profile), c.applied) << c.stored;
        EXPECT_EQ(frame->IsMaximized(), c.applied == 3) << c.stored;
        EXPECT_FALSE(frame->IsIconized());

        // Saved again, the normal rectangle is the stored one, maximised or not.
        kvx::ProfileStore again;
        SaveWindowPlacement(frame.get(), "Main", again);
        EXPECT_EQ(again.GetInt("Windows\\Main", "Left", 0), 50) << c.stored;
        EXPECT_EQ(again.GetInt("Windows\\Main", "Bottom", 0), 660) << c.stored;
    }
}

TEST(WindowPlacement, MissingOrAbsurdValues_KeepTheCurrentRectangle)
{
    const FramePtr frame = MakeFrame();
    frame->SetSize(30, 40, 500, 400);
    kvx::ProfileStore profile;
    EXPECT_EQ(RestoreWindowPlacement(frame.get(), "Nothing", profile), 1);
    EXPECT_EQ(frame->GetRect(), wxRect(30, 40, 500, 400));

    // The width, INT32_MAX - INT32_MIN, does not fit in 32 bits, and the bottom edge lies above
    // the top one; such a rectangle must leave the frame where it was.
    profile.SetInt("Windows\\Bad", "Left", INT32_MIN);
    profile.SetInt("Windows\\Bad", "Right", INT32_MAX);
    profile.SetInt("Windows\\Bad", "Top", 0);
    profile.SetInt("Windows\\Bad", "Bottom", -5);
    RestoreWindowPlacement(frame.get(), "Bad", profile);
    EXPECT_EQ(frame->GetRect(), wxRect(30, 40, 500, 400));
}

} // namespace

} // namespace kvx
