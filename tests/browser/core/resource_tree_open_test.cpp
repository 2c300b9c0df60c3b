/*
 * Tests how CResourceTree opens files and what is left when that goes wrong. A full open parses at
 * once; a lazy one reads the header, shows plain categories and parses when the user expands the
 * root. The state moves from Empty to HeaderRead to Parsed, or to Video for a bare video file. The
 * tree reports through a recording host, while the parsed movie itself is global and shared by all
 * trees. A test that creates several trees therefore has to mind which movie is current.
 */
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/core/tree_dump.h"
#include "browser/core/tree_images.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"
#include "tree_fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::ChildTexts;
using test::FindChild;
using test::SwfFixtureBuilder;

// The categories in display order, without counts, since nothing has been counted before the
// parse.
const std::vector<std::string> kPlainCategories = {"Shape", "Morph Shape", "Image",  "Sound",  "Video",  "Font",
                                                   "Text",  "Sprite",      "Button", "Frame", "Action", "Misc Tags"};

struct TreeTest : ::testing::Test {
    // The movie is global and would outlive the fixture; deleting it keeps one test from seeing
    // the movie of another.
    ~TreeTest() override { DeleteSwfParser(); }
    test::ScratchDir scratch;
    test::RecordingHost host;
    CResourceTree tree{host};
};

TEST_F(TreeTest, FullOpen_ListsRecordsByCategoryWithCounts_AndDropsEmptyCategories)
{
    const std::string path = test::WriteMovie(scratch, "mixed.swf", test::MixedResourceMovie());
    ASSERT_TRUE(tree.OpenFile(path, false));
    EXPECT_EQ(tree.GetState(), CResourceTree::State::Parsed);

    const kvx::TreeItemId root = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(root), u"mixed.swf");
    // The two frames of the sprite are listed under the sprite itself and are not added to the
    // three of the main timeline.
    EXPECT_EQ(ChildTexts(tree, root), (std::vector<std::string>{"Shape (2)", "Image (1)", "Sprite (1)", "Frame (3)"}));
    const kvx::TreeItemId sprites = tree.GetCategoryItem(TreeCategory::Sprite);
    ASSERT_EQ(tree.GetChildren(sprites).size(), 1u);
    const kvx::TreeItemId sprite = tree.GetChildren(sprites).front();
    EXPECT_EQ(tree.GetItemImage(sprite), kvx::kImageSprite);
    EXPECT_EQ(ChildTexts(tree, sprite), (std::vector<std::string>{"frame 1", "frame 2"}));
    EXPECT_EQ(ChildTexts(tree, tree.GetCategoryItem(TreeCategory::Frame)),
              (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
    for (TreeCategory absent : {TreeCategory::Sound, TreeCategory::Video, TreeCategory::Font})
        EXPECT_EQ(tree.GetCategoryItem(absent), kNoItem) << int(absent);
    // An empty category would show up in the dump as a count of zero.
    EXPECT_EQ(kvx::DumpTree(tree).find("(0)"), std::string::npos);

    // Each item stands for its record or frame.
    const kvx::TreeItemId shapes = tree.GetCategoryItem(TreeCategory::Shape);
    for (kvx::TreeItemId item : tree.GetChildren(shapes)) {
        // get_if gives null when the item data holds something other than a record, so the
        // assertion also checks the kind of data.
        CSWFTag* const* record = std::get_if<CSWFTag*>(&tree.GetItemData(item));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ((*record)->tagCode, 2);
        EXPECT_EQ(tree.GetItemImage(item), kvx::kImageShape);
    }
    EXPECT_TRUE(tree.IsExpanded(root));
    EXPECT_EQ(tree.GetItemImage(root), kvx::kImageMovie);  // expanded by the program, not the user
    EXPECT_EQ(tree.GetSelection(), root);
    EXPECT_EQ(host.recentFiles, std::vector<std::string>{path});
    EXPECT_EQ(host.lastLoadFile, path);
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.progressTexts, std::vector<std::u16string>{u"Loading:"});
    EXPECT_EQ(host.progressStages.back(), 2);
}

