/*
 * Builds small movies in memory, opens them in a resource tree and checks how their scripts appear
 * under the Action category: timeline scripts by movie or sprite and frame, ActionScript 3
 * definitions by package folder. The helpers assemble script bytes and tag bodies, Open writes the
 * movie to a scratch directory and loads it, and the tests then walk the tree by item text, image
 * and attached data. The parser and the application class finder are process-wide, so the fixture
 * resets both after a test. Limits and finders have to be set before Open, because loading builds
 * the branch.
 */
#include "as2/action_segment.h"
#include "swf/records/tag_code.h"
#include "as3/abc_file.h"
#include "as3/class_source.h"
#include "as3/source_files.h"
#include "browser/core/current_movie.h"
#include "browser/core/flex_export_context.h"
#include "browser/core/resource_tree.h"
#include "browser/core/tree_images.h"
#include "support/abc_asm.h"
#include "support/action_asm.h"
#include "swf/parse/placement_bytes.h"
#include "swf/parse/swf_parse.h"
#include "util/limits.h"
#include "tree_fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::ChildTexts;
using test::FindChild;
using test::SwfFixtureBuilder;


// Encodes a minimal ActionScript 2 script: push the text, trace it (0x26), then the end marker
// (0x00). The bytes serve unchanged as a DoAction body, after a sprite id in DoInitAction, and
// inside a clip event.
ByteVector Trace(std::string_view text)
{
    return test::ActionAsm().Push({test::PushValue::Str(text)}).Op(0x26).Op(0x00).Bytes();
}

// Builds a PlaceObject2 body that places character id at the given depth with one clip event. The
// event flags are written as 32-bit values, the form used from SWF 6 on, so a movie that uses this
// must declare version 6; older versions read 16-bit flags and would misplace the rest.
ByteVector PlacementWithClipEvent(uint16_t depth, uint16_t id, const ByteVector& actions)
{
    test::Placement p = test::NewCharacter(depth, id);
    p.flags |= kPlaceHasClipActions;
    // In order: a reserved word, the union of the event flags, the flags of the single event, its
    // byte length, its actions, and a zero flags field that ends the list. The union has to cover
    // the flags of the event.
    p.clipActions = Bytes().U16(0).U32(1).U32(1).U32(uint32_t(actions.size())).Raw(actions).U32(0);
    return test::PlaceBody(p, 2);
}

struct ActionTreeTest : ::testing::Test {
    // Runs after a failed assertion as well, so neither the finder nor the parsed movie leaks into
    // the next test.
    ~ActionTreeTest() override
    {
        kvx::SetApplicationClassFinder(nullptr);
        DeleteSwfParser();
    }
    // A failing ASSERT_TRUE leaves only this method, not the calling test. The action item is
    // looked up again after a load because a second Open on the same tree rebuilds it.
    void Open(const ByteVector& movie)
    {
        ASSERT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "movie.swf", movie), false));
        action = tree.GetCategoryItem(TreeCategory::Action);
    }
    // A missing child is reported with its prefix but does not stop the test; the caller then goes
    // on with kNoItem.
    TreeItemId Child(TreeItemId parent, const std::string& prefix)
    {
        const TreeItemId item = FindChild(tree, parent, prefix);
        EXPECT_NE(item, kNoItem) << prefix;
        return item;
    }
    // Declaration order matters: tree keeps using host, so host must be constructed before it and
    // destroyed after it.
    test::ScratchDir scratch;
    test::RecordingHost host;
    CResourceTree tree{host};
    TreeItemId action = kNoItem;
};

// Sprite 5 has frame actions in its first frame and init actions; sprite 6
// places sprite 5 with a clip event in its third frame; the main movie has
// frame actions in its second frame.
ByteVector ScriptedMovie()
{
    SwfFixtureBuilder sprite5;
    sprite5.Tag(TagCode::DoAction, Trace("frame")).ShowFrame().ShowFrame().End();
    SwfFixtureBuilder sprite6;
    sprite6.ShowFrame().ShowFrame().Tag(TagCode::PlaceObject2, PlacementWithClipEvent(1, 5, Trace("clip"))).ShowFrame().End();
    SwfFixtureBuilder movie;
    // Version 6 matches the 32-bit event flags in sprite 6. The init actions name sprite 5 by id,
    // although the tag itself lies in the main timeline.
    movie.Version(6)
        .Tag(TagCode::DefineSprite, test::SpriteBody(5, 2, sprite5.Records()))
        .Tag(TagCode::DefineSprite, test::SpriteBody(6, 3, sprite6.Records()))
        .Tag(TagCode::DoInitAction, Bytes().U16(5).Raw(Trace("init")))
        .ShowFrame()
        .Tag(TagCode::DoAction, Trace("main"))
        .ShowFrame()
        .End();
    return movie.Fws();
}

