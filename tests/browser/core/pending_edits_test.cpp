/*
 * Exercises the bookkeeping of edits that wait to be saved and the step that produces them. Queue
 * adds a replacement record, an entry for the item and one for the root, and marks the item and
 * its ancestors with " *"; Reset and ResetAll take these back. ApplyCharacterEdit tries a
 * replacement on one character and returns a preview movie with the record to queue. The first
 * fixture queues made-up records directly, the second runs the real edit step.
 */
#include "browser/core/character_edit.h"
#include "browser/core/pending_edits.h"
#include "edit_fixtures.h"
#include "modify/engine/apply_replacements.h"
#include "swf/parse/swf_tag.h"
#include "util/file_io.h"
#include "util/utf.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


struct PendingEditsTest : ::testing::Test, test::EditedTree {
    // Queues an edit of the item as the edit pages do, with a made-up preview path.
    void QueueEdit(TreeItemId item, const std::string& preview)
    {
        CReplaceRecord record;
        record.target = RecordOf(item);
        record.kind = ReplaceKindImage;
        tree.pendingEdits.Queue(tree, item, record, EditSWFAndValue{preview, u"file.png", {}});
    }
    std::u16string Text(TreeItemId item) const { return tree.GetItemText(item); }
    bool Marked(TreeItemId item) const { return kvx::IsMarked(tree, item); }
};

TEST_F(PendingEditsTest, TwoCharacters_OneRootEntryTwoItemEntries_AndEachAncestorMarkedOnce)
{
    const TreeItemId image = ItemOf(TreeCategory::Image, 0);
    const TreeItemId shape = ItemOf(TreeCategory::Shape, 0);
    // An item that already ends in "*" gets no second mark.
    tree.SetItemText(shape, Text(shape) + u"*");
    const std::u16string shapeText = Text(shape);
    QueueEdit(image, "a.swf");
    QueueEdit(shape, "b.swf");
    QueueEdit(ItemOf(TreeCategory::Image, 1), "c.swf");

    const kvx::PendingEdits& pending = tree.pendingEdits;
    // Three records but four entries, since the root has one of its own beside the three items.
    EXPECT_EQ(pending.GetCount(), 3u);
    EXPECT_EQ(pending.Map().size(), 4u);
    ASSERT_NE(pending.Lookup(tree.GetRootItem()), nullptr);
    // The root's path stays empty until a rebuilt movie has been prepared; queuing alone makes
    // none.
    EXPECT_TRUE(pending.Lookup(tree.GetRootItem())->tempMovie.empty());
    EXPECT_TRUE(pending.HasPendingReplacements(tree));
    EXPECT_EQ(Text(shape), shapeText);
    for (TreeItemId item : {image, Category(TreeCategory::Image), tree.GetRootItem()}) {
        const std::u16string text = Text(item);
        // Guards the index size() - 3 used below, which would wrap around on a shorter text.
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.substr(text.size() - 2), u" *");
        // Two images were edited under the same category, so the category and the root were
        // reached more than once and must still carry a single mark.
        EXPECT_NE(text[text.size() - 3], u'*');
    }
}

TEST_F(PendingEditsTest, SameCharacterTwice_KeepsTheNewerRecordLast_AndTheNewerMovie)
{
    const TreeItemId first = ItemOf(TreeCategory::Image, 0);
    QueueEdit(first, "old.swf");
    QueueEdit(ItemOf(TreeCategory::Shape, 0), "shape.swf");
    QueueEdit(first, "new.swf");
    const auto& records = tree.pendingEdits.Records();
    // The first image's old record is removed and its new one appended, which leaves the shape
    // first and the image last.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.back().target, RecordOf(first));
    EXPECT_EQ(tree.pendingEdits.Lookup(first)->tempMovie, "new.swf");
}

TEST_F(PendingEditsTest, ResetOfOneOfTwoImages_KeepsTheCategoryAndRootMarks_UntilTheLastGoes)
{
    const TreeItemId a = ItemOf(TreeCategory::Image, 0);
    const TreeItemId b = ItemOf(TreeCategory::Image, 1);
    QueueEdit(a, "a.swf");
    QueueEdit(b, "b.swf");
    // The category and the root keep their marks as long as another edited item lies below them;
    // here the second image does.
    tree.pendingEdits.Reset(tree, a, RecordOf(a));
    EXPECT_FALSE(Marked(a));
    EXPECT_TRUE(Marked(b));
    EXPECT_TRUE(Marked(Category(TreeCategory::Image)));
    EXPECT_TRUE(Marked(tree.GetRootItem()));
    EXPECT_EQ(tree.pendingEdits.GetCount(), 1u);

    tree.pendingEdits.Reset(tree, b, RecordOf(b));
    for (TreeItemId item : {b, Category(TreeCategory::Image), tree.GetRootItem()}) EXPECT_FALSE(Marked(item));
    // The root's entry goes with the last edit, not just the item's.
    EXPECT_TRUE(tree.pendingEdits.Map().empty());
    EXPECT_FALSE(tree.pendingEdits.HasPendingReplacements(tree));
}