TEST_F(TreeTest, LazyOpen_ShowsTwelvePlainCategories_AndExpandingTheRootParses)
{
    const std::string path = test::WriteMovie(scratch, "mixed.swf", test::MixedResourceMovie());
    // The second argument asks for the lazy open: the header is read and the body is left for
    // later.
    ASSERT_TRUE(tree.OpenFile(path, true));
    EXPECT_EQ(tree.GetState(), CResourceTree::State::HeaderRead);
    const kvx::TreeItemId root = tree.GetRootItem();
    EXPECT_EQ(ChildTexts(tree, root), kPlainCategories);
    for (kvx::TreeItemId category : tree.GetChildren(root)) {
        EXPECT_FALSE(tree.HasChildren(category));
        EXPECT_EQ(tree.GetItemImage(category), kvx::kImageClosedFolder);
    }
    // A movie joins the recent files once it has been parsed, not when its header is read. The
    // global parser exists already and knows its path.
    EXPECT_TRUE(host.recentFiles.empty());
    EXPECT_EQ(GetSwfParser()->GetSourcePath(), path);

    // Expanding is what starts the parse. The return value tells whether the expansion goes ahead,
    // and false keeps the root closed.
    EXPECT_TRUE(tree.ExpandByUser(root, true));
    EXPECT_EQ(tree.GetState(), CResourceTree::State::Parsed);
    EXPECT_EQ(ChildTexts(tree, root), (std::vector<std::string>{"Shape (2)", "Image (1)", "Sprite (1)", "Frame (3)"}));
    EXPECT_EQ(host.recentFiles, std::vector<std::string>{path});
    // Expanded by the user the root shows the open folder, whereas a full open leaves it with the
    // movie image.
    EXPECT_EQ(tree.GetItemImage(root), kvx::kImageOpenFolder);

    // Later collapses and expansions pass without parsing again.
    EXPECT_TRUE(tree.ExpandByUser(root, false));
    EXPECT_EQ(tree.GetItemImage(root), kvx::kImageClosedFolder);
    EXPECT_TRUE(tree.ExpandByUser(root, true));
    // Still one entry: a second parse would have added to the list.
    EXPECT_EQ(host.recentFiles.size(), 1u);
}

// The user cancels the parse as it starts: the root stays closed with its
// twelve plain categories and the movie read to its header, with no message;
// the next expansion parses.
TEST_F(TreeTest, CancelledParse_LeavesTheMovieOpenUnparsed_WithoutAMessage)
{
    // Cancels the first parse and lets later ones run. The count goes from 1 to 0 on the first
    // call, so the second call finds nothing to cancel.
    struct CancellingHost : test::RecordingHost {
        bool RunParse(const std::function<bool()>& work, const std::function<void()>& cancel, bool& cancelled) override
        {
            if (cancels-- > 0) {
                // The request is made before the work starts, so the work begins already
                // cancelled; it is still called, because its result is what the tree acts on.
                cancel();
                cancelled = true;
            }
            return work();
        }
        int cancels = 1;
    } cancelling;
    // A tree of its own, as the fixture's tree is bound to the plain host. The host is declared
    // first and so outlives it.
    CResourceTree cancelTree(cancelling);
    const std::string path = test::WriteMovie(scratch, "mixed.swf", test::MixedResourceMovie());
    ASSERT_TRUE(cancelTree.OpenFile(path, true));
    const kvx::TreeItemId root = cancelTree.GetRootItem();
    // Kept to show that the cancelled parse does not put another, half-filled parser in place of
    // the one that read the header.
    const CMySWFParse* header = GetSwfParser();

    EXPECT_FALSE(cancelTree.ExpandByUser(root, true));
    EXPECT_EQ(cancelTree.GetState(), CResourceTree::State::HeaderRead);
    EXPECT_FALSE(cancelTree.IsExpanded(root));
    EXPECT_EQ(ChildTexts(cancelTree, root), kPlainCategories);
    EXPECT_EQ(GetSwfParser(), header);
    EXPECT_EQ(GetSwfParser()->GetSourcePath(), path);
    EXPECT_TRUE(cancelling.errors.empty());
    EXPECT_TRUE(cancelling.recentFiles.empty());
    // Exactly one start and one end of the busy state, even though the parse was given up.
    EXPECT_EQ(cancelling.busyCalls, (std::vector<bool>{true, false}));

    EXPECT_TRUE(cancelTree.ExpandByUser(root, true));
    EXPECT_EQ(cancelTree.GetState(), CResourceTree::State::Parsed);
    EXPECT_EQ(ChildTexts(cancelTree, root), (std::vector<std::string>{"Shape (2)", "Image (1)", "Sprite (1)", "Frame (3)"}));
}

