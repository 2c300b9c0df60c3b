#include "appcore/option_values.h"
#include "browser/core/as_dump_buffer.h"
#include "browser/core/current_movie.h"
#include "browser/core/info_list.h"
#include "browser/core/resource_tree.h"
#include "support/recording_views.h"
#include "swf/parse/swf_parse.h"
#include "tree_fixtures.h"
#include "util/utf.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::RecordingViews;
using test::ByteVector;
using test::SwfFixtureBuilder;

// The four zero bytes are an empty fill list, an empty line list, zero-width style indices and the
// end-of-shape record, so the shape has bounds but draws nothing. The size is in twips: 400 gives
// a square of 20 pixels, 800 one of 40.
ByteVector SizedShapeBody(uint16_t id, int32_t size)
{
    return Bytes().U16(id).Raw(test::RectBytes(0, size, 0, size)).U8(0).U8(0).U8(0).U8(0);
}

// PlaceObject2 of a character at a depth, identity matrix.
ByteVector Place(uint16_t depth, uint16_t id) { return Bytes().U8(0x06).U16(depth).U16(id).U8(0); }

// Shapes 1 and 2, a sprite 5 placing shape 2, and two main frames: the
// first shows shape 1 and has frame actions (stop), the second adds shape 2.
ByteVector TwoFrameMovie()
{
    // The sprite's timeline needs its own ShowFrame and End, apart from those of the main movie.
    // It places shape 2 in a single frame, matching the frame count of 1 given to SpriteBody
    // below.
    const ByteVector spriteRecords = SwfFixtureBuilder().Tag(26, Place(1, 2)).ShowFrame().End().Records();
    SwfFixtureBuilder movie;
    // Definitions come before the placements that refer to them. Everything ahead of the first
    // ShowFrame belongs to frame 1, so the DoAction tag (12), holding stop (0x07) and the end
    // byte, becomes that frame's script, while frame 2 has none.
    movie.Tag(2, SizedShapeBody(1, 400))
        .Tag(2, SizedShapeBody(2, 800))
        .Tag(39, test::SpriteBody(5, 1, spriteRecords))
        .Tag(26, Place(1, 1))
        .Tag(12, Bytes().U8(0x07).U8(0x00))
        .ShowFrame()
        .Tag(26, Place(2, 2))
        .ShowFrame()
        .End();
    return movie.Fws();
}

// Member order matters: the tree is declared last, so it is built after the host it refers to and
// destroyed before the host, the views and the scratch directory.
struct DispatchTest : ::testing::Test {
    DispatchTest() { tree.SetSelectionViews(&views); }
    ~DispatchTest() override
    {
        // The body of the destructor runs while all members still exist, so the tree lets go of
        // the views before either is destroyed. The parser is deleted here too, so that the next
        // test does not start with this test's movie.
        tree.SetSelectionViews(nullptr);
        DeleteSwfParser();
    }
    // The result of OpenFile is not checked, which lets a test pass bytes that are meant to fail.
    // Only the played and hex records are emptied; the caption, mode, lists and host records keep
    // what opening left in them.
    std::string Open(const std::string& name, const ByteVector& bytes)
    {
        const std::string path = test::WriteMovie(scratch, name, bytes);
        tree.OpenFile(path, false);
        // Opening selects the root, which plays the movie.
        views.played.clear();
        views.hexRanges.clear();
        return path;
    }
    TreeItemId Item(TreeItemId parent, const std::string& prefix) const { return test::FindChild(tree, parent, prefix); }
    TreeItemId Category(TreeCategory category) const { return tree.GetCategoryItem(category); }

    test::ScratchDir scratch;
    test::RecordingHost host;
    RecordingViews views;
    CResourceTree tree{host};
};

