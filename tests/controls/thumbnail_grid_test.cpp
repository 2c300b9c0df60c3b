/*
 * Checks the thumbnail grid's logic, which works without a window: layout, hit tests, selection,
 * rubber band, keys and scrolling. GridOf builds a grid of a given size, and the tests feed it
 * clicks, band steps and keys as plain calls. Results come back in two ways, as return values that
 * tell the owner what to do next and as state read from Selection(), FocusItem() and
 * ScrollOffset(). UpdateScrollBars has to follow a change of the items.
 */
#include "controls/thumbnail_grid.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

namespace kvx {

namespace {

// Font height 14: text band 18, cells 102 x 124, items 96 x 118 inside them.
ThumbnailGrid GridOf(int count, wxSize client = wxSize(420, 300))
{
    ThumbnailGrid grid;
    grid.SetFontHeight(14);
    grid.SetClientSize(client);
    // The closing 40 is the caption's width in pixels, which sets the width of the label.
    for (int i = 0; i < count; ++i) grid.AddItem({u"item", 0, 100 + i, 0, {}, 40});
    grid.UpdateScrollBars();
    return grid;
}

wxPoint PictureOf(const ThumbnailGrid& grid, int index)
{
    const wxRect item = grid.GetItemRect(index);
    // The picture is the upper 96 x 96 of an item, so 48 and 48 is its middle.
    return item.GetTopLeft() + wxPoint(48, 48);
}

wxPoint LabelOf(const ThumbnailGrid& grid, int index)
{
    const wxRect label = grid.GetLabelRect(grid.GetItemRect(index), index);
    return label.GetTopLeft() + wxPoint(label.width / 2, label.height / 2);
}

TEST(ThumbnailGrid, Geometry_NarrowClientsGapsAndTheLastRow)
{
    ThumbnailGrid grid = GridOf(6);
    EXPECT_EQ(grid.TextHeight(), 18);
    // Four cells of 102 need 408 of the client's 420 pixels; a fifth does not fit.
    EXPECT_EQ(grid.GetColumnCount(), 4);
    EXPECT_EQ(grid.GetRowCount(), 2);
    const wxRect item = grid.GetItemRect(5);
    // Item 5 is in column 1 of row 1. The margin is 4, a cell is 102 x 124, and the item begins 3
    // pixels inside its cell, which gives x 109 and y 131.
    EXPECT_EQ(item, wxRect(4 + 102 + 3, 4 + 124 + 3, 96, 118));
    EXPECT_EQ(grid.GetPictureRect(item).height, 96);
    const wxRect label = grid.GetLabelRect(item, 5);
    EXPECT_EQ(label.width, 58);  // 40 + 19, made even
    EXPECT_EQ(label.GetBottom() + 1, item.GetBottom() + 1 - 2);

    EXPECT_EQ(grid.HitTest(PictureOf(grid, 5)), 5);
    EXPECT_EQ(grid.HitTest(LabelOf(grid, 5)), 5);
    // Between picture and label, beside the label, in the margin, past the last item.
    EXPECT_EQ(grid.HitTest(item.GetTopLeft() + wxPoint(48, 97)), -1);
    EXPECT_EQ(grid.HitTest(wxPoint(item.x + 2, label.y + 5)), -1);
    EXPECT_EQ(grid.HitTest(wxPoint(2, 2)), -1);
    // One cell to the right of item 5 is a place in the grid, but no item 6 exists to fill it.
    EXPECT_EQ(grid.HitTest(PictureOf(grid, 5) + wxPoint(102, 0)), -1);

    // A band over everything below the items counts only the items there are.
    EXPECT_EQ(grid.GetCellRange(wxRect(0, 0, 420, 1000)), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // This small band lies inside cell 5, which starts at x 106 and y 128.
    EXPECT_EQ(grid.GetCellRange(wxRect(110, 130, 5, 5)), (std::vector<int>{5}));

    ThumbnailGrid narrow = GridOf(3, wxSize(50, 300));
    // A client narrower than one cell still gets a column, so the row count never divides by zero.
    EXPECT_EQ(narrow.GetColumnCount(), 1);
    EXPECT_EQ(narrow.GetRowCount(), 3);
}

TEST(ThumbnailGrid, Clicks_SelectFocusAndShiftRanges)
{
    ThumbnailGrid grid = GridOf(8);
    // Shift without a focus item is a plain click.
    grid.LeftDown(PictureOf(grid, 2), false, true);
    EXPECT_EQ(grid.Selection(), (std::vector<int>{2}));
    EXPECT_EQ(grid.FocusItem(), 2);
    grid.LeftDown(PictureOf(grid, 5), false, true);
    // Shift selects from the focus item to the clicked one and leaves the focus at 2, where the
    // next range would start again.
    EXPECT_EQ(grid.Selection(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(grid.FocusItem(), 2);
    grid.LeftDown(PictureOf(grid, 3), true, false);
    // Ctrl toggles just the clicked item, here taking 3 out of the range, and moves the focus to
    // it even though it is no longer selected.
    EXPECT_EQ(grid.Selection(), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(grid.FocusItem(), 3);
    // A plain click on a selected picture leaves it the only one.
    grid.LeftDown(PictureOf(grid, 4), false, false);
    EXPECT_EQ(grid.Selection(), (std::vector<int>{4}));
    // Empty space: nothing selected, no focus, a band may follow.
    const ThumbnailGrid::Press press = grid.LeftDown(wxPoint(2, 280), false, false);
    EXPECT_TRUE(press.startBand);
    EXPECT_TRUE(grid.Selection().empty());
    EXPECT_EQ(grid.FocusItem(), -1);
    EXPECT_EQ(grid.GetItemState(4), 0u);
}

TEST(ThumbnailGrid, LabelClickOnASelection_InvertsEveryMark)
{
    ThumbnailGrid grid = GridOf(4);
    // Anything but 0 counts as marked: inverting turns both 2 and -1 into 0, and an unmarked item
    // into 1.
    grid.Item(0).checked = 2;
    grid.Item(1).checked = -1;
    grid.LeftDown(PictureOf(grid, 0), false, false);
    // The label click acts on the whole selection, so items 0 to 2 are selected first.
    grid.LeftDown(PictureOf(grid, 2), false, true);
    const ThumbnailGrid::Press press = grid.LeftDown(LabelOf(grid, 1), false, false);
    EXPECT_EQ(press.toggledMarks, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(grid.Item(0).checked, 0);
    EXPECT_EQ(grid.Item(1).checked, 0);
    EXPECT_EQ(grid.Item(2).checked, 1);
    EXPECT_EQ(grid.Selection(), (std::vector<int>{0, 1, 2}));
    // Bit 1 stands for selected and bit 4 for marked; the focus is not on this item.
    EXPECT_EQ(grid.GetItemState(2), 1u | 4u);

    // The label of an item not selected only selects it.
    EXPECT_TRUE(grid.LeftDown(LabelOf(grid, 3), false, false).toggledMarks.empty());
    EXPECT_EQ(grid.Item(3).checked, 0);
    EXPECT_EQ(grid.Selection(), (std::vector<int>{3}));
}

TEST(ThumbnailGrid, RubberBand_OneThirdRuleSnapshotAndCancel)
{
    ThumbnailGrid grid = GridOf(8);
    const wxRect first = grid.GetItemRect(0);
    // From the left margin across a third of item 0's width: not enough.
    grid.LeftDown(wxPoint(2, 2), false, false);
    grid.BandStarted();
    // An item is 96 wide, and a third of it is 32 pixels. Reaching 33 pixels in does not select
    // it, reaching 35 does.
    grid.BandMoved(wxPoint(first.x + 33, first.y + 100), false);
    EXPECT_TRUE(grid.Selection().empty());
    grid.BandMoved(wxPoint(first.x + 35, first.y + 100), false);
    EXPECT_EQ(grid.Selection(), (std::vector<int>{0}));
    grid.BandMoved(wxPoint(grid.GetItemRect(1).x + 50, first.y + 100), false);
    EXPECT_EQ(grid.Selection(), (std::vector<int>{0, 1}));
    grid.BandFinished();
    EXPECT_FALSE(grid.InBand());

    // Ctrl: the band toggles the items against the selection it began with.
    grid.LeftDown(wxPoint(2, 2), true, false);
    grid.BandStarted();
    grid.BandMoved(wxPoint(grid.GetItemRect(2).x + 50, first.y + 100), true);
    // The band covers items 0, 1 and 2. Items 0 and 1 were selected when it began and are switched
    // off, item 2 is switched on.
    EXPECT_EQ(grid.Selection(), (std::vector<int>{2}));
    // Shift or Ctrl changed: the starting selection is forgotten.
    grid.BandKeysChanged(wxPoint(grid.GetItemRect(2).x + 50, first.y + 100), true);
    // Same band, but with nothing to toggle against all three covered items become selected.
    EXPECT_EQ(grid.Selection(), (std::vector<int>{0, 1, 2}));
    grid.BandCancelled();
    // Cancelling clears everything; the selection 0 and 1 from before the band does not return.
    EXPECT_TRUE(grid.Selection().empty());
    EXPECT_EQ(grid.FocusItem(), -1);
}

TEST(ThumbnailGrid, Keys_MoveTheFocusWithinTheList)
{
    ThumbnailGrid empty = GridOf(0);
    for (int key : {WXK_LEFT, WXK_RIGHT}) {
        empty.KeyDown(key, false);
        EXPECT_EQ(empty.FocusItem(), -1);
    }
    // With no item to move to, the key scrolls by one row, which is the cell height of 124.
    EXPECT_EQ(empty.KeyDown(WXK_DOWN, false).scrollBy, 124);
    EXPECT_FALSE(empty.KeyDown(WXK_DELETE, false).notifyDelete);

    ThumbnailGrid grid = GridOf(6);
    grid.KeyDown(WXK_LEFT, false);
    // Without a focus item, Left goes to the last item.
    EXPECT_EQ(grid.FocusItem(), 5);
    // 5 + 4 columns would be item 9 of 6. Up from 5 then gives 5 - 4 = 1.
    grid.KeyDown(WXK_DOWN, false);  // past the last item: stays
    EXPECT_EQ(grid.FocusItem(), 5);
    grid.KeyDown(WXK_UP, false);
    EXPECT_EQ(grid.FocusItem(), 1);
    grid.KeyDown(WXK_RIGHT, true);
    EXPECT_EQ(grid.FocusItem(), 2);
    // The second argument extends the selection: item 1, selected by the Up key, stays in it.
    EXPECT_EQ(grid.Selection(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(grid.KeyDown(WXK_DELETE, false).notifyDelete);
    grid.KeyDown(WXK_END, false);
    EXPECT_EQ(grid.FocusItem(), 5);
    EXPECT_EQ(grid.Selection(), (std::vector<int>{5}));
    grid.KeyDown(WXK_HOME, false);
    EXPECT_EQ(grid.FocusItem(), 0);
    for (int key : {WXK_HOME, WXK_END}) {
        empty.KeyDown(key, false);
        EXPECT_EQ(empty.FocusItem(), -1);
    }
}

TEST(ThumbnailGrid, ScrollBars_ANewCountResetsFocusAndOffset)
{
    ThumbnailGrid grid = GridOf(40);
    grid.LeftDown(PictureOf(grid, 1), false, false);
    // ScrollBy returns the distance really moved, which is less than asked for near the end of the
    // content.
    EXPECT_EQ(grid.ScrollBy(500), 500);
    grid.ClearSelection();
    // With the item count unchanged the offset and focus survive, and the focus item is selected
    // again after ClearSelection.
    grid.UpdateScrollBars();
    EXPECT_EQ(grid.ScrollOffset(), 500);
    EXPECT_EQ(grid.FocusItem(), 1);
    EXPECT_EQ(grid.Selection(), (std::vector<int>{1}));
    // The offset never passes the content's end.
    const int most = grid.ContentHeight() - grid.InnerRect().height + 1;
    // 500 pixels are already scrolled, so only the rest up to the largest offset is left to move.
    EXPECT_EQ(grid.ScrollBy(100000), most - 500);

    ThumbnailItem more;
    more.caption = u"one more";
    grid.AddItem(more);
    grid.UpdateScrollBars();
    EXPECT_EQ(grid.FocusItem(), -1);
    // The count went from 40 to 41, so the view starts over at the top without a focus.
    EXPECT_EQ(grid.ScrollOffset(), 0);
    // Asking does not scroll. At offset 0 the answer is how far the bottom of item 39 lies below
    // the visible area.
    EXPECT_EQ(grid.EnsureVisibleDelta(39), grid.GetItemRect(39).GetBottom() - grid.InnerRect().GetBottom());
}

} // namespace

} // namespace kvx