TEST_F(TreeTest, CheckedRootBeforeTheParse_NewItemsComeUpChecked)
{
    const std::string path = test::WriteMovie(scratch, "mixed.swf", test::MixedResourceMovie());
    ASSERT_TRUE(tree.OpenFile(path, true));
    const kvx::TreeItemId root = tree.GetRootItem();
    // Set while the root has only its plain categories; the items made by the parse must take the
    // state over.
    ASSERT_TRUE(tree.SetCheckState(root, kvx::kChecked));
    ASSERT_TRUE(tree.ExpandByUser(root, true));
    // Walks the whole tree with an explicit stack, so items below sprites are checked as well as
    // the categories.
    std::vector<kvx::TreeItemId> pending{root};
    while (!pending.empty()) {
        const kvx::TreeItemId item = pending.back();
        pending.pop_back();
        EXPECT_EQ(tree.GetCheckState(item), kvx::kChecked);
        for (kvx::TreeItemId child : tree.GetChildren(item)) pending.push_back(child);
    }
}

TEST_F(TreeTest, ExportAssetsNamingTheSameSymbolTwice_GiveOneMiscItem)
{
    // All three exports name character 5. The count of 2 therefore shows that it is the same
    // symbol named again that is dropped, not another name for the same character.
    const auto exportBall = Bytes().U16(1).U16(5).Str("Ball");
    SwfFixtureBuilder movie;
    movie.Tag(39, test::SpriteBody(5, 1, SwfFixtureBuilder().ShowFrame().End().Records()))
        .Tag(56, exportBall)
        .Tag(56, exportBall)
        .Tag(56, Bytes().U16(1).U16(5).Str("Other"))
        .ShowFrame()
        .End();
    ASSERT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "exports.swf", movie.Fws()), false));
    const kvx::TreeItemId misc = tree.GetCategoryItem(TreeCategory::Misc);
    EXPECT_EQ(tree.GetItemText(misc), u"Misc Tags (2)");
    for (kvx::TreeItemId item : tree.GetChildren(misc)) EXPECT_EQ(tree.GetItemImage(item), kvx::kImageMisc);
}

// A file that cannot be read is said once and leaves the tree as it was:
// empty, or showing the movie before it, still usable. It joins no recent
// files and is not opened again at the next start.
TEST_F(TreeTest, BadMovies_ShowOneMessageWithTheFileName_AndLeaveTheTreeAsItWas)
{
    const std::string good = test::WriteMovie(scratch, "mixed.swf", test::MixedResourceMovie());
    SwfFixtureBuilder compressed;
    compressed.Tag(2, Bytes().U16(1)).ShowFrame().End();
    const test::ByteVector cws = compressed.Cws();
    struct Case {
        const char* name;
        test::ByteVector bytes;
        unsigned message;
    };
    // The first has an unknown signature, the second ends inside the eight-byte file header and
    // the third has no bytes at all. The LZMA file is recognised by its signature and gets a
    // message of its own.
    const Case cases[] = {
        {"ten-bytes.swf", test::ByteVector{'X', 'W', 'S', 10, 10, 0, 0, 0, 0, 0}, 62110},
        {"cws-cut-in-header.swf", test::ByteVector(cws.begin(), cws.begin() + 6), 62110},
        {"empty.swf", {}, 62110},
        // "ZWS", version 13, 40 bytes, then the LZMA fields.
        {"camera.swf", test::ByteVector{'Z', 'W', 'S', 13, 40, 0, 0, 0, 12, 0, 0, 0, 0x5D, 0, 0, 16, 0, 0, 0},
         62190},
    };
    for (const Case& c : cases) {
        const std::string path = test::WriteMovie(scratch, c.name, c.bytes);
        // The header is read either way, so both kinds of open must report the same failure.
        for (const bool lazy : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (lazy ? " lazy" : " full"));
            DeleteSwfParser();  // the movie of the case before
            // A new host and tree shadow the fixture's for each round, so the counts of messages
            // start from zero.
            test::RecordingHost host;
            CResourceTree tree(host);
            // Set to the bad file in advance, so that the empty value checked below proves it was
            // cleared and not just never written.
            host.lastLoadFile = path;  // reopened at start
            EXPECT_FALSE(tree.OpenFile(path, lazy));
            ASSERT_EQ(host.errors.size(), 1u);
            EXPECT_EQ(host.errors[0].first, c.message);
            EXPECT_EQ(WideToNativeUtf8(host.errors[0].second), c.name);
            EXPECT_EQ(tree.GetState(), CResourceTree::State::Empty);
            EXPECT_EQ(tree.GetCount(), 0u);
            EXPECT_FALSE(IsMovieOpen());
            EXPECT_EQ(host.lastLoadFile, "");

            // Second half: the same bad file is opened over a good movie. Items, path and current
            // parser must all remain those of the good one.
            ASSERT_TRUE(tree.OpenFile(good, lazy));
            const size_t items = tree.GetCount();
            EXPECT_FALSE(tree.OpenFile(path, lazy));
            EXPECT_EQ(host.errors.size(), 2u);
            EXPECT_EQ(tree.GetCurrentPath(), good);
            EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), u"mixed.swf");
            EXPECT_EQ(tree.GetCount(), items);
            EXPECT_EQ(GetSwfParser()->GetSourcePath(), good);
            EXPECT_EQ(host.lastLoadFile, good);
            // The status bar keeps the facts of the movie shown.
            EXPECT_EQ(host.shownVersions, std::vector<int>{10});  // the builder writes version 10
            // Still usable: a movie browsed without parsing parses when expanded.
            if (lazy) {
                // Expanding proves that the failed open did not disturb the header-only movie.
                // After it both rounds are in the same state and share the checks below.
                EXPECT_TRUE(tree.ExpandByUser(tree.GetRootItem(), true));
            }
            EXPECT_EQ(tree.GetState(), CResourceTree::State::Parsed);
            EXPECT_EQ(host.recentFiles, std::vector<std::string>{good});
            EXPECT_EQ(host.errors.size(), 2u);
        }
    }
    EXPECT_EQ(test::RecordingHost().LoadString(62190),
              u"The swf file \"%s\" is compressed with LZMA, which this version of Korvex does not read.");
}

