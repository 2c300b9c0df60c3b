/*
 * Checks a splitter bar's range and the drag loop of the vertical one. The range tests need no
 * window. For the drags, the fixture queues mouse and key events in advance and then calls
 * TrackDrag, which handles them and returns once one of them ends the drag. Each queue must
 * therefore finish with such an event: a release, Escape, a right press or a lost capture.
 */
#include "controls/splitter.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace kvx {

namespace {

TEST(Splitter, Range_KeepsRoomForTheBar)
{
    CSplitter splitter;
    EXPECT_EQ(splitter.Minimum(), 0);
    // The bar is 5 thick by default, and the maximum is never less than the minimum plus the bar:
    // 0 + 5 here, 40 + 5 = 45 for the range 40 to 42.
    EXPECT_EQ(splitter.Maximum(), 5);
    splitter.SetRange(40, 42);
    EXPECT_EQ(splitter.Minimum(), 40);
    EXPECT_EQ(splitter.Maximum(), 45);
    splitter.SetBarSize(10);
    EXPECT_EQ(splitter.GetBarSize(), 10);
    // A thicker bar moves the maximum at once, to 40 + 10, without a new SetRange.
    EXPECT_EQ(splitter.Maximum(), 50);
    splitter.SetRange(0, 100);
    EXPECT_EQ(splitter.Maximum(), 100);
}

// The vertical bar keeps its top within the range less its height; a range
// smaller than the bar puts it at the maximum less the height.
TEST(Splitter, VerticalBar_StaysInItsRange)
{
    const struct {
        int top, minimum, maximum, expected;
    } cases[] = {{100, 0, 300, 100}, {-20, 10, 300, 10}, {400, 0, 300, 295}, {50, 40, 42, 40}};
    for (const auto& c : cases) {
        CVSplitter splitter;
        // The cast assigns the rectangle part alone and leaves range and bar size as they are. The
        // bar is not yet clamped; SetRange does that, for example from 400 to 300 - 5 = 295.
        static_cast<wxRect&>(splitter) = wxRect(0, c.top, 300, 5);
        splitter.SetRange(c.minimum, c.maximum);
        EXPECT_EQ(splitter.y, c.expected) << c.top << " in " << c.minimum << ".." << c.maximum;
        EXPECT_EQ(splitter.height, 5);
    }
}

class SplitterDrag : public ::testing::Test {
protected:
    SplitterDrag()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "splitter", wxPoint(0, 0), wxSize(300, 300));
        owner = new wxPanel(frame);
        frame->Show();
        wxTheApp->Yield();
        static_cast<wxRect&>(splitter) = wxRect(0, 100, 300, 5);
        splitter.SetRange(0, 300);
    }
    ~SplitterDrag() override { frame->Destroy(); }

    void Queue(wxEventType type, int y)
    {
        auto* event = new wxMouseEvent(type);
        event->SetPosition(wxPoint(10, y));
        event->SetEventObject(owner);
        // QueueEvent takes ownership of the event, so it must come from new and is not deleted
        // here.
        owner->GetEventHandler()->QueueEvent(event);
    }
    void QueueEscape()
    {
        auto* key = new wxKeyEvent(wxEVT_CHAR_HOOK);
        key->m_keyCode = WXK_ESCAPE;
        key->SetEventObject(frame);
        frame->GetEventHandler()->QueueEvent(key);
    }

    wxFrame* frame;
    wxPanel* owner;
    CVSplitter splitter;
};

TEST_F(SplitterDrag, ReleasingTheButton_KeepsTheLastPosition)
{
    Queue(wxEVT_MOTION, 130);
    Queue(wxEVT_MOTION, 150);
    Queue(wxEVT_LEFT_UP, 150);
    // The press is at y 102 on a bar whose top is at 100, and this offset of 2 is kept: the
    // pointer at 150 puts the top at 148.
    EXPECT_TRUE(splitter.TrackDrag(owner, wxPoint(10, 102)));
    EXPECT_EQ(splitter.GetY(), 148);
    EXPECT_FALSE(owner->HasCapture());
}

TEST_F(SplitterDrag, EscapeOrRightButton_PutTheBarBack)
{
    Queue(wxEVT_MOTION, 160);
    QueueEscape();
    // The result is true although the bar is back at 100, since it did move on the way.
    EXPECT_TRUE(splitter.TrackDrag(owner, wxPoint(10, 102)));
    EXPECT_EQ(splitter.GetY(), 100);

    Queue(wxEVT_MOTION, 40);
    Queue(wxEVT_RIGHT_DOWN, 40);
    splitter.TrackDrag(owner, wxPoint(10, 102));
    EXPECT_EQ(splitter.GetY(), 100);
}

TEST_F(SplitterDrag, MovesAtTheSameHeight_CountAsNoMove)
{
    Queue(wxEVT_MOTION, 102);
    Queue(wxEVT_LEFT_UP, 102);
    // A pointer still at 102 gives the old top of 100, so the result is false.
    EXPECT_FALSE(splitter.TrackDrag(owner, wxPoint(10, 102)));
    EXPECT_EQ(splitter.GetY(), 100);
}

TEST_F(SplitterDrag, LosingTheCapture_EndsTheDragLikeARelease)
{
    Queue(wxEVT_MOTION, 120);
    // Stands in for the release: the last move counts, 120 - 2 = 118, and the bar does not go
    // back.
    auto* lost = new wxMouseCaptureLostEvent(owner->GetId());
    lost->SetEventObject(owner);
    owner->GetEventHandler()->QueueEvent(lost);
    EXPECT_TRUE(splitter.TrackDrag(owner, wxPoint(10, 102)));
    EXPECT_EQ(splitter.GetY(), 118);
}

} // namespace

} // namespace kvx
