// The shape edit session: loading a shape, queueing it as a pending shape
// replacement with its three files, reloading a queued edit, and what a
// failed queueing leaves.
#include "modify/shapeedit/shape_edit_session.h"

#include "model/library/library.h"
#include "model/shape/shape.h"
#include "modify/engine/apply_replacements.h"
#include "modify/engine/replace_fixtures.h"
#include "shapeedit_fixtures.h"
#include "support/fixtures.h"
#include "swf/parse/swf_tag.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using shapeedit_test::FilesIn;
using shapeedit_test::RecordingSink;

// The session and the sink both file their data under this key. Edit uses it for whichever
// character it loads, so several characters can stand for the same item.
constexpr uint64_t kItem = 7;

// Each test starts with character 1 of the squares movie loaded and a recording sink in place of
// the real queue. The session's temp folder is a folder of its own, so FilesIn lists just what
// queueing wrote, while output movies go beside it.
class ShapeEditSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shapeedit_test::WriteSquaresMovie(movieDir_.path() / "in.swf");
        movie_ = test::OpenMovie(movieDir_.path() / "in.swf");
        ASSERT_TRUE(movie_->GetRoot());
        tempFolder_ = dir_.path() / "temp";
        fs::create_directories(tempFolder_);
        session_.SetSink(&sink_);
        session_.SetTempFolder(tempFolder_.string());
        Edit(1);
    }
    void Edit(uint16_t id)
    {
        // The item has to be set first, since EditedRecord is then read back from the session to
        // be loaded.
        session_.SetEditedItem(kItem, movie_.get(), test::FindDefinition(*movie_, id));
        ASSERT_TRUE(session_.LoadCharacter(session_.EditedRecord()));
    }
    // Moves the main shape into a character, as a drawing tool's change does.
    void MoveMainShapeToCharacter()
    {
        // The shape is copied before the main shape is cleared and then added as a character 100
        // twips to the right. All of it happens within one Change, and it leaves a drawing without
        // a main shape.
        session_.Change([](EditGroup& clip) {
            auto shape = clip.CopyMainShape();
            clip.SetMainShape(nullptr);
            clip.AddShape(std::move(shape), zelMatrix(1, 1, 0, 0, 100, 0), zelCxform());
        });
    }

    // Members are destroyed from the last to the first. The session holds plain pointers to the
    // sink and the movie and so must come after both, and the directories come first to outlive
    // the opened movie.
    test::ScratchDir movieDir_;
    test::ScratchDir dir_;
    fs::path tempFolder_;
    std::unique_ptr<CMySWFParse> movie_;
    RecordingSink sink_;
    ShapeEditSession session_;
};

TEST_F(ShapeEditSessionTest, LoadingGivesTheMainShapeTheSelectToolAndTheFirstBounds)
{
    EXPECT_NE(session_.Document().FrameClip().MainShape(), nullptr);
    EXPECT_EQ(session_.CurrentTool(), 40170);
    ASSERT_NE(session_.FirstBounds(kItem), nullptr);
    // Copied by value, because the pointer leads into the session's own map and another character
    // is loaded before the comparison.
    const Rect first = *session_.FirstBounds(kItem);
    EXPECT_EQ(first.right - first.left, 2040);
    // The map keeps the first load's bounds whatever loads later.
    Edit(3);
    EXPECT_EQ(*session_.FirstBounds(kItem), first);
}

// Character 1 is already loaded by the fixture, so an empty document at the end shows that a
// failed load also clears the drawing that was there before.
TEST_F(ShapeEditSessionTest, LoadingNoRecordOrANonShapeFailsAndLeavesTheDocumentEmpty)
{
    EXPECT_FALSE(session_.LoadCharacter(nullptr));
    session_.SetEditedItem(kItem, movie_.get(), test::FindDefinition(*movie_, 2));
    EXPECT_FALSE(session_.LoadCharacter(session_.EditedRecord()));
    EXPECT_TRUE(session_.Document().FrameClip().IsEmpty());
}

// Having nothing to queue counts as success, so a caller can queue without first asking whether
// anything was edited.
TEST_F(ShapeEditSessionTest, QueueingWithoutChangesWritesNothingAndSucceeds)
{
    EXPECT_TRUE(session_.QueueShapeReplacement());
    EXPECT_TRUE(sink_.calls.empty());
    EXPECT_TRUE(FilesIn(tempFolder_).empty());
}

