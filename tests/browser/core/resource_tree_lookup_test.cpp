/*
 * Covers the queries and notifications of a filled CResourceTree: finding items by class, category
 * or record, collecting the records below an item, reporting check changes and reselecting
 * scripts. The fixture opens a small movie of one shape, one exported sprite and one main frame,
 * and every test works on that tree. Records come from the global parser, so they are valid until
 * it is deleted.
 */
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "swf/parse/swf_parse.h"
#include "tree_fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::SwfFixtureBuilder;

struct LookupTest : ::testing::Test {
    LookupTest()
    {
        // Sprite 5 exported as "ui.Ball" names itself "sprite 5 (ui.Ball)".
        SwfFixtureBuilder movie;
        movie.Tag(2, Bytes().U16(1).Raw(test::RectBytes(0, 20, 0, 20)).U8(0).U8(0).U8(0).U8(0))
            .Tag(39, test::SpriteBody(5, 2, SwfFixtureBuilder().ShowFrame().ShowFrame().End().Records()))
            .Tag(56, Bytes().U16(1).U16(5).Str("ui.Ball"))
            .ShowFrame()
            .End();
        // EXPECT is used since a fatal assertion returns from its function, which a constructor
        // does not allow.
        EXPECT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "movie.swf", movie.Fws()), false));
    }
    ~LookupTest() override { DeleteSwfParser(); }
    test::ScratchDir scratch;
    test::RecordingHost host;
    CResourceTree tree{host};
};

TEST_F(LookupTest, SpriteByClass_CharacterOfKind_AndCategoryItems)
{
    const TreeItemId sprite = tree.FindSpriteItemByClass(u"ui.Ball");
    ASSERT_NE(sprite, kNoItem);
    EXPECT_EQ(tree.GetItemText(sprite), u"sprite 5 (ui.Ball)");
    // The whole class name has to match; a leading part such as the package does not.
    EXPECT_EQ(tree.FindSpriteItemByClass(u"ui"), kNoItem);
    // The outer pair counts, and parentheses nested inside it are kept.
    EXPECT_EQ(kvx::ParenthesisedPart(u"sprite 5 (a (b))"), u"a (b)");
    EXPECT_EQ(kvx::ParenthesisedPart(u"sprite 5"), u"");

    CSWFTag* shape = CResourceTree::FindCharacterOfKind(*GetSwfParser(), ResourceCategory::Shape);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->tagCode, 2);
    // The movie has no sound, which gives a null pointer and no substitute of another kind.
    EXPECT_EQ(CResourceTree::FindCharacterOfKind(*GetSwfParser(), ResourceCategory::Sound), nullptr);
    EXPECT_EQ(tree.FindItemByData(shape), tree.GetChildren(tree.GetCategoryItem(TreeCategory::Shape)).front());
    // A number without a category item gives kNoItem, as does the action category of a movie that
    // has no scripts.
    EXPECT_EQ(tree.GetCategoryItem(12), kNoItem);
    EXPECT_EQ(tree.FindActionCategory(), kNoItem);
}

TEST_F(LookupTest, CollectRecords_ByRootCategoryAndItem)
{
    std::vector<CSWFTag*> all;
    tree.CollectRecords(tree.GetRootItem(), all);
    ASSERT_EQ(all.size(), 3u);  // shape, sprite, export; frames are no records
    EXPECT_EQ(all[0]->tagCode, 2);
    EXPECT_EQ(all[1]->tagCode, 39);
    EXPECT_EQ(all[2]->tagCode, 56);

    std::vector<CSWFTag*> frames;
    // Frame items carry no record, so collecting from their category leaves the vector empty.
    tree.CollectRecords(tree.GetCategoryItem(TreeCategory::Frame), frames);
    EXPECT_TRUE(frames.empty());
    // A sprite item stands for its sprite, not for its frames.
    std::vector<CSWFTag*> sprite;
    tree.CollectRecords(tree.FindSpriteItemByClass(u"ui.Ball"), sprite);
    ASSERT_EQ(sprite.size(), 1u);
    EXPECT_EQ(sprite[0]->tagCode, 39);
}

TEST_F(LookupTest, CheckChanges_TellThePreviewWhatToMark)
{
    const TreeItemId shapes = tree.GetCategoryItem(TreeCategory::Shape);
    const TreeItemId shape = tree.GetChildren(shapes).front();
    tree.SetCheckState(shape, kvx::kChecked);
    tree.SetCheckState(shapes, kvx::kUnchecked);
    tree.SetCheckState(tree.GetRootItem(), kvx::kChecked);
    // One mark per call, for the item that was set. The root is reported as kNoItem, which stands
    // for the whole movie.
    const std::vector<std::pair<TreeItemId, bool>> expected = {{shape, true}, {shapes, false}, {kNoItem, true}};
    EXPECT_EQ(host.marks, expected);
}

TEST_F(LookupTest, RefreshActionSelection_ReselectsOnlyScripts)
{
    tree.SelectItem(tree.GetRootItem());
    // The root is no script, so the refresh must leave the selection alone.
    tree.RefreshActionSelection();
    EXPECT_EQ(tree.GetSelection(), tree.GetRootItem());
    EXPECT_FALSE(tree.IsInActionBranch(tree.GetRootItem()));
}

} // namespace

} // namespace kvx
