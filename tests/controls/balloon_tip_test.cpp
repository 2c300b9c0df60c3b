/*
 * Tests the balloon tip at two levels. The layout is computed from plain sizes, a point and a
 * screen width, so its numbers can be checked without a window. The fixture then shows the shared
 * balloon over a real frame and checks what hides it, when its link opens a help page, and when
 * the colour button's tip may appear.
 */
#include "controls/balloon_tip.h"
#include "controls/color_button_tip.h"

#include "appcore/app_profile.h"
#include "appcore/program_options.h"
#include "appui/online_help.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

constexpr int kScreen = 1280;

// Calls LayoutBalloon with fixed measurements so that results can be worked out by hand: one line
// is 15 high, and wrapped text is 45 high whatever width the callback is given.
BalloonLayout LayoutAt(const wxPoint& point, int textWidth = 119, const wxSize& link = wxSize(70, 15))
{
    return LayoutBalloon(wxSize(textWidth, 15), [](int) { return 45; }, link, 15, point, kScreen);
}

TEST(BalloonLayout, ShortTextKeepsOneLine_LongTextWrapsAtTwoFifths)
{
    const BalloonLayout single = LayoutAt(wxPoint(400, 500), 119, wxSize());
    EXPECT_TRUE(single.singleLine);
    EXPECT_EQ(single.body.width, 136);
    EXPECT_EQ(single.body.height, 15 + 29 + 8);
    EXPECT_TRUE(single.link.IsEmpty());

    // Wrapped text gets two fifths of the screen, 2 * 1280 / 5 = 512, plus 16 for the body's
    // margins.
    const BalloonLayout wrapped = LayoutAt(wxPoint(400, 500), 120);
    EXPECT_FALSE(wrapped.singleLine);
    EXPECT_EQ(wrapped.body.width, 2 * kScreen / 5 + 16);
    // The link line below the text: its height plus 8.
    EXPECT_EQ(wrapped.body.height, 45 + 29 + 8 + 15 + 8);
    // GetBottom is the last row inside a wxRect, so 1 is added to get the edge; the link ends 4
    // above the body's edge.
    EXPECT_EQ(wrapped.link.GetBottom() + 1, wrapped.body.GetBottom() + 1 - 4);
    EXPECT_LE(wrapped.text.GetBottom(), wrapped.link.y);
}

TEST(BalloonLayout, PlacementFollowsTheScreenEdges_TipOnThePoint)
{
    // At y 20 there is no room above the point, so the balloon goes below it; at x 1250 of 1280 it
    // extends to the left instead.
    const struct {
        wxPoint point;
        bool above;
        bool extendsRight;
    } cases[] = {
        {{400, 500}, true, true},
        {{400, 20}, false, true},
        {{1250, 500}, true, false},
        {{1250, 20}, false, false},
    };
    for (const auto& c : cases) {
        const BalloonLayout layout = LayoutAt(c.point);
        EXPECT_EQ(layout.above, c.above) << c.point.x << "," << c.point.y;
        EXPECT_EQ(layout.extendsRight, c.extendsRight) << c.point.x << "," << c.point.y;
        // The stem is relative to the window, and stem[1] is its tip, so adding the window's
        // position must give the requested screen point exactly.
        EXPECT_EQ(layout.window.GetPosition() + layout.stem[1], c.point);
        // The stem leaves the body on the point's side.
        if (c.above) EXPECT_GT(layout.stem[1].y, layout.body.GetBottom());
        else EXPECT_LT(layout.stem[1].y, layout.body.y);
        EXPECT_TRUE(wxRect(layout.window.GetSize()).Contains(layout.body));
    }
}

// Replaces the URL opener for the length of one test, so links are recorded in opened and no
// browser starts.
class BalloonTipTest : public ::testing::Test {
protected:
    BalloonTipTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "balloon", wxPoint(0, 0), wxSize(400, 300));
        panel = new wxPanel(frame);
        frame->Show();
        test::WaitUntilDrawn(*frame);
        // The lambda captures this, so the previous opener has to be put back before the fixture
        // is gone; the destructor does that.
        previous = kvx::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~BalloonTipTest() override
    {
        // BalloonTip::Get hands out one shared balloon, so a tip left open would carry over into
        // the next test.
        BalloonTip::Get().HideBalloon();
        kvx::SetUrlOpener(previous);
        frame->Destroy();
    }

    wxFrame* frame;
    wxPanel* panel;
    kvx::UrlOpener previous;
    std::vector<std::string> opened;
};

TEST_F(BalloonTipTest, AKeyPressHidesIt)
{
    BalloonTip& balloon = BalloonTip::Get();
    ASSERT_TRUE(balloon.ShowAt(300, 400, "Short tip", "Title", ""));
    test::PumpEvents();
    EXPECT_TRUE(balloon.IsShown());
    // The key goes to the panel and not to the balloon, so the balloon has to notice input meant
    // for other windows.
    test::PressKey(*panel, 'a');
    EXPECT_FALSE(balloon.IsShown());
    EXPECT_TRUE(opened.empty());
}

TEST_F(BalloonTipTest, TheLinkOpensItsHelpPage_OtherClicksOnlyHide)
{
    BalloonTip& balloon = BalloonTip::Get();
    ASSERT_TRUE(balloon.ShowBalloon(300, 400, 276, 277, "preview.htm"));
    test::WaitUntilDrawn(balloon);
    EXPECT_TRUE(test::SaveScreenshot("balloon-tip.png"));
    const wxRect link = balloon.Layout().link;
    test::ClickAt(balloon, link.GetTopLeft() + wxPoint(link.width / 2, link.height / 2));
    EXPECT_FALSE(balloon.IsShown());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kvx::OnlineHelpAddress() + "preview.htm");
    EXPECT_NE(opened[0].find("/help/preview.htm"), std::string::npos);

    // Shown a second time and dismissed by a click elsewhere: the balloon hides, but opened must
    // keep its single entry.
    ASSERT_TRUE(balloon.ShowBalloon(300, 400, 276, 277, "preview.htm"));
    test::PumpEvents();
    test::ClickAt(*panel, wxPoint(20, 20));
    EXPECT_FALSE(balloon.IsShown());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(BalloonTipTest, ColourButtonTip_ShowsOnceAndOnlyWithContextTips)
{
    kvx::ProfileStore& profile = kvx::AppProfile();
    GetProgramOptions().showContextSensitiveTips = 0;
    // A stored 1 means the tip is still to be shown. While context tips are off the call is
    // refused and the 1 stays, so the tip is not used up; the first real showing sets it to 0, and
    // later calls return false.
    profile.SetInt("Tips", "Color Button", 1);
    EXPECT_FALSE(ShowColorButtonTip(200, 300));
    EXPECT_FALSE(BalloonTip::Get().IsShown());
    EXPECT_EQ(profile.GetInt("Tips", "Color Button", 1), 1);

    GetProgramOptions().showContextSensitiveTips = 1;
    EXPECT_TRUE(ShowColorButtonTip(200, 300));
    EXPECT_TRUE(BalloonTip::Get().IsShown());
    EXPECT_EQ(profile.GetInt("Tips", "Color Button", 1), 0);
    BalloonTip::Get().HideBalloon();
    EXPECT_FALSE(ShowColorButtonTip(200, 300));
}

} // namespace

} // namespace kvx