// A movie browsed without parsing whose body turns out damaged: the parse
// that expanding starts says so once and leaves an empty tree, with nothing
// that would fail again.
TEST_F(TreeTest, MovieDamagedPastItsHeader_FailsOnceWhenExpanded_AndLeavesTheTreeEmpty)
{
    // In the second frame, bytes deflate can hardly shrink: the damage lies
    // far past what reading the header inflates.
    test::ByteVector noise(400000);
    uint32_t state = 12345;
    // A linear congruential generator in unsigned arithmetic, whose overflow wraps by definition.
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    // The fixed seed gives the same bytes on every run.
    for (uint8_t& byte : noise) byte = uint8_t((state = state * 1103515245 + 12345) >> 24);
    SwfFixtureBuilder movie;
    movie.ShowFrame().Tag(2, Bytes().U16(1).Raw(noise)).ShowFrame().End();
    test::ByteVector cws = movie.Cws();
    // Overwrites the second half but leaves the last four bytes, the checksum that ends the zlib
    // data, so the file keeps its length.
    for (size_t i = cws.size() / 2; i < cws.size() - 4; ++i) cws[i] = 0xFF;
    const std::string path = test::WriteMovie(scratch, "damaged.swf", cws);
    ASSERT_TRUE(tree.OpenFile(path, true)) << "its header reads";
    EXPECT_FALSE(tree.ExpandByUser(tree.GetRootItem(), true));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].first, 62110u);
    // Unlike a cancelled parse, a failed one does not go back to HeaderRead: the movie is closed,
    // and its path is dropped so that the next start does not open it again.
    EXPECT_EQ(tree.GetState(), CResourceTree::State::Empty);
    EXPECT_FALSE(IsMovieOpen());
    EXPECT_EQ(host.lastLoadFile, "");
    EXPECT_TRUE(host.recentFiles.empty());
}

