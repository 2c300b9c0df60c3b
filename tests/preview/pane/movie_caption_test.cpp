#include "controls/flat_button.h"
#include "preview/pane/movie_caption.h"
#include "support/child_process.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {


struct MovieCaptionTest : ::testing::Test {
    MovieCaptionTest()
    {
        root = tree.InsertItem(kNoItem, u"movie.swf", 0);
        sprites = tree.InsertItem(root, u"Sprite (1)", 1);
        sprite = tree.InsertItem(sprites, u"sprite 5", 6);
        tree.InsertItem(sprite, u"frame 1", 10);
        frame = new wxFrame(nullptr, wxID_ANY, "caption");
        caption = new CMovieCaption;
        EXPECT_TRUE(caption->Create(frame));
        caption->SetTree(&tree);
        frame->SetClientSize(500, 60);
        frame->Show();
        wxTheApp->Yield();
        caption->SetSize(0, 0, 500, kvx::CaptionLayout::kStripHeight);
        caption->SetCaption(u"movie.swf>Sprite (1)>sprite 5>frame 1");
        caption->Update();
        wxTheApp->Yield();
    }
    ~MovieCaptionTest() override { frame->Destroy(); }

    kvx::ResourceTreeModel tree;
    TreeItemId root, sprites, sprite;
    wxFrame* frame = nullptr;
    CMovieCaption* caption = nullptr;
};

TEST_F(MovieCaptionTest, ClickOnASegmentSelectsItsItem)
{
    const kvx::CaptionRect rect = caption->Layout().DrawnRect(1);
    wxUIActionSimulator mouse;
    mouse.MouseMove(caption->ClientToScreen(wxPoint(rect.left + 3, (rect.top + rect.bottom) / 2)));
    mouse.MouseClick();
    for (int i = 0; i < 20 && tree.GetSelection() != sprites; ++i) {
        wxMilliSleep(20);
        wxTheApp->Yield();
    }
    EXPECT_EQ(tree.GetSelection(), sprites);
}

TEST_F(MovieCaptionTest, NarrowStripHidesSegmentsBehindTheButton)
{
    EXPECT_FALSE(caption->OverflowButton()->IsShown());
    // The size reaches the strip through the toolkit, which may take more
    // than one pass of the event loop on a busy machine, and a layout of the
    // parent still pending may give the strip its old width back: the size is
    // set again on every pass until the strip has taken it.
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            if (caption->GetSize().GetWidth() != 40) caption->SetSize(0, 0, 40, kvx::CaptionLayout::kStripHeight);
            wxTheApp->Yield(true);
            return caption->OverflowButton()->IsShown();
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(caption->Layout().FirstVisible(), 3u);
    std::unique_ptr<wxMenu> menu = caption->CreateOverflowMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->FindItemByPosition(2)->GetItemLabelText(), "sprite 5");
    wxCommandEvent chosen(wxEVT_MENU, CMovieCaption::kFirstMenuId + 2);
    caption->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(tree.GetSelection(), sprite);
    caption->SetSize(0, 0, 500, kvx::CaptionLayout::kStripHeight);
    EXPECT_TRUE(test::WaitUntil([&] { return wxTheApp->Yield(true), !caption->OverflowButton()->IsShown(); },
                                std::chrono::seconds(10)));
}

} // namespace

} // namespace kvx