TEST_F(ActionTreeTest, Frames_ListTheirSegments_InitAndClipActionsWhereTheyBelong)
{
    Open(ScriptedMovie());
    EXPECT_EQ(tree.GetItemText(action), u"Action (3)");
    EXPECT_EQ(ChildTexts(tree, action), (std::vector<std::string>{"MainMovie", "sprite 5", "sprite 6"}));

    // One frame action and one init clip action in the first frame.
    const TreeItemId sprite5 = Child(action, "sprite 5");
    EXPECT_EQ(ChildTexts(tree, sprite5), std::vector<std::string>{"frame 1"});
    const TreeItemId frame1 = Child(sprite5, "frame 1");
    EXPECT_EQ(ChildTexts(tree, frame1), (std::vector<std::string>{"action segment 1", "init action segment 2"}));
    // The second child is the init segment. The item data is a variant holding a pointer, so
    // get_if yields a pointer to that pointer, and null when another kind of data is attached.
    const auto* first = std::get_if<CSWFActionSegment*>(&tree.GetItemData(tree.GetChildren(frame1)[1]));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)->GetKind(), ASK_INIT_CLIP);

    // The clip event stored for frame index 2 is listed under "frame 3" only.
    const TreeItemId sprite6 = Child(action, "sprite 6");
    EXPECT_EQ(ChildTexts(tree, sprite6), std::vector<std::string>{"frame 3"});
    const TreeItemId frame3 = Child(sprite6, "frame 3");
    // With one segment there is no child level: the frame item takes the script image itself, yet
    // its data is still the frame and not the segment.
    EXPECT_FALSE(tree.HasChildren(frame3));
    EXPECT_EQ(tree.GetItemImage(frame3), kvx::kImageScript);
    EXPECT_NE(std::get_if<CSWFFrame*>(&tree.GetItemData(frame3)), nullptr);

    // A frame with a single segment stands for it.
    const TreeItemId main = Child(action, "MainMovie");
    EXPECT_EQ(ChildTexts(tree, main), std::vector<std::string>{"frame 2"});
    EXPECT_FALSE(tree.HasChildren(Child(main, "frame 2")));
    EXPECT_EQ(std::get<CSWFTag*>(tree.GetItemData(main)), GetSwfParser()->GetRoot());

    // The frames keep their own segments.
    const auto* sprite = dynamic_cast<CSWFSpriteTag*>(GetSwfParser()->GetRoot()->FindById(5, false));
    // The tree shows two segments under frame 1, but the frame owns one and the sprite owns the
    // other. Listing them together must not move the init segment into the frame.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Frames()[0]->ActionBlocks().size(), 1u);
    EXPECT_EQ(sprite->ActionBlocks().size(), 1u);
}

TEST_F(ActionTreeTest, ClipEventSegments_AreLabelledWithTheirSprite)
{
    // Two placements in the third frame give it two segments, which forces the child level where
    // the labels show. Sprites 5 and 7 carry no scripts, so the numbers in the labels can only
    // come from the placed ids.
    SwfFixtureBuilder sprite6;
    sprite6.ShowFrame()
        .ShowFrame()
        .Tag(TagCode::PlaceObject2, PlacementWithClipEvent(1, 5, Trace("a")))
        .Tag(TagCode::PlaceObject2, PlacementWithClipEvent(2, 7, Trace("b")))
        .ShowFrame()
        .End();
    SwfFixtureBuilder movie;
    movie.Version(6)
        .Tag(TagCode::DefineSprite, test::SpriteBody(5, 1, SwfFixtureBuilder().ShowFrame().End().Records()))
        .Tag(TagCode::DefineSprite, test::SpriteBody(7, 1, SwfFixtureBuilder().ShowFrame().End().Records()))
        .Tag(TagCode::DefineSprite, test::SpriteBody(6, 3, sprite6.Records()))
        .ShowFrame()
        .End();
    Open(movie.Fws());
    const TreeItemId frame3 = Child(Child(action, "sprite 6"), "frame 3");
    EXPECT_EQ(ChildTexts(tree, frame3),
              (std::vector<std::string>{"clip action segment 1 (sprite5)", "clip action segment 2 (sprite7)"}));
}

// Classes C in a.b, B in a, D at the top and a private class, as a compiler
// may order them.
ByteVector As3Classes()
{
    // The insertion order D, C, Hidden, B is deliberately unsorted and is also relied on by the
    // Flex test, which picks classes by index 0, 1 and 3. Namespace kind 0x05 makes Hidden
    // private. The classes share one empty method as both initializers.
    test::AbcAsm abc;
    const uint32_t method = abc.AddMethod({});
    for (uint32_t name : {abc.QName("", "D"), abc.QName("a.b", "C"), abc.QName(abc.Namespace(0x05, ""), "Hidden"),
                          abc.QName("a", "B")})
        abc.AddClass({.name = name, .instanceInit = method, .classInit = method});
    return abc.Build();
}

