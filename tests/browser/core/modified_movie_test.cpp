/*
 * Follows queued edits from the tree into a rebuilt movie file, and from there into the preview,
 * the information pages and the user's own file. An edit is applied and queued first;
 * PrepareRebuiltMovie then runs the whole set and leaves the resulting path in the root's entry,
 * where RootMovie reads it. The tests share the movie and recorders of EditedTree, so each builds
 * its pending set before asking for a rebuild.
 */
#include "browser/core/character_edit.h"
#include "browser/core/modified_movie.h"
#include "edit_fixtures.h"
#include "modify/engine/apply_replacements.h"
#include "swf/parse/swf_tag.h"
#include "util/file_io.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kvx {

namespace {


std::vector<uint8_t> BytesOfFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes, 1 << 26);
    return bytes;
}

struct ModifiedMovieTest : ::testing::Test, test::EditedTree {
    // Replaces the first image by the PNG through the edit step, then queues it.
    void ReplaceImage()
    {
        const TreeItemId item = ItemOf(TreeCategory::Image, 0);
        CReplaceRecord record;
        record.kind = ReplaceKindImage;
        record.path = Png();
        kvx::CharacterEdit edit = kvx::ApplyCharacterEdit(*GetSwfParser(), *RecordOf(item), record);
        // A failure here returns from the helper before anything is queued. The record queued
        // below is the one the edit step handed back, not the one filled in above.
        ASSERT_EQ(edit.status, kvx::CharacterEdit::Status::Applied) << edit.error;
        tree.pendingEdits.Queue(tree, item, edit.record, {edit.previewPath, u"new.png", {}});
    }
    // Needs at least one queued edit: the root has no entry otherwise, and the result of the
    // lookup is dereferenced.
    std::string RootMovie() const { return tree.pendingEdits.Lookup(tree.GetRootItem())->tempMovie; }
};

TEST_F(ModifiedMovieTest, RebuiltMovie_IsMadeOncePerSet_WhilePreviewsOfTheRootMakeNewOnes)
{
    ReplaceImage();
    const kvx::RebuiltMovie first = kvx::PrepareRebuiltMovie(tree);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_NE(first.path.find("/~replace_"), std::string::npos);
    EXPECT_EQ(RootMovie(), first.path);
    // Asking again with an unchanged set gives the file already made, as the same path shows.
    EXPECT_EQ(kvx::PrepareRebuiltMovie(tree).path, first.path);

    // Cleared first, so that a true value afterwards can come only from reselecting the root.
    views.thumbnails.refill = false;
    tree.ReselectRoot();
    EXPECT_TRUE(views.thumbnails.refill) << "the thumbnails show the edits";
    const std::string previewed = RootMovie();
    tree.ReselectRoot();
    EXPECT_NE(RootMovie(), previewed);
    EXPECT_NE(previewed, first.path);
    ASSERT_FALSE(views.played.empty());
    EXPECT_EQ(views.played.back().path, RootMovie());

    // The rebuilt movie holds the new image and every other record.
    CMySWFParse rebuilt;
    ASSERT_TRUE(rebuilt.ParseFile(first.path, false));
    // Replacing an image swaps a record in place, so the number of top-level records must not
    // change.
    EXPECT_EQ(rebuilt.GetRoot()->Children().size(), GetSwfParser()->GetRoot()->Children().size());
}

TEST_F(ModifiedMovieTest, FailedReplacementRun_ReportsItsCode_AndKeepsNoMovie)
{
    ReplaceImage();
    // A copy of the queued record keeps its target and kind. Queued again for the same item it
    // supersedes the good edit, so the run meets just the file that holds no picture.
    CReplaceRecord broken = tree.pendingEdits.Records().back();
    broken.path = WriteFile("gone.png", "no picture");
    tree.pendingEdits.Queue(tree, ItemOf(TreeCategory::Image, 0), broken, {});
    const kvx::RebuiltMovie result = kvx::PrepareRebuiltMovie(tree);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.code, ApplyImageUnusable);
    // The root's entry is still there, but its path stays empty after a failed run.
    EXPECT_TRUE(RootMovie().empty());
}