TEST_F(ShapeEditSessionTest, AModifiedFlagAloneQueuesAndTheShapeFileAppliesToTheMovie)
{
    // The drawing itself isn't touched; the flag alone is enough to make queueing write its files.
    session_.SetModified();
    ASSERT_TRUE(session_.QueueShapeReplacement()) << session_.LastError();
    ASSERT_EQ(sink_.calls.size(), 1u);
    const shapeedit_test::QueuedEdit& edit = sink_.calls.front();
    EXPECT_EQ(edit.item, kItem);
    EXPECT_EQ(edit.target, session_.EditedRecord());
    // A result of 0 from rfind with start 0 means that the name begins with this prefix; the rest
    // of the name is left open.
    EXPECT_EQ(fs::path(edit.zlsPath).filename().string().rfind("~tmpzls", 0), 0u);
    EXPECT_EQ(fs::path(edit.previewPath).extension(), ".swf");
    // The object file's name is the preview's full name with .fcp added. LoadFromFile gets just
    // the preview's path, so this link between the two names must hold.
    EXPECT_TRUE(fs::exists(edit.previewPath + ".fcp"));
    // The drawing stays for more editing.
    EXPECT_NE(session_.Document().FrameClip().MainShape(), nullptr);

    const auto preview = test::OpenMovie(edit.previewPath);
    ASSERT_TRUE(preview->GetRoot());
    EXPECT_NE(test::FindDefinition(*preview, 1), nullptr);

    ApplyReport report;
    const fs::path out = dir_.path() / "out.swf";
    // Runs the queued shape file through the real replacement engine, which proves that it can be
    // applied and not merely that it exists. The output is a new movie, reopened below to find the
    // character again.
    ASSERT_EQ(ApplyReplacements(*movie_, {test::FileRecord(edit.target, ReplaceKindShape, edit.zlsPath)},
                                out.string(), &report),
              ApplyOk)
        << report.error;
    const auto applied = test::OpenMovie(out);
    ASSERT_TRUE(applied->GetRoot());
    EXPECT_NE(test::FindDefinition(*applied, 1), nullptr);
}

TEST_F(ShapeEditSessionTest, ABitmapFilledDrawingOfCharactersQueuesWithItsImage)
{
    Edit(3);
    MoveMainShapeToCharacter();
    // The main shape is gone by now, so the shape file has to be built from the character alone,
    // together with the image its fill uses.
    ASSERT_TRUE(session_.QueueShapeReplacement());
    ASSERT_EQ(sink_.calls.size(), 1u);
    ApplyReport report;
    EXPECT_EQ(ApplyReplacements(*movie_, {test::FileRecord(sink_.calls[0].target, ReplaceKindShape,
                                                           sink_.calls[0].zlsPath)},
                                (dir_.path() / "out.swf").string(), &report),
              ApplyOk)
        << report.error;
    // Images keep their library ids after the engine numbered them for the files.
    EXPECT_EQ(session_.Document().Library().Components().front()->characterId, 2);
}

TEST_F(ShapeEditSessionTest, QueueingTwiceLeavesTheLaterEditAsTheItemsOne)
{
    session_.SetModified();
    ASSERT_TRUE(session_.QueueShapeReplacement());
    // This change is what makes the second call queue again. Without it the call would succeed and
    // write nothing.
    MoveMainShapeToCharacter();
    ASSERT_TRUE(session_.QueueShapeReplacement());
    ASSERT_EQ(sink_.calls.size(), 2u);
    // The sink holds one edit for each item, and the later one takes the place of the earlier. The
    // two preview paths differ, so the second queueing didn't write over the first one's file.
    EXPECT_EQ(sink_.QueuedPreviewPath(kItem), sink_.calls[1].previewPath);
    EXPECT_NE(sink_.calls[0].previewPath, sink_.calls[1].previewPath);
}

TEST_F(ShapeEditSessionTest, QueueingAgainWithoutAChangeWritesNoNewFiles)
{
    MoveMainShapeToCharacter();
    ASSERT_TRUE(session_.QueueShapeReplacement());
    const std::vector<std::string> files = shapeedit_test::FilesIn(tempFolder_);
    // Nothing has changed and the sink still holds the edit, so this call succeeds with neither a
    // new sink call nor a new file.
    ASSERT_TRUE(session_.QueueShapeReplacement());
    EXPECT_EQ(sink_.calls.size(), 1u);
    EXPECT_EQ(shapeedit_test::FilesIn(tempFolder_), files);
    // Once the queued edit is dropped elsewhere, the same drawing queues again.
    sink_.queued.clear();
    ASSERT_TRUE(session_.QueueShapeReplacement());
    EXPECT_EQ(sink_.calls.size(), 2u);
}

