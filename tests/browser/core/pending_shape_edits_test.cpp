/*
 * Joins a shape editing session to the tree's pending edits through PendingShapeEdits and checks
 * the full round trip. The session loads a shape, is told that it changed and queues it; the sink
 * turns that into a record, an entry with a preview path and the marks in the tree. A second edit
 * supersedes the first along with its files, and a reset brings back the item's original state.
 */
#include "browser/core/pending_shape_edits.h"
#include "edit_fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "modify/shapeedit/shape_edit_session.h"
#include "util/utf.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvx {

namespace {


// A tree over the kit's one-rectangle movie.
struct PendingShapeEditsTest : ::testing::Test {
    // The views are attached before the movie opens, so they see its first selection. The session
    // needs its sink and a folder for its files before it can queue anything.
    PendingShapeEditsTest()
    {
        tree.SetSelectionViews(&views);
        tree.OpenFile(test::WriteMovie(scratch, "rectangle.swf", test::kit::OneRectangle()), false);
        session.SetSink(&sink);
        session.SetTempFolder(scratch.path().string());
    }
    // Detaches the views while they still exist, then frees the global movie, which no member
    // owns.
    ~PendingShapeEditsTest() override
    {
        tree.SetSelectionViews(nullptr);
        DeleteSwfParser();
    }
    kvx::TreeItemId Category(TreeCategory category) const { return tree.GetCategoryItem(category); }
    CSWFTag* RecordOf(TreeItemId item) const { return std::get<CSWFTag*>(tree.GetItemData(item)); }
    // Loads the item's shape and queues it as changed.
    bool QueueChanged(TreeItemId item)
    {
        // The item is named before its shape is loaded. No drawing takes place: SetModified stands
        // in for a change made by the user.
        session.SetEditedItem(item, GetSwfParser(), RecordOf(item));
        if (!session.LoadCharacter(RecordOf(item))) return false;
        session.SetModified();
        return session.QueueShapeReplacement();
    }
    bool EndsInMark(TreeItemId item) const { return tree.GetItemText(item).ends_with(u" *"); }

    // The order matters: members are destroyed from the last to the first, so the session goes
    // before its sink, the sink before the tree, and the tree before the host and views that it
    // uses.
    test::ScratchDir scratch;
    test::RecordingHost host;
    test::RecordingViews views;
    kvx::CResourceTree tree{host};
    kvx::PendingShapeEdits sink{tree};
    ShapeEditSession session;
};

TEST_F(PendingShapeEditsTest, QueuedEdit_IsOneShapeRecordWithPreviewEntry_AndResetTakesItAllBack)
{
    const TreeItemId shape = tree.GetChildren(Category(TreeCategory::Shape)).at(0);
    const std::u16string text = tree.GetItemText(shape);
    const kvx::PendingEdits& pending = tree.pendingEdits;
    ASSERT_TRUE(QueueChanged(shape)) << session.LastError();
    ASSERT_NE(pending.Lookup(shape), nullptr);
    EXPECT_EQ(pending.Lookup(shape)->displayText, text);
    // Copied as strings, because the second edit replaces both the entry and the record that hold
    // them.
    const std::string firstMovie = pending.Lookup(shape)->tempMovie;
    const std::string firstShapeFile = pending.Records().front().path;
    ASSERT_TRUE(QueueChanged(shape));  // the second edit supersedes the first
    // The superseded edit's files are gone.
    for (const std::string& file : {firstMovie, firstMovie + ".fcp", firstShapeFile})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(file))) << file;

    ASSERT_EQ(pending.GetCount(), 1u);
    const CReplaceRecord& record = pending.Records().front();
    EXPECT_EQ(record.kind, ReplaceKindShape);
    EXPECT_EQ(record.target, RecordOf(shape));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(record.path)));
    const kvx::EditSWFAndValue* entry = pending.Lookup(shape);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(sink.QueuedPreviewPath(shape), entry->tempMovie);
    // A companion file with ".fcp" added to the preview's name lies beside it, and is removed with
    // it when the edit is superseded.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(entry->tempMovie + ".fcp")));
    for (TreeItemId item : {shape, Category(TreeCategory::Shape), tree.GetRootItem()}) EXPECT_TRUE(EndsInMark(item));

    // The window reloads a queued edit from its preview.
    EXPECT_TRUE(session.LoadFromFile(sink.QueuedPreviewPath(shape)));
    ASSERT_TRUE(session.Reset());
    EXPECT_EQ(pending.GetCount(), 0u);
    EXPECT_FALSE(pending.HasEntry(shape));
    EXPECT_TRUE(sink.QueuedPreviewPath(shape).empty());
    EXPECT_EQ(tree.GetItemText(shape), text);
    EXPECT_FALSE(EndsInMark(Category(TreeCategory::Shape)));
    // Resetting also refreshes the caption to the path of the shape, now without marks.
    EXPECT_EQ(views.caption, tree.CaptionPath(shape));
}

} // namespace

} // namespace kvx