// The root's preview says why it shows nothing, and the window keeps what
// it showed: no caption of the root, no information pages.
TEST_F(ModifiedMovieTest, RootPreviewWhoseEditsFailToApply_SaysSoAndUpdatesNothingElse)
{
    ReplaceImage();
    CReplaceRecord broken = tree.pendingEdits.Records().back();
    broken.path = WriteFile("gone.png", "no picture");
    tree.pendingEdits.Queue(tree, ItemOf(TreeCategory::Image, 0), broken, {});
    views.caption = u"before";
    // Opening the movie may have played something already, so the count is compared with this one
    // and not with zero.
    const size_t played = views.played.size();
    tree.SelectItem(tree.GetRootItem());
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].first, 53u);
    EXPECT_NE(host.notices[0].second.find(u"/~replace_"), std::u16string::npos);
    EXPECT_EQ(views.played.size(), played);
    EXPECT_EQ(views.caption, u"before");
    // The busy state has to end on the failing path as well.
    EXPECT_EQ(host.busyCalls.back(), false);
}

// The sound list's clicks show what replaced a resource; the thumbnails'
// show the record itself.
TEST_F(ModifiedMovieTest, InfoPagesOfAnEditedItem_ShowTheReplacementRecord)
{
    ReplaceImage();
    const TreeItemId item = ItemOf(TreeCategory::Image, 0);
    // Reads the size from the general page as it stands at the moment of the call. It gives an
    // empty text when the page has no such row, which is why emptiness is checked before the two
    // sizes are compared.
    const auto dataSize = [this] {
        for (const auto& row : views.general.Rows())
            if (row.at(0) == u"Data Size") return row.at(1);
        return std::u16string();
    };
    tree.UpdateInfoPages(item);
    const std::u16string own = dataSize();
    tree.UpdateInfoPagesOfEdit(item);
    EXPECT_FALSE(dataSize().empty());
    EXPECT_NE(dataSize(), own);
}

TEST_F(ModifiedMovieTest, Replace_KeepsTheTargetsMode_AndAFailedCheckLeavesItByteIdentical)
{
    ReplaceImage();
    const kvx::RebuiltMovie rebuilt = kvx::PrepareRebuiltMovie(tree);
    ASSERT_TRUE(rebuilt.ok);
    // A mode set on purpose, so that the check at the end can tell the target's own mode from one
    // that a newly written file happened to get.
    ASSERT_EQ(::chmod(moviePath.c_str(), 0640), 0);
    const std::vector<uint8_t> original = BytesOfFile(moviePath);

    kvx::MovieFileReplacer failing;
    // Stands in for a written file that does not pass its check; the target must then still hold
    // the bytes read above, and the error must name it.
    failing.verify = [](const std::string&) { return false; };
    std::string error;
    EXPECT_FALSE(failing.Replace(rebuilt.path, moviePath, error));
    EXPECT_NE(error.find(moviePath), std::string::npos);
    EXPECT_EQ(BytesOfFile(moviePath), original);

    EXPECT_TRUE(kvx::MovieFileReplacer().Replace(rebuilt.path, moviePath, error)) << error;
    EXPECT_EQ(BytesOfFile(moviePath), BytesOfFile(rebuilt.path));
    struct stat info {};
    ASSERT_EQ(::stat(moviePath.c_str(), &info), 0);
    // The mask leaves the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ModifiedMovieTest, SaveCommands_FollowThePendingCountAndTheFile)
{
    EXPECT_FALSE(kvx::CanSaveModifications(tree, true));
    EXPECT_TRUE(kvx::CanSaveAs(tree, true));  // an unmodified movie is copied unchanged
    EXPECT_FALSE(kvx::CanSaveAs(tree, false));
    // With nothing pending no file is made: the path of the opened movie itself comes back.
    EXPECT_EQ(kvx::PrepareRebuiltMovie(tree).path, moviePath);
    ReplaceImage();
    EXPECT_TRUE(kvx::CanSaveModifications(tree, true));
    EXPECT_FALSE(kvx::CanSaveModifications(tree, false));

    struct Case {
        const char16_t* rootText;
        bool enabled;
    };
    // An edit is still pending here, so the root's text alone decides. Its extension is compared
    // without regard to case, as "clip.FLV" shows.
    for (const Case& c : {Case{u"clip.FLV", false}, Case{u"clip.f4v", false}, Case{u"movie.swf", true}}) {
        tree.SetItemText(tree.GetRootItem(), c.rootText);
        EXPECT_EQ(kvx::CanSaveAs(tree, true), c.enabled);
    }
    tree.ResetTree();
    EXPECT_FALSE(kvx::CanSaveAs(tree, true));
}

} // namespace

} // namespace kvx