TEST_F(PendingEditsTest, ResetAll_DropsEveryMarkAndEntry_AndAnotherMovieFindsNone)
{
    const TreeItemId image = ItemOf(TreeCategory::Image, 0);
    QueueEdit(image, "a.swf");
    QueueEdit(ItemOf(TreeCategory::Text, 0), "t.swf");
    tree.pendingEdits.ResetAll(tree);
    EXPECT_FALSE(Marked(image));
    EXPECT_FALSE(Marked(tree.GetRootItem()));
    EXPECT_EQ(tree.pendingEdits.GetCount(), 0u);

    // Opening a movie drops the entries too, so none names a new item.
    QueueEdit(image, "a.swf");
    // Item ids belong to the tree that was filled when they were handed out, so an entry kept
    // across an open could match an unrelated item of the new movie.
    tree.OpenFile(test::WriteMovie(scratch, "other.swf", test::ResourceMovie()), false);
    EXPECT_TRUE(tree.pendingEdits.Map().empty());
    EXPECT_EQ(tree.pendingEdits.GetCount(), 0u);
}

TEST(RemoveReplaceRecordsOfCharacter, RecordsWithoutATarget_AreNeverMatched)
{
    // Both list entries and the fresh record have no target. Comparing the targets alone would
    // find them equal and empty the list.
    std::list<CReplaceRecord> list(2);
    CReplaceRecord fresh;
    kvx::RemoveReplaceRecordsOfCharacter(list, fresh);
    EXPECT_EQ(list.size(), 2u);
}

struct CharacterEditTest : ::testing::Test, test::EditedTree {
    // Runs the edit step without queuing its result. The target is left unset, because
    // ApplyCharacterEdit fills it in from the record passed to it.
    kvx::CharacterEdit Edit(TreeItemId item, int32_t kind, const std::string& path)
    {
        CReplaceRecord record;
        record.kind = kind;
        record.path = path;
        return kvx::ApplyCharacterEdit(*GetSwfParser(), *RecordOf(item), record);
    }
};

TEST_F(CharacterEditTest, UsableFiles_GiveAPreviewOfTheCharacter_AimedAtTheOpenedMovie)
{
    struct Case {
        TreeCategory category;
        int32_t kind;
        std::string file;
    };
    const Case cases[] = {
        {TreeCategory::Image, ReplaceKindImage, Png()},
        // An SVG drawing is imported into a shape file first.
        {TreeCategory::Shape, ReplaceKindShape, WriteFile("new.svg", test::kSquareSvg)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TreeItemId item = ItemOf(c.category, 0);
        const kvx::CharacterEdit edit = Edit(item, c.kind, c.file);
        ASSERT_EQ(edit.status, kvx::CharacterEdit::Status::Applied) << edit.error;
        // The target must be the record of the movie that is open, not its counterpart in the
        // preview file, or queuing and saving would not find the character.
        EXPECT_EQ(edit.record.target, RecordOf(item));
        EXPECT_NE(edit.previewPath.find("/~tag_"), std::string::npos);
        CMySWFParse preview;
        ASSERT_TRUE(preview.ParseFile(edit.previewPath, false));
        // The preview is parsed on its own and has to contain a character of the same category as
        // the one edited.
        EXPECT_NE(kvx::CResourceTree::FindCharacterOfKind(preview, RecordOf(item)->GetCategory()), nullptr);
        if (c.kind == ReplaceKindShape) {
            // The record then names the imported shape file in place of the SVG that was passed
            // in.
            EXPECT_TRUE(edit.record.path.ends_with(".zls"));
        }
    }
}

TEST_F(CharacterEditTest, EditedItem_PlaysItsPreview_ShowsItsEditPage_AndListsTheNewRecord)
{
    const TreeItemId item = ItemOf(TreeCategory::Image, 0);
    const kvx::CharacterEdit edit = Edit(item, ReplaceKindImage, Png());
    ASSERT_EQ(edit.status, kvx::CharacterEdit::Status::Applied);
    tree.pendingEdits.Queue(tree, item, edit.record, {edit.previewPath, u"new.png", {}});
    // Forgets what was played before, so the count of one covers this selection alone.
    views.played.clear();
    tree.SelectItem(item);
    ASSERT_EQ(views.played.size(), 1u);
    EXPECT_EQ(views.played[0].path, edit.previewPath);
    ASSERT_FALSE(views.editPageTexts.empty());
    EXPECT_EQ(views.editPageTexts.back(), u"new.png");
    EXPECT_EQ(views.general.Kind(), kvx::InfoListKind::ObjectProperties);

    tree.SelectItem(ItemOf(TreeCategory::Image, 1));
    // An item without an edit hides the page again, so the text of the edited image does not
    // linger.
    EXPECT_EQ(views.editPageTexts.back(), u"(hidden)");
}

TEST_F(CharacterEditTest, UnusableFile_FailsWithTheImageCode)
{
    // The name ends in .png but the contents are no image, so it is the contents that decide.
    const kvx::CharacterEdit edit =
        Edit(ItemOf(TreeCategory::Image, 0), ReplaceKindImage, WriteFile("bad.png", "not a picture"));
    EXPECT_EQ(edit.status, kvx::CharacterEdit::Status::Failed);
    EXPECT_EQ(edit.code, ApplyImageUnusable);
    // A failed edit leaves no preview file behind.
    EXPECT_FALSE(PathExistsAnsi(edit.previewPath));
}

} // namespace

} // namespace kvx
