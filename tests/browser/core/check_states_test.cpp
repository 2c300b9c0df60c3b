/*
 * Tests the check boxes of the tree model on a small fixed tree: setting an item passes its state
 * down to the descendants and then recomputes the ancestors from their children. A derived model
 * records the change hook and can refuse one state, which separates notified changes from silent
 * ones. The remaining tests cover items without a box, and selection and ids after a deletion.
 */
#include "browser/core/tree_model.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


// Counts the hooks; can veto one state.
struct HookedTree : ResourceTreeModel {
    // Refuses only the state stored in vetoed, for whichever item asks.
    bool CanChangeCheck(TreeItemId, int state) override { return state != vetoed; }
    void OnCheckChanged(TreeItemId item, int state) override { changes.emplace_back(item, state); }
    int vetoed = -2;
    std::vector<std::pair<TreeItemId, int>> changes;
};

// root > parent > three children, each with one grandchild.
struct CheckTreeTest : ::testing::Test {
    // The item data is left at its default throughout, which the lookup at the end of the last
    // test depends on.
    CheckTreeTest()
    {
        root = tree.InsertItem(kvx::kNoItem, u"root", 0);
        parent = tree.InsertItem(root, u"parent", 1);
        for (int i = 0; i < 3; ++i) {
            children.push_back(tree.InsertItem(parent, u"child", 3));
            grandchildren.push_back(tree.InsertItem(children.back(), u"frame", 10));
        }
    }
    HookedTree tree;
    TreeItemId root, parent;
    std::vector<TreeItemId> children, grandchildren;
};

TEST_F(CheckTreeTest, CheckingAParent_ChecksEveryDescendant_AndRecomputesItsParent)
{
    EXPECT_EQ(tree.GetCheckState(parent), kUnchecked);
    ASSERT_TRUE(tree.SetCheckState(parent, kChecked));
    for (TreeItemId item : children) EXPECT_EQ(tree.GetCheckState(item), kChecked);
    for (TreeItemId item : grandchildren) EXPECT_EQ(tree.GetCheckState(item), kChecked);
    EXPECT_EQ(tree.GetCheckState(root), kChecked);
    // The hook hears of the item that was set, not of the ones that followed.
    EXPECT_EQ(tree.changes, (std::vector<std::pair<TreeItemId, int>>{{parent, kChecked}}));
}

TEST_F(CheckTreeTest, ParentFollowsItsChildren)
{
    tree.SetCheckState(parent, kChecked);
    tree.SetCheckState(children[0], kUnchecked);
    EXPECT_EQ(tree.GetCheckState(parent), kPartlyChecked);
    EXPECT_EQ(tree.GetCheckState(root), kPartlyChecked);
    tree.SetCheckState(children[1], kUnchecked);
    tree.SetCheckState(children[2], kUnchecked);
    EXPECT_EQ(tree.GetCheckState(parent), kUnchecked);
    EXPECT_EQ(tree.GetCheckState(root), kUnchecked);

    // One partly checked child makes the parent partly checked.
    tree.SetCheckState(children[0], kChecked);
    tree.SetCheckState(children[1], kChecked);
    tree.SetCheckState(children[2], kChecked);
    EXPECT_EQ(tree.GetCheckState(parent), kChecked);
    // The silent setter still updates ancestors: the grandchild is an only child, so its parent
    // becomes unchecked too.
    tree.SetCheckStateNoNotify(grandchildren[0], kUnchecked);
    EXPECT_EQ(tree.GetCheckState(children[0]), kUnchecked);
    // With propagation off, the partly checked state can be set on one child without touching the
    // others. Setting children[1] afterwards, with propagation on again, makes the parent
    // recompute from partly, checked, checked.
    tree.SetPropagate(false);
    tree.SetCheckState(children[0], kPartlyChecked);
    tree.SetPropagate(true);
    tree.SetCheckState(children[1], kChecked);
    EXPECT_EQ(tree.GetCheckState(parent), kPartlyChecked);
}

TEST_F(CheckTreeTest, TogglingAPartlyCheckedItem_ChecksItAndItsDescendants)
{
    tree.SetCheckState(children[0], kChecked);
    ASSERT_EQ(tree.GetCheckState(parent), kPartlyChecked);
    // A partly checked item toggles to checked, not to unchecked; only the second toggle clears
    // it.
    ASSERT_TRUE(tree.ToggleCheck(parent));
    for (TreeItemId item : grandchildren) EXPECT_EQ(tree.GetCheckState(item), kChecked);
    ASSERT_TRUE(tree.ToggleCheck(parent));
    EXPECT_EQ(tree.GetCheckState(children[2]), kUnchecked);
}

TEST_F(CheckTreeTest, VetoedAndSilentChanges)
{
    // A refused change must leave descendants untouched and must not reach the hook.
    tree.vetoed = kChecked;
    EXPECT_FALSE(tree.SetCheckState(parent, kChecked));
    EXPECT_EQ(tree.GetCheckState(children[0]), kUnchecked);
    EXPECT_TRUE(tree.changes.empty());

    // The veto is still set here, so success shows that the silent setter bypasses it along with
    // the notification.
    EXPECT_TRUE(tree.SetCheckStateNoNotify(parent, kChecked));
    EXPECT_EQ(tree.GetCheckState(grandchildren[2]), kChecked);
    EXPECT_TRUE(tree.changes.empty());
    // 3 is not an accepted check state, and the silent setter rejects it too.
    EXPECT_FALSE(tree.SetCheckStateNoNotify(parent, 3));
}

TEST_F(CheckTreeTest, ItemsInsertedWithTheCheckModeOff_HaveNoBox)
{
    // The mode is applied when an item is inserted: switching it back on gives a box to later
    // items, not to this one.
    tree.SetCheckMode(false);
    const TreeItemId bare = tree.InsertItem(root, u"video", 13);
    EXPECT_EQ(tree.GetCheckState(bare), kNoCheckBox);
    tree.SetCheckMode(true);
    EXPECT_EQ(tree.GetCheckState(tree.InsertItem(root, u"shape", 3)), kUnchecked);
    // A child without a box makes its parent partly checked.
    tree.SetCheckState(parent, kChecked);
    EXPECT_EQ(tree.GetCheckState(root), kPartlyChecked);
}

TEST_F(CheckTreeTest, DeletedItems_AreGoneWithTheirSelection_AndIdsAreNotReused)
{
    tree.SelectItem(grandchildren[1]);
    tree.DeleteItem(children[1]);
    EXPECT_FALSE(tree.Exists(grandchildren[1]));
    EXPECT_EQ(tree.GetSelection(), kvx::kNoItem);
    EXPECT_EQ(tree.GetChildren(parent).size(), 2u);
    const TreeItemId again = tree.InsertItem(parent, u"child", 3);
    // The last grandchild has the highest id of the fixture, so a larger one proves the new item
    // did not take over a deleted id.
    EXPECT_GT(again, grandchildren.back());
    // Default data matches more than one item; the search returns the first, the root.
    EXPECT_EQ(tree.FindItemByData(kvx::TreeItemData{}), root);
}

} // namespace

} // namespace kvx