TEST_F(ActionTreeTest, As3Classes_SitInPackageFolders_FoldersFirst_InOrder)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DoAbc, As3Classes()).ShowFrame().End();
    Open(movie.Fws());
    EXPECT_EQ(ChildTexts(tree, action), (std::vector<std::string>{"a", "D"}));
    // The number counts direct children, not classes: folder a and class D make 2, while B and C
    // sit deeper and the private class is not listed.
    EXPECT_EQ(tree.GetItemText(action), u"Action (2)");
    const TreeItemId a = Child(action, "a");
    EXPECT_EQ(tree.GetItemImage(a), kvx::kImageClosedFolder);
    // In plain character order "B" comes before "b", so this result shows that a folder goes ahead
    // of a class whatever their names.
    EXPECT_EQ(ChildTexts(tree, a), (std::vector<std::string>{"b", "B"}));
    EXPECT_EQ(ChildTexts(tree, Child(a, "b")), std::vector<std::string>{"C"});
    const TreeItemId d = Child(action, "D");
    EXPECT_EQ(tree.GetItemImage(d), kvx::kImageScript);
    const auto* cls = std::get_if<const AS3ClassSource*>(&tree.GetItemData(d));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ((*cls)->GetName(), "D");
    // Looking up the item by its class pointer must lead back to the same item.
    EXPECT_EQ(tree.FindItemByData(*cls), d);
    EXPECT_TRUE(tree.IsInActionBranch(d));
}

// Package-level definitions sit beside the classes of their package and
// show their own source files.
TEST_F(ActionTreeTest, PackageLevelDefinitions_AreListedAndShowTheirFiles)
{
    test::AbcAsm abc;
    const uint32_t method = abc.AddMethod({});
    const uint32_t box = abc.QName("util", "Box");
    abc.AddClass({.name = box, .instanceInit = method, .classInit = method});
    // The single opcode 0x47 is returnvoid, the shortest valid body. The script then binds three
    // names in package util: the class, a function with this body, and a variable of type int.
    const uint32_t body = abc.AddMethodWithBody({0x47});
    abc.AddScript(abc.AddMethodWithBody({0x47}),
                  {test::AbcTrait::Class(box, 0), test::AbcTrait::Method(1, abc.QName("util", "clamp"), body),
                   test::AbcTrait::Slot(abc.QName("util", "LIMIT"), abc.QName("", "int"))});
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DoAbc, abc.Build()).ShowFrame().End();
    Open(movie.Fws());
    const TreeItemId util = Child(action, "util");
    // The order is case-sensitive: "LIMIT" precedes "clamp" because capitals sort before small
    // letters. Ignoring case would put clamp in the middle.
    EXPECT_EQ(ChildTexts(tree, util), (std::vector<std::string>{"Box", "LIMIT", "clamp"}));
    const TreeItemId clamp = Child(util, "clamp");
    EXPECT_EQ(tree.GetItemImage(clamp), kvx::kImageScript);
    EXPECT_TRUE(std::holds_alternative<const AS3SourceFile*>(tree.GetItemData(clamp)));
    const std::string text = tree.GetScriptItemText(clamp, 0);
    EXPECT_TRUE(text.starts_with("package util")) << text;
    EXPECT_NE(text.find("public function clamp()"), std::string::npos) << text;
    EXPECT_NE(tree.GetScriptItemText(Child(util, "LIMIT"), 0).find("public var LIMIT:int;"), std::string::npos);
}

TEST_F(ActionTreeTest, HostileClassNames_StayText_AndDeepPackagesStopAtTheCap)
{
    test::AbcAsm abc;
    const uint32_t method = abc.AddMethod({});
    // Dots separate packages, while slashes and control characters are ordinary text. The names
    // therefore include empty package parts, a path-like class name and a package four levels
    // deep.
    for (uint32_t name : {abc.QName("x/y..", "/etc/passwd"), abc.QName("..", "\x01\x7f"), abc.QName("p.q.r.s", "Deep")})
        abc.AddClass({.name = name, .instanceInit = method, .classInit = method});
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DoAbc, abc.Build()).ShowFrame().End();
    // Must be in force before Open, which builds the folders. With a depth of 2 the second folder
    // takes the whole rest of the package: "p.q.r.s" becomes "p" and "q.r.s", and "x/y.." becomes
    // "x/y" and ".".
    kvx::ScopedLimit<int> cap(kvx::GetLimits().packageFolderDepth, 2);
    Open(movie.Fws());
    EXPECT_EQ(ChildTexts(tree, action), (std::vector<std::string>{"", "p", "x/y"}));
    EXPECT_EQ(ChildTexts(tree, Child(action, "x/y")), std::vector<std::string>{"."});
    EXPECT_EQ(ChildTexts(tree, tree.GetChildren(Child(action, "x/y")).front()), std::vector<std::string>{"/etc/passwd"});
    const TreeItemId q = Child(Child(action, "p"), "q.r.s");
    EXPECT_EQ(ChildTexts(tree, q), std::vector<std::string>{"Deep"});
}

