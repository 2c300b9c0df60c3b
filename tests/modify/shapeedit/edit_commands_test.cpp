// The editing commands: grouping, stacking, the clipboard, the group menu
// with its designation paths, and Import/Export of shape files.
#include "modify/shapeedit/edit_commands.h"

#include "model/shape/shape.h"
#include "model/stream/o_bin_stream.h"
#include "modify/engine/replace_fixtures.h"
#include "modify/shapeedit/shape_edit_session.h"
#include "modify/shapeedit/shape_tools.h"
#include "shapeedit_fixtures.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Runs editing commands on a session that holds a loaded square as main shape and three boxes as
// characters 0 to 2. A command receives the session, the path of a group (empty for the top clip)
// and a selection of indexes, and the tests check that the selection still names the right items
// afterwards. Whole drawings are compared by the bytes they write, which shows that an undo
// restored everything or that a refused command changed nothing. The group menu test needs no
// session and builds its clip by hand.
std::vector<uint8_t> GroupStream(const EditGroup& group)
{
    oBinStream out;
    group.WriteToBinStream(out);
    return out.Flatten();
}

// The default style adds a 20-twip line, so an item's bounds reach 10 twips past the edges given
// here.
std::unique_ptr<zelShape> Box(int32_t left, int32_t top, int32_t size)
{
    return MakePrimitiveShape(ToolRectangle, ShapeToolParams(), ToolStyle(), {left, top}, {left + size, top + size});
}

class EditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The movie has to be on disk before it is opened, and the session needs the edited item
        // before EditedRecord can be loaded.
        shapeedit_test::WriteSquaresMovie(dir_.path() / "in.swf");
        movie_ = test::OpenMovie(dir_.path() / "in.swf");
        session_.SetTempFolder(dir_.path().string());
        session_.SetEditedItem(3, movie_.get(), test::FindDefinition(*movie_, 1));
        ASSERT_TRUE(session_.LoadCharacter(session_.EditedRecord()));
        // Three boxes beside the loaded square, drawn as tools draw them.
        session_.Change([](EditGroup& clip) {
            // The position is in the edges themselves and the placement is the identity, so
            // edgeBounds.left tells the boxes apart: 3000, 4000 and 5000.
            for (int32_t i = 0; i < 3; ++i) clip.AddShape(Box(3000 + 1000 * i, 0, 500), zelMatrix(), zelCxform());
        });
    }
    EditGroup& Clip() { return session_.Document().FrameClip(); }

    // Members are destroyed in reverse order: the session goes before the movie it was given a
    // pointer to, and the folder goes last.
    test::ScratchDir dir_;
    std::unique_ptr<CMySWFParse> movie_;
    ShapeEditSession session_;
};

TEST_F(EditCommandsTest, GroupingThenUngroupingGivesBackTheSameDrawingAndUndoes)
{
    const std::vector<uint8_t> before = GroupStream(Clip());
    EditSelection selection;
    selection.items = {0, 2};
    // The group takes index 0 and box 1 stays as index 1. Ungrouping puts the two members at 0 and
    // 1, ahead of box 1, so the stacking differs from the start; the two undos are what bring back
    // the same bytes.
    ASSERT_TRUE(GroupItems(session_, {}, selection));
    ASSERT_EQ(Clip().GetCharacterCount(), 2u);
    EXPECT_EQ(Clip().GetCharacter(0)->GetCharacterType(), EditTypeGroup);
    EXPECT_EQ(selection.items, std::vector<int32_t>{0});
    EXPECT_TRUE(CanUngroupItems(Clip(), selection));
    ASSERT_TRUE(UngroupItems(session_, {}, selection));
    EXPECT_EQ(selection.items, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Clip().GetCharacterCount(), 3u);
    ASSERT_TRUE(session_.History().Undo());
    ASSERT_TRUE(session_.History().Undo());
    EXPECT_EQ(GroupStream(Clip()), before);
    EXPECT_TRUE(session_.History().CanRedo());
}

TEST_F(EditCommandsTest, SelectAllThenDeleteEmptiesTheDrawing)
{
    EditSelection selection = SelectAllItems(Clip());
    // The main shape is listed as -1, before the characters.
    EXPECT_EQ(selection.items, (std::vector<int32_t>{-1, 0, 1, 2}));
    ASSERT_TRUE(DeleteItems(session_, {}, selection));
    EXPECT_TRUE(Clip().IsEmpty());
    EXPECT_TRUE(selection.Empty());
}

