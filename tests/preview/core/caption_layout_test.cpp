/*
 * Checks how a caption path such as "a>b>c" becomes clickable segments bound to tree items, with
 * the last part kept as a plain tail. SetCaption lays the segments out and looks them up,
 * UpdateOverflow hides them from the left when room runs short, and hit and hover calls work on
 * the resulting rectangles. Text is measured by FixedWidth, so positions can be worked out by
 * hand.
 */
#include "browser/core/tree_model.h"
#include "preview/core/caption_layout.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


// Every character 7 pixels wide, 13 high.
kvx::CaptionTextSize FixedWidth(std::u16string_view text) { return {int(text.size()) * 7, 13}; }

struct CaptionTest : ::testing::Test {
    CaptionTest()
    {
        // A parent has to be inserted before its children, since they need its id. The two sprites
        // share one name so that a lookup by text is ambiguous.
        root = tree.InsertItem(kNoItem, u"movie.swf", 0);
        const TreeItemId shapes = tree.InsertItem(root, u"Shape (2)", 1);
        sprites = tree.InsertItem(root, u"Sprite (2)", 1);
        sprite = tree.InsertItem(sprites, u"sprite 5", 6);
        twin = tree.InsertItem(sprites, u"sprite 5", 6);
        frame = tree.InsertItem(sprite, u"frame 1", 10);
        tree.InsertItem(shapes, u"shape 1", 3);
    }
    kvx::ResourceTreeModel tree;
    TreeItemId root, sprites, sprite, twin, frame;
    CaptionLayout caption;
};

TEST_F(CaptionTest, TextWithoutSeparator_NoSegmentsNoButton)
{
    // The width of 10 is far too small for the text, yet nothing overflows because only segments
    // can be hidden.
    caption.SetCaption(u"video.flv", FixedWidth, &tree, 10);
    EXPECT_TRUE(caption.Segments().empty());
    EXPECT_EQ(caption.Tail(), u"video.flv");
    EXPECT_FALSE(caption.IsOverflowing());
}

TEST_F(CaptionTest, SegmentsLaidOutAndBound_FirstTwinWins_UnmatchedInert)
{
    caption.SetCaption(u"movie.swf>Sprite (2)>sprite 5>frame 1", FixedWidth, &tree, 1000);
    const auto& segments = caption.Segments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(caption.Tail(), u"frame 1");
    // "movie.swf>" is 70 wide from x 5, centred: (22 - 13 - 2) / 2 = 3.
    EXPECT_EQ(segments[0].rect.left, 5);
    EXPECT_EQ(segments[0].rect.right, 75);
    EXPECT_EQ(segments[0].rect.top, 3);
    EXPECT_EQ(segments[0].rect.bottom, 18);
    // The second starts after the 70 pixels before it and 10 of separator.
    EXPECT_EQ(segments[1].rect.left, 5 + 70 + 10);
    EXPECT_EQ(segments[0].item, root);
    EXPECT_EQ(segments[1].item, sprites);
    EXPECT_EQ(segments[2].item, sprite);
    // x is just inside the segment and y 5 lies between top 3 and bottom 18. The corner (0, 0) is
    // outside and gives -1.
    EXPECT_EQ(caption.HitTest(segments[2].rect.left + 1, 5), 2);
    EXPECT_EQ(caption.HitTest(0, 0), -1);

    caption.SetCaption(u"movie.swf>Nothing>frame 1", FixedWidth, &tree, 1000);
    EXPECT_EQ(caption.Segments()[1].item, kNoItem);
    EXPECT_EQ(caption.HitTest(caption.Segments()[1].rect.left + 1, 5), 1);  // drawn, hit, but inert
    EXPECT_EQ(caption.ItemOf(1), kNoItem);
}

TEST_F(CaptionTest, NarrowingHidesFromTheLeft_WideningBringsBack)
{
    caption.SetCaption(u"movie.swf>Sprite (2)>sprite 5>frame 1", FixedWidth, &tree, 1000);
    const int full = caption.RequiredWidth();
    EXPECT_FALSE(caption.IsOverflowing());
    size_t hidden = 0;
    // Steps of 5 are narrower than a segment, so the loop passes through the stages between none
    // and all three hidden.
    for (int width = full; width >= 0; width -= 5) {
        caption.UpdateOverflow(width);
        EXPECT_GE(caption.FirstVisible(), hidden);  // one by one, never back while narrowing
        hidden = caption.FirstVisible();
        EXPECT_EQ(caption.IsOverflowing(), hidden > 0);
        // With all three hidden, the button and the tail remain and may be wider than the room
        // left, so the fit is checked only before that.
        if (hidden < 3) {
            EXPECT_LE(caption.RequiredWidth(), width);
        }
    }
    EXPECT_EQ(caption.FirstVisible(), 3u);  // all hidden: the "<<" menu lists all three
    EXPECT_EQ(caption.TailOffset(), CaptionLayout::kButtonWidth);
    caption.UpdateOverflow(full);
    EXPECT_EQ(caption.FirstVisible(), 0u);
    EXPECT_FALSE(caption.IsOverflowing());
}

TEST_F(CaptionTest, HoverFollowsThePointer)
{
    caption.SetCaption(u"movie.swf>Sprite (2)>frame 1", FixedWidth, &tree, 1000);
    // The result lists the segments whose state changed and need redrawing. (10, 5) lies in
    // segment 0; the same point again changes nothing and gives an empty list, and clearing
    // reports segment 0 once more.
    EXPECT_EQ(caption.SetHover(10, 5), std::vector<size_t>{0});
    EXPECT_TRUE(caption.Segments()[0].hover);
    EXPECT_TRUE(caption.SetHover(10, 5).empty());
    EXPECT_EQ(caption.ClearHover(), std::vector<size_t>{0});
}

} // namespace

} // namespace kvx