TEST_F(ShapeEditSessionTest, ADrawingWithNeitherCharactersNorMainShapeFailsWithoutFiles)
{
    session_.Change([](EditGroup& clip) { clip.SetMainShape(nullptr); });
    // Unlike an untouched drawing, one that was changed until nothing is left is an error, and it
    // is found before any file is written.
    EXPECT_FALSE(session_.QueueShapeReplacement());
    EXPECT_TRUE(sink_.calls.empty());
    EXPECT_TRUE(FilesIn(tempFolder_).empty());
}

TEST_F(ShapeEditSessionTest, AFailedWriteOfAnyFileQueuesNothingAndLeavesNoFile)
{
    using File = ShapeEditSession::QueuedFile;
    for (const File failing : {File::ShapeFile, File::PreviewMovie, File::ObjectFile}) {
        SCOPED_TRACE(int(failing));
        // The hook returns false for the one file that is to fail and true for the others. Going
        // through all three also covers failures after some files were written, which must then be
        // removed again.
        session_.writeFaultHook = [failing](File file) { return file != failing; };
        session_.SetModified();
        EXPECT_FALSE(session_.QueueShapeReplacement());
        EXPECT_TRUE(sink_.calls.empty());
        EXPECT_TRUE(FilesIn(tempFolder_).empty());
        // The edit still counts as unsaved after the failure, so it isn't lost and can be queued
        // again.
        EXPECT_TRUE(session_.HasUnsavedEdits());
    }
}

TEST_F(ShapeEditSessionTest, CommitAndClearQueuesThenEmptiesTheDocument)
{
    MoveMainShapeToCharacter();
    ASSERT_TRUE(session_.CommitAndClear());
    EXPECT_EQ(sink_.calls.size(), 1u);
    EXPECT_TRUE(session_.Document().FrameClip().IsEmpty());
    EXPECT_FALSE(session_.HasUnsavedEdits());
}

TEST_F(ShapeEditSessionTest, HidingAShownWindowCommitsAndHidingANeverShownOneDoesNot)
{
    session_.SetModified();
    // Hiding a window that was never shown succeeds but commits nothing, even with the modified
    // flag set. Only the hide that follows a show queues the edit, and showing twice adds nothing.
    EXPECT_TRUE(session_.ShowEditor(shapeedit::kHideCommand));
    EXPECT_TRUE(sink_.calls.empty());
    EXPECT_TRUE(session_.ShowEditor(shapeedit::kShowCommand));
    EXPECT_TRUE(session_.ShowEditor(shapeedit::kShowCommand));
    EXPECT_TRUE(sink_.calls.empty());
    EXPECT_TRUE(session_.ShowEditor(shapeedit::kHideCommand));
    EXPECT_EQ(sink_.calls.size(), 1u);
    EXPECT_EQ(session_.ShownState(), shapeedit::kHideCommand);
}

TEST_F(ShapeEditSessionTest, LoadFromFileRestoresTheQueuedDrawingFromANonAsciiFolder)
{
    // The folder mixes Latin and Japanese letters, so writing and reading break if a path is
    // passed through a narrower character set on the way.
    const fs::path folder = dir_.path() / u8"Jürgen 日本語";
    fs::create_directories(folder);
    session_.SetTempFolder(folder.string());
    MoveMainShapeToCharacter();
    ASSERT_TRUE(session_.QueueShapeReplacement());
    // Taken after the queueing, so the comparison below is with the document in the state in which
    // its files were written.
    const std::vector<uint8_t> queued = session_.Document().SaveToBytes();
    const std::string preview = sink_.calls.at(0).previewPath;
    EXPECT_EQ(fs::path(preview).parent_path(), folder);

    // A second session with no sink and no temp folder: the preview's path and the edited item are
    // enough to restore the drawing.
    ShapeEditSession other;
    other.SetEditedItem(kItem, movie_.get(), session_.EditedRecord());
    ASSERT_TRUE(other.LoadFromFile(preview));
    EXPECT_EQ(other.Document().SaveToBytes(), queued);
    EXPECT_FALSE(other.HasUnsavedEdits());
    EXPECT_EQ(other.CurrentTool(), 40170);
}