// While an opened movie's preview is read, which can take long, its name is
// in the caption and its facts in the status bar already.
TEST_F(DispatchTest, Open_ShowsTheNewMoviesNameAndFacts_BeforeItsPreviewPlays)
{
    // Playing is the moment under test, so the override copies the caption and the facts before
    // handing on to the base class. Reading them after OpenFile returns would not show which came
    // first.
    struct NotingViews : RecordingViews {
        void PlayMovie(const std::string& path, const FramePixelRect& rect) override
        {
            captionAtPlay = caption;
            factsAtPlay = host->shownVersions;
            RecordingViews::PlayMovie(path, rect);
        }
        test::RecordingHost* host = nullptr;
        std::u16string captionAtPlay;
        std::vector<int> factsAtPlay;
    } noting;
    noting.host = &host;
    tree.SetSelectionViews(&noting);
    const std::string first = test::WriteMovie(scratch, "first.swf", TwoFrameMovie());
    const std::string second = test::WriteMovie(scratch, "second.swf", TwoFrameMovie());
    // The second round opens a movie over one already shown. The file names differ, so a caption
    // left over from the first movie would fail the comparison, and clearing shownVersions makes
    // the single 10 come from this opening.
    for (const std::string& path : {first, second}) {
        host.shownVersions.clear();
        ASSERT_TRUE(tree.OpenFile(path, true));
        ASSERT_EQ(noting.played.size(), 1u);
        noting.played.clear();
        EXPECT_EQ(noting.captionAtPlay, TreeText(FileNamePart(path)));
        EXPECT_EQ(noting.factsAtPlay, std::vector<int>{10});
    }
    // The local views end with this body, before the fixture does, so the tree is pointed back at
    // views that outlive it.
    tree.SetSelectionViews(&views);
}

TEST_F(DispatchTest, MainFrame_PlaysThatFrameAlone_OnTheMovieStage)
{
    Open("movie.swf", TwoFrameMovie());
    tree.SelectItem(Item(Category(TreeCategory::Frame), "frame 1"));
    ASSERT_EQ(views.played.size(), 1u);
    // The rectangle is in pixels, ordered xmin, xmax, ymin, ymax. It is the whole stage and not
    // the 20 by 20 pixels that shape 1 covers.
    EXPECT_EQ(views.played[0].rect, (FramePixelRect{0, 550, 0, 400}));
    EXPECT_EQ(views.mode, "player");

    // What gets played is a movie file written for the one frame, so it is parsed again to see
    // what it holds: a single frame with only the object at depth 1. Shape 2 arrives at depth 2 in
    // the second frame and must not appear.
    CMySWFParse written;
    ASSERT_TRUE(written.ParseFile(views.played[0].path, false));
    ASSERT_EQ(written.GetRoot()->Frames().size(), 1u);
    const auto& placed = written.GetRoot()->Frames()[0]->Characters();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].value->depth, 1);
    // The frame's bytes are marked: the frame runs from the movie's first
    // record through its ShowFrame.
    ASSERT_FALSE(views.hexRanges.empty());
    // A hex range is an offset and a length, so this asks for a non-empty mark.
    EXPECT_GT(views.hexRanges.back().second, 0);
}

TEST_F(DispatchTest, SpriteFrame_UsesTheSpriteBounds_AndCaptionJoinsThePath)
{
    Open("movie.swf", TwoFrameMovie());
    const TreeItemId sprite = Item(Category(TreeCategory::Sprite), "sprite 5");
    ASSERT_NE(sprite, kNoItem);
    tree.SelectItem(Item(sprite, "frame 1"));
    CSWFTag* record = std::get<CSWFTag*>(tree.GetItemData(sprite));
    ASSERT_EQ(views.played.size(), 1u);
    const kvx::TwipsRect& bounds = record->bounds;
    // Record bounds are in twips, 20 to a pixel: an edge at 800 becomes 40. The expected value is
    // taken from the record itself, so it follows whatever bounds the parser gave the sprite.
    EXPECT_EQ(views.played[0].rect, (FramePixelRect{bounds.xmin / 20, bounds.xmax / 20, bounds.ymin / 20, bounds.ymax / 20}));
    EXPECT_EQ(views.caption, u"movie.swf>Sprite (1)>sprite 5>frame 1");
    // The movie's file renamed: the caption follows.
    tree.OnFileNameChanged((scratch / "renamed.swf").string());
    EXPECT_EQ(views.caption, u"renamed.swf>Sprite (1)>sprite 5>frame 1");
    // A sprite's frame lists what it places.
    EXPECT_EQ(views.general.Kind(), kvx::InfoListKind::FrameObjects);
    ASSERT_EQ(views.general.Rows().size(), 1u);
    // The object list writes the name without a space, unlike the tree's label "shape 2".
    EXPECT_EQ(views.general.Rows()[0][1], u"shape2");
}