TEST_F(EditCommandsTest, StackingCommandsMoveTheSelectionThroughTheOrder)
{
    // Boxes 0, 1, 2 carry their left edges 3000, 4000, 5000.
    const auto order = [&] {
        std::vector<int32_t> lefts;
        for (const auto& character : Clip().Characters()) lefts.push_back(character->shape->edgeBounds.left / 1000);
        return lefts;
    };
    struct Case {
        int32_t parameter;
        std::vector<int32_t> selected;
        std::vector<int32_t> order;
        std::vector<int32_t> selectedAfter;
    };
    // Parameter 0 moves the item to the end of the list and 3 to its start, while 1 and 2 move it
    // one place towards the end or the start. For 0, the order 3, 4, 5 becomes 4, 5, 3 and the
    // selection follows from index 0 to 2.
    const Case cases[] = {
        {0, {0}, {4, 5, 3}, {2}}, {3, {2}, {5, 3, 4}, {0}}, {1, {0}, {4, 3, 5}, {1}}, {2, {2}, {3, 5, 4}, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        EditSelection selection;
        selection.items = c.selected;
        ASSERT_TRUE(LayoutItems(session_, {}, selection, 49, c.parameter));
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(selection.items, c.selectedAfter);
        // Without this undo the next case would not start from 3, 4, 5.
        session_.History().Undo();
    }
}

TEST_F(EditCommandsTest, AlignLeftLinesTheSelectionUpOnItsLeftmostEdge)
{
    EditSelection selection;
    selection.items = {0, 2};
    // Box 2 moves to box 0's left bound of 2990. Box 1 is not selected and keeps 4000 - 10 = 3990.
    ASSERT_TRUE(LayoutItems(session_, {}, selection, 48, 0));
    EXPECT_EQ(ItemBounds(Clip(), 2).left, ItemBounds(Clip(), 0).left);
    EXPECT_EQ(ItemBounds(Clip(), 1).left, 3990);
}

TEST_F(EditCommandsTest, PastingAGroupIntoItselfIsRefusedAndElsewhereAdds)
{
    EditSelection selection;
    selection.items = {0, 1};
    ASSERT_TRUE(GroupItems(session_, {}, selection));
    const std::vector<uint8_t> image = CopyItems(Clip(), {}, selection);
    const std::vector<uint8_t> before = GroupStream(Clip());
    EditSelection inside;
    // The path {0} leads into the very group that was copied, so the paste is refused with 3 and
    // the bytes stay the same. At the top level it returns 0, and the new item is selected at
    // index 2; bytes that are no clipboard image give 1.
    EXPECT_EQ(PasteItems(session_, {0}, image, inside), 3);
    EXPECT_EQ(GroupStream(Clip()), before);
    EXPECT_EQ(PasteItems(session_, {}, image, selection), 0);
    EXPECT_EQ(Clip().GetCharacterCount(), 3u);
    EXPECT_EQ(selection.items, std::vector<int32_t>{2});
    EXPECT_EQ(PasteItems(session_, {}, std::vector<uint8_t>{1, 2, 3}, selection), 1);
}

TEST(GroupMenu, NestedGroupsGivePopupsUniqueIdsAndDesignationPaths)
{
    EditGroup clip(EditTypeFrameClip);
    auto outer = std::make_unique<EditGroup>();
    outer->AddGroup(std::make_unique<EditGroup>(), zelMatrix(), zelCxform());
    outer->AddGroup(std::make_unique<EditGroup>(), zelMatrix(), zelCxform());
    clip.AddGroup(std::move(outer), zelMatrix(), zelCxform());
    clip.AddShape(Box(0, 0, 100), zelMatrix(), zelCxform());
    clip.AddGroup(std::make_unique<EditGroup>(), zelMatrix(), zelCxform());

    // Labels carry the index among all characters, not among groups: the shape at index 1 gets no
    // entry but still counts, so the last group is Group_2.
    const std::vector<GroupMenuEntry> menu = BuildGroupMenu(clip, u"Group");
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].label, u"Group_0");
    ASSERT_EQ(menu[0].children.size(), 2u);
    EXPECT_EQ(menu[0].children[0].label, u"Group_0_0");
    EXPECT_EQ(menu[0].children[1].label, u"Group_0_1");
    EXPECT_EQ(menu[1].label, u"Group_2");
    // Every entry has its own id, so the second nested entry and the third
    // top-level one no longer share 4121.
    EXPECT_EQ(menu[0].id, 4120);
    EXPECT_EQ(menu[0].children[0].id, 4121);
    EXPECT_EQ(menu[0].children[1].id, 4122);
    EXPECT_EQ(menu[1].id, 4123);
    EXPECT_TRUE(menu[0].children[0].children.empty() && menu[0].children[1].children.empty() &&
                menu[1].children.empty());

    // The conversion works on the text alone: Group_2_0 gets a path although that group is empty.
    // A label without a number, or with nothing before the underscore, gives an empty path.
    const std::pair<std::u16string, std::string> paths[] = {
        {u"Group_0_1", "C>0>1"}, {u"Group_2_0", "C>2>0"}, {u"Group", ""}, {u"_0", ""}};
    for (const auto& [label, path] : paths) EXPECT_EQ(GroupLabelToPath(label), path);
    EXPECT_EQ(GroupAtPath(clip, *ParseDesignationPath("C>0>1")), clip.GetCharacter(0)->group->GetCharacter(1)->group.get());
    EXPECT_FALSE(ParseDesignationPath("C>x"));
    // Index 1 is the shape, and a path can only lead through groups.
    EXPECT_EQ(GroupAtPath(clip, {1}), nullptr);

    EditGroup notAClip(EditTypeFrameClip + 100);
    EXPECT_TRUE(BuildGroupMenu(notAClip, u"Group").empty());
}