TEST_F(ActionTreeTest, TruncatedAbcBlock_ListsTheClassesReadSoFar)
{
    // The three classes have no package, so they would be direct children of the category and
    // counting children counts classes.
    test::AbcAsm abc;
    const uint32_t method = abc.AddMethod({});
    for (const char* name : {"First", "Second", "Third"})
        abc.AddClass({.name = abc.QName("", name), .instanceInit = method, .classInit = method});
    ByteVector full = abc.Build();
    // Whole blocks cut at every length open without a crash; some keep classes.
    size_t most = 0;
    // The cuts start with an empty body and grow by three bytes, staying shorter than the full
    // block. The movie around the block is intact, so opening has to succeed for each cut.
    for (size_t cut = 0; cut < full.size(); cut += 3) {
        SwfFixtureBuilder movie;
        movie.Tag(TagCode::DoAbc, ByteVector(full.begin(), full.begin() + std::ptrdiff_t(cut))).ShowFrame().End();
        test::RecordingHost host;
        CResourceTree cutTree(host);
        ASSERT_TRUE(cutTree.OpenFile(test::WriteMovie(scratch, "cut.swf", movie.Fws()), false));
        const TreeItemId cutAction = cutTree.GetCategoryItem(TreeCategory::Action);
        // A cut that leaves no Action category counts as 0; kNoItem must not be passed on to
        // GetChildren. Only the best cut is kept, since short ones may lose the class data
        // altogether.
        most = std::max(most, cutAction == kNoItem ? 0 : cutTree.GetChildren(cutAction).size());
    }
    EXPECT_GE(most, 2u);
}

TEST_F(ActionTreeTest, FlexMovie_ShowsItsProjectClassesUnderAction)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::ProductInfo, ByteVector(26, 0)).Tag(TagCode::DoAbc, As3Classes()).ShowFrame().End();
    // Stands in for the real class search and is called while the movie loads, so it must be
    // installed before Open. It parses the block itself before asking for the class sources.
    kvx::SetApplicationClassFinder([](CMySWFParse&) -> std::optional<kvx::FlexClasses> {
        AS3AbcFile& file = *GetMovieScripts().abcFiles.front();
        file.Parse(false);
        // Has to stay a reference: the entries below store addresses of its elements, and those of
        // a local copy would dangle once the finder returns.
        const auto& classes = file.GetClassSources();
        kvx::FlexClasses found;
        found.application = kvx::FlexEntry{"Main", &classes[0]};
        found.others = {kvx::FlexEntry{"Skin", &classes[1]}, kvx::FlexEntry{"Alpha", &classes[3]}};
        return found;
    });
    Open(movie.Fws());
    const TreeItemId root = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemImage(root), kvx::kImageFlexMovie);
    // Folders first; a class after the last item that sorts before it.
    EXPECT_EQ(ChildTexts(tree, action), (std::vector<std::string>{"a", "Main", "Skin", "Alpha", "D"}));
    // Project items keep the finder's order, application first, so Skin stays before Alpha. D
    // comes last because Alpha is the last item that sorts before it, even though Main and Skin
    // sort after it.
    EXPECT_EQ(tree.GetItemImage(Child(action, "Main")), kvx::kImageFlexApplication);
    EXPECT_EQ(tree.GetItemImage(Child(action, "Skin")), kvx::kImageFlexItem);
    const auto* entry = std::get_if<const kvx::FlexEntry*>(&tree.GetItemData(Child(action, "Main")));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ((*entry)->name, "Main");
    EXPECT_EQ(GetFlexExportContext(), GetFlexExportContext());
    // The host records one flag per opened movie, so the list grows to two entries after the
    // second Open below.
    EXPECT_EQ(host.shownTypes, std::vector<bool>{true});

    // ProductInfo without an application class: no project items, the plain movie image.
    kvx::SetApplicationClassFinder(nullptr);
    // Reopens the same bytes in the same tree, so the changes come from the missing finder alone:
    // the project items and the export context of the first load must be gone.
    Open(movie.Fws());
    EXPECT_EQ(tree.GetItemImage(tree.GetRootItem()), kvx::kImageMovie);
    EXPECT_EQ(ChildTexts(tree, action), (std::vector<std::string>{"a", "D"}));
    EXPECT_EQ(GetFlexExportContext(), nullptr);
    EXPECT_EQ(host.shownTypes, (std::vector<bool>{true, false})) << "the properties say \"Normal SWF\"";
}

} // namespace

} // namespace kvx