TEST_F(TreeTest, CompressedMovieCutInItsBody_OpensWithWhatWasInflated)
{
    SwfFixtureBuilder movie;
    // The sprite comes first, so it lies in the part that can still be inflated when the end is
    // missing.
    movie.Tag(39, test::SpriteBody(5, 1, {})).Tag(2, Bytes().U16(1).Fill(200, 0x55)).ShowFrame().End();
    const test::ByteVector cws = movie.Cws();
    // Removes the four bytes of checksum and the last four of the compressed data.
    const std::string path = test::WriteMovie(scratch, "cws-cut.swf", test::ByteVector(cws.begin(), cws.end() - 8));
    EXPECT_TRUE(tree.OpenFile(path, false));
    EXPECT_TRUE(host.errors.empty());
    EXPECT_NE(tree.GetCategoryItem(TreeCategory::Sprite), kNoItem);
}

// A file cut off opens with what there is, lazily or not, and says so.
TEST_F(TreeTest, MovieCutShort_OpensWithWhatThereIs_AndSaysSo)
{
    SwfFixtureBuilder movie;
    movie.Tag(39, test::SpriteBody(5, 1, {})).Tag(2, Bytes().U16(1).Fill(200, 0x55)).ShowFrame().End();
    const test::ByteVector fws = movie.Fws();
    const test::ByteVector cws = movie.Cws();
    const std::string cutShort = "cut.swf: the movie is cut short: ";
    // The movie's full size as its header states it, which is the same for the compressed and the
    // plain file.
    const std::string of = " of " + std::to_string(movie.MovieSize()) + " bytes";
    for (const bool compressed : {false, true}) {
        const test::ByteVector& whole = compressed ? cws : fws;
        // Both variants lose their last eight bytes. In the plain file that cuts into the tags at
        // the end; in the compressed one it cuts the stream.
        const std::string path =
            test::WriteMovie(scratch, "cut.swf", test::ByteVector(whole.begin(), whole.end() - 8));
        for (const bool lazy : {true, false}) {
            SCOPED_TRACE(std::string(compressed ? "CWS" : "FWS") + (lazy ? " lazy" : " full"));
            test::RecordingHost host;
            CResourceTree tree(host);
            ASSERT_TRUE(tree.OpenFile(path, lazy));
            EXPECT_TRUE(host.errors.empty());
            ASSERT_FALSE(host.movieWarnings.empty());
            const std::string warning = host.movieWarnings.back();
            // Only the start and end are compared for both, since how many bytes a cut stream
            // yields depends on where its compressed blocks end. For the plain file the number is
            // known: its size less 8.
            EXPECT_TRUE(warning.starts_with(cutShort) && warning.ends_with(of)) << warning;
            if (!compressed) {
                EXPECT_EQ(warning, cutShort + std::to_string(fws.size() - 8) + of);
            }
            if (lazy) {
                // The lazy open has made no record items yet, so the parse has to run before the
                // sprites can be counted.
                ASSERT_TRUE(tree.ExpandByUser(tree.GetRootItem(), true));
            }
            EXPECT_NE(tree.GetChildren(tree.GetCategoryItem(TreeCategory::Sprite)).size(), 0u)
                << "what was read is shown";
        }
    }
    // The next movie, whole, takes the warning away.
    const test::ByteVector cut(fws.begin(), fws.end() - 8);
    ASSERT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "cut.swf", cut), true));
    ASSERT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "whole.swf", cws), true));
    // An empty text is sent to clear the warning; the fixture's host saw both opens, so its last
    // entry belongs to the whole movie.
    EXPECT_EQ(host.movieWarnings.back(), "");
}

TEST_F(TreeTest, MissingFile_ReportsTheOpenError_AndLeavesTheTreeEmpty)
{
    const std::string path = (scratch / "gone.swf").string();
    for (const bool lazy : {true, false}) {
        test::RecordingHost host;
        CResourceTree tree(host);
        EXPECT_FALSE(tree.OpenFile(path, lazy));
        ASSERT_EQ(host.fileErrors.size(), 1u);
        // The system's error code is passed on together with the path. It goes through fileErrors
        // and not through errors, which takes the messages about a file's contents.
        EXPECT_EQ(host.fileErrors[0], std::make_pair(path, ENOENT));
        EXPECT_TRUE(host.errors.empty());
        EXPECT_EQ(tree.GetCount(), 0u);
        EXPECT_EQ(tree.GetState(), CResourceTree::State::Empty);
    }
    // A folder is refused too, with the code that says so. This uses the fixture's own tree and
    // host, not those of the loop.
    EXPECT_FALSE(tree.OpenFile(scratch.path().string(), false));
    EXPECT_EQ(host.fileErrors.at(0).second, EISDIR);
}