TEST_F(EditCommandsTest, ImportCentresOnTheFirstBoundsAndExportWritesAReadableFile)
{
    const std::string zls = (dir_.path() / "out.zls").string();
    ASSERT_TRUE(ExportShapeFile(session_, zls));
    const size_t count = Clip().GetCharacterCount();
    std::string error;
    // The exported drawing includes the boxes out to 5500, yet the import comes in as one item
    // centred on the first load, not on the current drawing.
    ASSERT_TRUE(ImportShapeFile(session_, zls, &error)) << error;
    EXPECT_TRUE(session_.Modified());
    ASSERT_EQ(Clip().GetCharacterCount(), count + 1);
    // The first load's square spans -20..2020: its centre is 1000.
    const Rect placed = ItemBounds(Clip(), int32_t(count));
    EXPECT_EQ((placed.left + placed.right) / 2, 1000);
    EXPECT_EQ((placed.top + placed.bottom) / 2, 1000);
}

TEST_F(EditCommandsTest, AnSvgFileInCapitalsIsConvertedAndABadFileChangesNothing)
{
    const fs::path svg = dir_.path() / "X.SVG";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is imported.
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
                       << R"(<rect x="0" y="0" width="100" height="50" fill="#ff0000"/></svg>)";
    const size_t count = Clip().GetCharacterCount();
    std::string error;
    ASSERT_TRUE(ImportShapeFile(session_, svg.string(), &error)) << error;
    ASSERT_EQ(Clip().GetCharacterCount(), count + 1);
    const Rect placed = ItemBounds(Clip(), int32_t(count));
    EXPECT_NEAR((placed.left + placed.right) / 2, 1000, 1);

    const std::vector<uint8_t> before = GroupStream(Clip());
    const fs::path bad = dir_.path() / "bad.zls";
    std::ofstream(bad) << "not a shape file";
    EXPECT_FALSE(ImportShapeFile(session_, bad.string(), &error));
    EXPECT_EQ(GroupStream(Clip()), before);
}

TEST_F(EditCommandsTest, AFailedExportLeavesNoFile)
{
    // No file can be created under /proc, so opening the target fails. The second export fails
    // because the drawing is empty, and it must not leave a file behind.
    EXPECT_FALSE(ExportShapeFile(session_, "/proc/shapeedit-export.zls"));
    session_.Change([](EditGroup& clip) { clip.Clear(); });
    const fs::path path = dir_.path() / "none.zls";
    EXPECT_FALSE(ExportShapeFile(session_, path.string()));
    EXPECT_FALSE(fs::exists(path));
}

} // namespace

namespace {

TEST_F(EditCommandsTest, FillStrokeAndEyedropperWorkOnWholeItems)
{
    ToolStyle green;
    green.fill = zelColor(0, 200, 0);
    green.lineWidth = 100;
    green.lineColor = zelColor(9, 9, 9);
    ASSERT_TRUE(FillItem(session_, {}, EditSelection::kMainShape, green));
    ASSERT_TRUE(StrokeItem(session_, {}, EditSelection::kMainShape, green));
    ToolStyle picked;
    ASSERT_TRUE(PickItemStyle(Clip(), EditSelection::kMainShape, picked));
    EXPECT_EQ(picked.fill->g, 200);
    EXPECT_EQ(picked.lineWidth, 100);
    EXPECT_EQ(picked.lineColor.r, 9);
    ToolStyle none;
    none.fill.reset();
    // A style without a fill is refused and must take no undo step: the two undos below have to
    // reach past both the line and the green fill to find red again.
    EXPECT_FALSE(FillItem(session_, {}, 0, none));
    // The boxes carry the default 20-twip line: the eyedropper finds it.
    EXPECT_TRUE(PickItemStyle(Clip(), 0, picked));
    EXPECT_EQ(picked.lineWidth, 20);
    session_.History().Undo();
    session_.History().Undo();
    ASSERT_TRUE(PickItemStyle(Clip(), EditSelection::kMainShape, picked));
    EXPECT_EQ(picked.fill->r, 255);
}

} // namespace

} // namespace kvx