TEST_F(DispatchTest, Resource_PlaysItsMovie_ShowsItsPropertiesAndBytes)
{
    Open("movie.swf", TwoFrameMovie());
    const TreeItemId shape = Item(Category(TreeCategory::Shape), "shape 2");
    tree.SelectItem(shape);
    CSWFTag* record = std::get<CSWFTag*>(tree.GetItemData(shape));
    ASSERT_EQ(views.played.size(), 1u);
    EXPECT_EQ(views.general.Kind(), kvx::InfoListKind::ObjectProperties);
    EXPECT_EQ(views.general.Rows()[1], (std::vector<std::u16string>{u"Tag ID", u"2"}));
    ASSERT_EQ(views.hexRanges.size(), 3u);  // cleared twice, then the record's
    EXPECT_EQ(views.hexRanges.back(), (std::pair<int64_t, int64_t>{record->recordOffset, record->recordLength}));
    EXPECT_EQ(views.caption, u"movie.swf>Shape (2)>shape 2");
}

TEST_F(DispatchTest, CategoryTwiceWithoutEdits_DoesNotRefill)
{
    Open("movie.swf", TwoFrameMovie());
    const TreeItemId shapes = Category(TreeCategory::Shape);
    tree.SelectItem(shapes);
    EXPECT_EQ(views.mode, "thumbnails");
    EXPECT_EQ(views.thumbnails.refills, 1);
    ASSERT_EQ(views.thumbnails.entries.size(), 2u);
    EXPECT_EQ(views.thumbnails.entries[1].text, u"shape 2");
    EXPECT_EQ(views.general.Kind(), kvx::InfoListKind::Shapes);
    // The count is taken after the first fill, so the later comparison shows that selecting the
    // same category again leaves the columns alone, however many rebuilds came before.
    const int rebuilds = views.general.ColumnRebuilds();
    tree.SelectItem(shapes);
    EXPECT_EQ(views.thumbnails.refills, 1);
    EXPECT_EQ(views.general.ColumnRebuilds(), rebuilds);
    // Selecting an already selected item is still dispatched; the refill flag decides whether the
    // thumbnails are filled again. Setting it by hand takes the count from 1 to 2.
    views.thumbnails.refill = true;
    tree.SelectItem(shapes);
    EXPECT_EQ(views.thumbnails.refills, 2);
}

// "Load all symbols before explore": the pictures are made when the list is
// filled, the progress going through them; without it, as they come into sight.
TEST_F(DispatchTest, LoadAllSymbolsBeforeExplore_MakesEveryPictureAtFillTime)
{
    Open("movie.swf", TwoFrameMovie());
    // This is a reference into the process-wide options, so assigning to it changes the setting
    // for every later test until the saved value is put back.
    int& option = kvx::GetOptionValues().general.loadAllSymbolsBeforeExplore;
    const int before = option;
    for (int on : {0, 1}) {
        option = on;
        views.thumbnails.refill = true;
        host.progressStages.clear();
        host.progressTexts.clear();
        views.allThumbnailsMade = 0;
        tree.SelectItem(Category(on ? TreeCategory::Frame : TreeCategory::Shape));
        EXPECT_EQ(views.allThumbnailsMade, on);
        // Both categories hold two entries. Filling the list reports 0, then 1 for each entry;
        // making the pictures adds a second 0, 1, 1; the closing 2 comes once, after the last
        // pass. The "Loading:" text is shown once per pass, hence 1 + on.
        const std::vector<int> stages = on ? std::vector<int>{0, 1, 1, 0, 1, 1, 2} : std::vector<int>{0, 1, 1, 2};
        EXPECT_EQ(host.progressStages, stages) << on;
        EXPECT_EQ(host.progressTexts, std::vector<std::u16string>(size_t(1 + on), u"Loading:")) << on;
    }
    // The loop uses only EXPECT checks, which do not leave the test when they fail, so the option
    // is restored in that case too.
    option = before;
}