TEST_F(TreeTest, VideoFile_ShowsABareRootWithoutCheckBoxes)
{
    // A movie is opened first so that the switch to a video has something to close.
    ASSERT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "mixed.swf", test::MixedResourceMovie()), false));
    const std::string video = (scratch / "clip.flv").string();
    // The video file does not exist, and the call succeeds all the same: the tree needs just its
    // name.
    EXPECT_TRUE(tree.SetCurrentFile(video));
    EXPECT_EQ(tree.GetState(), CResourceTree::State::Video);
    EXPECT_EQ(tree.GetCount(), 1u);
    const kvx::TreeItemId root = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(root), u"clip.flv");
    EXPECT_EQ(tree.GetItemImage(root), kvx::kImageVideo);
    EXPECT_EQ(tree.GetCheckState(root), kvx::kNoCheckBox);
    EXPECT_EQ(host.lastLoadFile, video);
    EXPECT_FALSE(IsMovieOpen());
}

TEST_F(TreeTest, OpenedFile_IsLoaded_AndARenameKeepsTheTree)
{
    const std::string path = test::WriteMovie(scratch, "mixed.swf", test::MixedResourceMovie());
    ASSERT_TRUE(tree.OpenFile(path, false));
    EXPECT_TRUE(tree.IsFileLoaded(path));
    // Paths are compared with case, so the same name in capitals counts as another file.
    EXPECT_FALSE(tree.IsFileLoaded((scratch / "MIXED.swf").string()));
    const size_t items = tree.GetCount();
    const std::string renamed = (scratch / "renamed.swf").string();
    // Nothing is renamed on disk here. The tree and the parser take over the new name without
    // reading the file again, which is why the item count stays the same.
    tree.OnFileNameChanged(renamed);
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), u"renamed.swf");
    EXPECT_EQ(tree.GetCount(), items);
    EXPECT_EQ(GetSwfParser()->GetSourcePath(), renamed);
    EXPECT_EQ(GetSwfParser()->GetSourceFileName(), "renamed.swf");
    EXPECT_TRUE(tree.IsFileLoaded(renamed));

    tree.ResetTree();
    EXPECT_EQ(tree.GetState(), CResourceTree::State::Empty);
    // Resetting the tree closes the global movie as well, not just the items.
    EXPECT_FALSE(IsMovieOpen());
}

// Opens each movie of the corpus lazily, expands it and compares the result with a full open.
// Movies that start with 'Z' are the ones expected to fail, and those must end in an empty tree
// after one message.
TEST(ResourceTreeCorpus, EveryMovieOpensLazilyAndFully_WithoutEmptyCategories)
{
    for (const auto& movie : test::CorpusMovies()) {
        SCOPED_TRACE(movie.filename().string());
        test::RecordingHost host;
        CResourceTree tree(host);
        const bool lazy = tree.OpenFile(movie.string(), true);
        // The first byte of the signature tells LZMA movies from the others; at() throws on an
        // empty file, so the corpus must not hold one.
        const bool zws = test::ReadBytes(movie).at(0) == 'Z';
        EXPECT_EQ(lazy, !zws);
        EXPECT_EQ(host.errors.size(), zws ? 1u : 0u);
        if (zws) {
            EXPECT_EQ(host.errors[0].first, 62190u);
            EXPECT_EQ(tree.GetState(), CResourceTree::State::Empty) << "nothing to expand and fail again";
            continue;
        }
        EXPECT_TRUE(tree.ExpandByUser(tree.GetRootItem(), true));
        // Taken as text before the second open, because that replaces the global movie this tree's
        // items refer to.
        const std::string dump = kvx::DumpTree(tree);
        EXPECT_EQ(dump.find("(0)"), std::string::npos);
        EXPECT_NE(tree.GetCategoryItem(TreeCategory::Frame), kNoItem);
        // A fresh full open gives the same tree.
        CResourceTree full(host);
        ASSERT_TRUE(full.OpenFile(movie.string(), false));
        // Compared from the first line break of the earlier dump onwards, so the text before it,
        // which belongs to the root, is left out.
        EXPECT_EQ(kvx::DumpTree(full).substr(dump.find('\n')), dump.substr(dump.find('\n')));
    }
    // This test has no fixture whose destructor would free the last movie.
    DeleteSwfParser();
}

} // namespace

} // namespace kvx
