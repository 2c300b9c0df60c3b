/*
 * Checks the tracking of a mouse drag from press to release. The fixture's panel starts the
 * tracker on a left press and records each code and point the callback receives; the tests press,
 * move, release and use the keyboard, then compare the record. A press alone only arms the
 * tracker: events begin once the mouse has gone further than the system's drag distance.
 */
#include "controls/mouse_tracker.h"

#include "ui_actions.h"

#include <gtest/gtest.h>
#include <vector>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

struct TrackerEvent {
    MouseTracker::Event code;
    wxPoint point;
};

class MouseTrackerTest : public ::testing::Test {
protected:
    MouseTrackerTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tracker", wxPoint(0, 0), wxSize(300, 300));
        // With this style the panel receives keys that dialog navigation would otherwise take.
        area = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
        area->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            // Escape and Shift are sent as real keys and go to the focused window, so the panel
            // must have the focus.
            area->SetFocus();
            started = tracker.Track(area, e.GetPosition(), [this](MouseTracker::Event code, const wxPoint& p, unsigned) {
                events.push_back({code, p});
            });
        });
        frame->Show();
        test::WaitUntilDrawn(*frame);
        // The metric is not positive where the platform does not supply it; 3 pixels stand in
        // then.
        const int drag = wxSystemSettings::GetMetric(wxSYS_DRAG_X);
        threshold = drag > 0 ? drag : 3;
    }
    ~MouseTrackerTest() override { frame->Destroy(); }

    void Press(const wxPoint& at)
    {
        test::KeepApartFromLastClick(area->ClientToScreen(at));
        mouse.MouseMove(area->ClientToScreen(at));
        test::PumpEvents(5);
        mouse.MouseDown();
        test::PumpEvents(5);
    }
    void MoveTo(const wxPoint& at)
    {
        mouse.MouseMove(area->ClientToScreen(at));
        test::PumpEvents(5);
    }
    void Release()
    {
        mouse.MouseUp();
        test::NoteMouseRelease();
        test::PumpEvents();
    }
    // Drops the points, so that a test can compare the order of events alone.
    std::vector<MouseTracker::Event> Codes() const
    {
        std::vector<MouseTracker::Event> codes;
        for (const TrackerEvent& e : events) codes.push_back(e.code);
        return codes;
    }

    wxFrame* frame;
    wxPanel* area;
    MouseTracker tracker;
    wxUIActionSimulator mouse;
    std::vector<TrackerEvent> events;
    bool started = false;
    int threshold = 3;
};

TEST_F(MouseTrackerTest, MovingOnlyTheDragDistance_SendsNothing)
{
    Press(wxPoint(100, 100));
    EXPECT_TRUE(started);
    EXPECT_TRUE(area->HasCapture());
    // Exactly the drag distance is not yet a drag, so even the release reports nothing.
    MoveTo(wxPoint(100 + threshold, 100));
    Release();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(tracker.IsTracking());
    EXPECT_FALSE(area->HasCapture());
}

TEST_F(MouseTrackerTest, ADrag_StartsAtThePressPointAndEndsOnce)
{
    Press(wxPoint(100, 100));
    // One pixel beyond the distance; with a threshold of 3 this is (100, 104). It yields two
    // events, the start at the press point and a move to the present one.
    MoveTo(wxPoint(100, 101 + threshold));
    MoveTo(wxPoint(150, 160));
    Release();
    ASSERT_EQ(Codes(), (std::vector<MouseTracker::Event>{MouseTracker::kStarted, MouseTracker::kMoved,
                                                          MouseTracker::kMoved, MouseTracker::kFinished}));
    EXPECT_EQ(events[0].point, wxPoint(100, 100));
    EXPECT_EQ(events[1].point, wxPoint(100, 101 + threshold));
    EXPECT_EQ(events[3].point, wxPoint(150, 160));
}

TEST_F(MouseTrackerTest, Escape_CancelsOnlyADragUnderWay)
{
    Press(wxPoint(100, 100));
    wxUIActionSimulator keys;
    // No drag has begun yet, so this Escape changes nothing and tracking goes on.
    keys.Char(WXK_ESCAPE);
    test::PumpEvents();
    EXPECT_TRUE(tracker.IsTracking());
    MoveTo(wxPoint(160, 160));
    keys.Char(WXK_ESCAPE);
    test::PumpEvents();
    EXPECT_FALSE(tracker.IsTracking());
    // The drag is already cancelled, so the release must not add a finish.
    Release();
    EXPECT_EQ(Codes(), (std::vector<MouseTracker::Event>{MouseTracker::kStarted, MouseTracker::kMoved,
                                                          MouseTracker::kCancelled}));
}

TEST_F(MouseTrackerTest, ShiftPressedAndReleased_ReportsTwoChanges)
{
    std::vector<unsigned> keyBits;
    // The handler bound last runs first, and as it does not skip the event, the fixture's handler
    // starts no second tracking.
    area->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) {
        e.Skip(false);
        area->SetFocus();
        tracker.Track(area, e.GetPosition(), [&](MouseTracker::Event code, const wxPoint&, unsigned bits) {
            if (code == MouseTracker::kKeysChanged) keyBits.push_back(bits);
        });
    });
    Press(wxPoint(100, 100));
    MoveTo(wxPoint(160, 160));
    wxUIActionSimulator keys;
    keys.KeyDown(WXK_SHIFT);
    test::PumpEvents();
    keys.KeyUp(WXK_SHIFT);
    test::PumpEvents();
    Release();
    ASSERT_EQ(keyBits.size(), 2u);
    // The bits give the state after the change: Shift set on the press, clear on the release.
    EXPECT_TRUE(keyBits[0] & MouseTracker::kShift);
    EXPECT_FALSE(keyBits[1] & MouseTracker::kShift);
}

} // namespace

} // namespace kvx