TEST_F(DispatchTest, FrameCategory_ShowsItsFramesAsThumbnails)
{
    Open("movie.swf", TwoFrameMovie());
    tree.SelectItem(Category(TreeCategory::Frame));
    EXPECT_EQ(views.mode, "thumbnails");
    ASSERT_EQ(views.thumbnails.entries.size(), 2u);
    // Frame entries count from 0, so the tree's "frame 1" is entry 0 here. They carry no record,
    // while entries made from records have -1 as their frame.
    EXPECT_EQ(views.thumbnails.entries[0].frame, 0);
    EXPECT_EQ(views.thumbnails.entries[1].frame, 1);
    EXPECT_EQ(views.thumbnails.entries[1].record, nullptr);
    // Other categories' entries are records, not frames.
    tree.SelectItem(Category(TreeCategory::Shape));
    EXPECT_EQ(views.thumbnails.entries[0].frame, -1);
}

TEST_F(DispatchTest, FrameScript_ShowsItsSource_AndScriptProperties)
{
    Open("movie.swf", TwoFrameMovie());
    const TreeItemId main = Item(Category(TreeCategory::Action), "MainMovie");
    ASSERT_NE(main, kNoItem);
    tree.SelectItem(Item(main, "frame 1"));
    EXPECT_EQ(views.mode, "code");
    ASSERT_EQ(views.codeTexts.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the UTF-8 byte order mark must come first, directly followed by the header line.
    EXPECT_EQ(views.codeTexts[0].rfind("\xEF\xBB\xBF// Action script...", 0), 0u);
    EXPECT_NE(views.codeTexts[0].find("stop ();"), std::string::npos) << views.codeTexts[0];
    EXPECT_TRUE(views.played.empty());

    tree.SelectItem(main);
    EXPECT_EQ(views.general.Kind(), kvx::InfoListKind::ScriptProperties);
    EXPECT_EQ(views.general.Rows()[1], (std::vector<std::u16string>{u"Line Count", u"3"}));
}

TEST_F(DispatchTest, UnreadableDump_OneFileError_TextKept)
{
    Open("movie.swf", TwoFrameMovie());
    const TreeItemId frame = Item(Item(Category(TreeCategory::Action), "MainMovie"), "frame 1");
    tree.SelectItem(frame);
    ASSERT_EQ(views.codeTexts.size(), 1u);
    std::string dump;
    // The first selection wrote the script to a dump file, and its path is needed to spoil that
    // very file. The second selection goes back to the same path, finds a directory there, and so
    // reports one file error and sends no new text to the code view.
    ASSERT_TRUE(SEARCH::GetAsDumpBuffer(0).GetDumpedFile(frame, dump));
    std::filesystem::remove(dump);
    std::filesystem::create_directory(dump);  // exists, and cannot be read as a file
    tree.SelectItem(frame);
    EXPECT_EQ(views.codeTexts.size(), 1u);
    EXPECT_EQ(host.fileErrors.size(), 1u);
    // The directory is empty, so a plain remove is enough.
    std::filesystem::remove(dump);
}

TEST_F(DispatchTest, RecordOutsideTheBuffer_NoCrash)
{
    Open("movie.swf", TwoFrameMovie());
    const TreeItemId shape = Item(Category(TreeCategory::Shape), "shape 1");
    CSWFTag* record = std::get<CSWFTag*>(tree.GetItemData(shape));
    // The tree's own record is changed, so the next selection works with these values. Their sum
    // is 0x100000F00, which in 32 bits would wrap to 0xF00 and look like a position inside the
    // file. The offset must reach the hex view and the property row unchanged.
    record->recordOffset = 0xFFFFFF00u;
    record->recordLength = 0x1000;
    tree.SelectItem(shape);
    EXPECT_EQ(views.hexRanges.back().first, 0xFFFFFF00);
    EXPECT_EQ(views.general.Rows()[3][1], u"4294967040(0xffffff00)");
}

TEST_F(DispatchTest, Projector_RootPlaysTheMovieFoundAtAnOffset)
{
    const ByteVector movie = TwoFrameMovie();
    const std::string game = Open("game.exe", test::ProjectorFile(movie, 0x46000));
    tree.SelectItem(tree.GetRootItem());
    ASSERT_EQ(views.played.size(), 1u);
    EXPECT_NE(views.played[0].path.find("~korvex"), std::string::npos);
    // The player gets a separate file with exactly the embedded movie's bytes, without the 0x46000
    // bytes ahead of it. The three characters listed are shapes 1 and 2 and sprite 5.
    EXPECT_EQ(test::ReadBytes(views.played[0].path), movie);
    EXPECT_EQ(views.general.Kind(), kvx::InfoListKind::Characters);
    EXPECT_EQ(views.general.Rows().size(), 3u);

    // No movie at any offset any more (a projector without one does not
    // open): nothing plays and nothing is said.
    test::WriteFile(game, ByteVector(0x50000, 0x90));
    views.played.clear();
    tree.SelectItem(kNoItem);
    tree.SelectItem(tree.GetRootItem());
    EXPECT_TRUE(views.played.empty());
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(host.fileErrors.empty());
}

TEST_F(DispatchTest, Root_ListsCharacters_NotTheRecordsWithoutAnId)
{
    SwfFixtureBuilder movie;
    // The DoABC body ends in twelve zero bytes: seven empty constant pools and five zero counts
    // for methods, metadata, classes, scripts and bodies.
    movie.Tag(69, Bytes().U32(0x08))                                        // FileAttributes
        .Tag(77, Bytes().Raw(ByteVector{'<', 'x', '/', '>', 0}))            // Metadata
        .Tag(41, ByteVector(26, 0))                                         // SerialNumber
        .Tag(18, Bytes().U8(0x02).U8(0x22).U16(0))                          // SoundStreamHead
        .Tag(2, SizedShapeBody(0, 400))                                     // a character, though its id is 0
        .Tag(2, SizedShapeBody(1, 400))
        .Tag(76, Bytes().U16(1).U16(1).Raw(ByteVector{'A', 0}))             // SymbolClass
        .Tag(82, Bytes().U32(1).U8(0).U16(16).U16(46).Raw(ByteVector(12, 0))) // DoABC, an empty block
        .ShowFrame()
        .End();
    Open("attributes.swf", movie.Fws());
    tree.SelectItem(kNoItem);
    tree.SelectItem(tree.GetRootItem());
    ASSERT_EQ(views.general.Kind(), kvx::InfoListKind::Characters);
    std::vector<std::u16string> ids;
    // Name and id are joined so that one comparison covers both columns and the row order. Shape 0
    // has to stay, so a record cannot be left out merely because its id is 0.
    for (const auto& row : views.general.Rows()) ids.push_back(row[0] + u"|" + row[1]);
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"shape 0|0", u"shape 1|1"}));

    // The Misc category still lists what it holds.
    tree.SelectItem(Category(TreeCategory::Misc));
    EXPECT_EQ(views.general.Kind(), kvx::InfoListKind::Characters);
    EXPECT_GE(views.general.Rows().size(), 3u);
}

// A file that cannot be read leaves the movie shown before it, whose root
// still plays it.
TEST_F(DispatchTest, FailedOpen_KeepsTheMovieShown_AndItsRootPlaysIt)
{
    const std::string movie = Open("movie.swf", TwoFrameMovie());
    // The six bytes have a valid signature and version but stop inside the four-byte length field,
    // so no header can be read. Open also clears the played list, so the one entry checked below
    // comes from selecting the root.
    Open("broken.swf", ByteVector{'F', 'W', 'S', 10, 1, 2});
    EXPECT_EQ(host.errors.size(), 1u);
    tree.SelectItem(kNoItem);
    tree.SelectItem(tree.GetRootItem());
    ASSERT_EQ(views.played.size(), 1u);
    // A plain movie file is played from its own path, unlike one embedded in a projector.
    EXPECT_EQ(views.played[0].path, movie);
}

} // namespace

} // namespace kvx