TEST_F(ShapeEditSessionTest, LoadFromFileWithoutBothFilesChangesNothing)
{
    session_.SetModified();
    ASSERT_TRUE(session_.QueueShapeReplacement());
    const std::string preview = sink_.calls.at(0).previewPath;
    // Leaves the preview without its object file, so the first load finds one file of the two and
    // the second finds neither. Both must fail before the current document is replaced.
    fs::remove(preview + ".fcp");
    const std::vector<uint8_t> before = session_.Document().SaveToBytes();
    EXPECT_FALSE(session_.LoadFromFile(preview));
    EXPECT_FALSE(session_.LoadFromFile((dir_.path() / "none.swf").string()));
    EXPECT_EQ(session_.Document().SaveToBytes(), before);
    EXPECT_TRUE(session_.Modified());
}

TEST_F(ShapeEditSessionTest, ResetDropsTheQueuedEditAndReloadsTheCharacter)
{
    EXPECT_FALSE(session_.CanReset());
    // Kept from before the first change, to show that the reset brings back the loaded character
    // and not the drawing that was queued.
    const std::vector<uint8_t> loaded = session_.Document().SaveToBytes();
    MoveMainShapeToCharacter();
    EXPECT_TRUE(session_.CanReset());
    ASSERT_TRUE(session_.QueueShapeReplacement());
    ASSERT_TRUE(session_.Reset());
    // Reset has to take the edit back out of the sink as well; otherwise the item would show the
    // original while its replacement still waited to be applied.
    EXPECT_TRUE(sink_.queued.empty());
    EXPECT_EQ(session_.Document().SaveToBytes(), loaded);
    EXPECT_FALSE(session_.CanReset());
}

TEST(ShapeEditFormulas, ZoomSliderTruncatedPixelsToolsAndCaption)
{
    const std::pair<float, int32_t> zooms[] = {{2.0f, 90}, {0.5f, 115}, {1.0f, 95}, {4.0f, 80}, {0.25f, 125}};
    // From zoom 1 upwards the values fit 100 - 5 * zoom, so 4 gives 80. Zooms below 1 lie on the
    // other side of 95: 0.5 gives 115 and 0.25 gives 125.
    for (const auto& [zoom, position] : zooms) EXPECT_EQ(ZoomSliderPosition(zoom), position) << zoom;
    // The arguments come as left, right, top, bottom and the box as left, top, right, bottom.
    // Division by 20 drops the fraction towards zero, so -39 gives -1 where rounding down would
    // give -2, and 419 gives 20.
    EXPECT_EQ(TwipsToPixels(-39, 419, 21, 799), (PixelBox{-1, 1, 20, 39}));

    ShapeEditSession session;
    const std::pair<int32_t, int32_t> tools[] = {{30, 40066}, {29, 40065}, {35, 40170}, {13, 40170}};
    // Starts from a value that none of the expected commands has, so each of them must really have
    // been set by OnToolChanged. Two different codes, 35 and 13, lead to the same command.
    session.SetCurrentTool(61);
    for (const auto& [code, command] : tools) {
        session.OnToolChanged(code);
        EXPECT_EQ(session.CurrentTool(), command) << code;
    }
    EXPECT_EQ(session.customRadius, 7);
    EXPECT_EQ(session.customStarPoints, 11);
    EXPECT_EQ(session.customPolygonSides, 11);
    // Only the star is removed and the space before it stays. Marking, in turn, adds a space and a
    // star just once, so a name that is already marked is left alone.
    EXPECT_EQ(PreviewEntryText(u"Shape 1 *"), u"Shape 1 ");
    EXPECT_EQ(PreviewEntryText(u"Shape 1"), u"Shape 1");
    EXPECT_EQ(MarkedItemText(u"Shape 1 *"), u"Shape 1 *");
    EXPECT_EQ(MarkedItemText(u"Shape 1"), u"Shape 1 *");
    EXPECT_EQ(JoinCaptionPath({u"movie.swf", u"Shapes", u"Shape 1 *"}), u"movie.swf>Shapes>Shape 1 *");
}

} // namespace

} // namespace kvx
