// The shape-edit ribbon page under a display, driven with real
// pointer events: buttons send their commands and show the window's enable
// and check rules, galleries choose tools, and the nested-group gallery
// previews the group under the pointer and edits the one clicked.
#include "shapeedit/shape_edit_ribbon_driver.h"

#include "shapeedit/squares_editor_fixture.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/gallery.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

namespace kvx {

namespace {

using namespace shapeedit_ids;

class ShapeEditRibbonTest : public SquaresEditorTest {
protected:
    // Wide enough for most panels of the ribbon.
    ShapeEditRibbonTest() : SquaresEditorTest(wxSize(1260, 600)), ribbon_(test::ShapeEditorRibbon(*window_)) {}

    bool Checked(int command)
    {
        window_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return window_->StateOf(command).checked;
    }
    bool Enabled(int command)
    {
        window_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return window_->StateOf(command).enabled;
    }
    int Selected(int gallery)
    {
        wxRibbonGallery* shown = ribbon_->GalleryOf(gallery);
        for (unsigned n = 0; n < shown->GetCount(); ++n)
            if (shown->GetSelection() == shown->GetItem(n)) return int(n);
        return -1;
    }
    EditGroup& Clip() { return window_->Session().Document().FrameClip(); }
    // The loaded square selected and grouped through the ribbon; the group
    // list then holds Group_0.
    void GroupTheSquare()
    {
        test::ClickAt(window_->Canvas(), window_->Canvas().GroupToClient(1000, 1000));
        ASSERT_FALSE(window_->Canvas().Selection().Empty());
        test::ClickShapeEditorButton(*window_, kGroup);
        for (int i = 0; i < 8 && window_->GroupMenuEntries().empty(); ++i) {
            wxMilliSleep(100);
            test::PumpEvents(5);
        }
        ASSERT_EQ(ribbon_->GalleryOf(kEditGrouped)->GetCount(), 1u);
    }

    ShapeEditRibbonPage* ribbon_;
};

TEST_F(ShapeEditRibbonTest, ButtonsRunTheirCommandsAndShowTheWindowsRules)
{
    ASSERT_NE(ribbon_, nullptr);
    EXPECT_TRUE(Checked(kSelect));
    EXPECT_FALSE(Enabled(kUndo));
    EXPECT_FALSE(Enabled(kGroup));

    // A command button acts: the square is grouped, and Undo comes on.
    GroupTheSquare();
    ASSERT_EQ(Clip().GetCharacterCount(), 1u);
    EXPECT_TRUE(Enabled(kUndo));
    test::ClickShapeEditorButton(*window_, kUndo);
    EXPECT_EQ(Clip().GetCharacterCount(), 0u);
    EXPECT_TRUE(Enabled(kRedo));

    // Toggles follow the window's current tool, whoever changes it.
    test::ClickShapeEditorButton(*window_, kSubselect);
    EXPECT_EQ(window_->CurrentTool(), kSubselect);
    EXPECT_TRUE(Checked(kSubselect));
    EXPECT_FALSE(Checked(kSelect));
    window_->RunCommand(kFill);
    EXPECT_TRUE(Checked(kFill));
    EXPECT_FALSE(Checked(kSubselect));
    // Clicking the current tool again leaves it on.
    test::ClickShapeEditorButton(*window_, kFill);
    EXPECT_TRUE(Checked(kFill));

    // A drop-down entry travels from its button bar to the window; the
    // pen button's main part then restarts the tool it was last given.
    wxCommandEvent entry(wxEVT_MENU, kAddAnchor);
    ribbon_->ButtonBarOf(kPenButton)->ProcessWindowEvent(entry);
    window_->RunCommand(kSelect);
    test::ClickShapeEditorButton(*window_, kPenButton);
    EXPECT_EQ(window_->Canvas().Tool(), ToolAddAnchor);
    EXPECT_TRUE(Checked(kPenButton));
    EXPECT_TRUE(test::SaveScreenshot("shapeedit-ribbon.png"));
}

TEST_F(ShapeEditRibbonTest, GalleryItemsChooseTheirToolsAndStayMarkedWhileCurrent)
{
    ASSERT_NE(ribbon_, nullptr);
    // Item 8 of the tool list is the five-point star; 22 the six-point one.
    const std::pair<unsigned, int32_t> stars[] = {{8, 5}, {22, 6}};
    for (const auto& [item, points] : stars) {
        test::ClickShapeEditorGalleryItem(*window_, kToolList, item);
        EXPECT_EQ(window_->CurrentTool(), kToolList) << item;
        EXPECT_EQ(window_->Canvas().Tool(), ToolStar) << item;
        EXPECT_EQ(window_->Canvas().Params().starPoints, points) << item;
        EXPECT_EQ(Selected(kToolList), int(item));
    }
    // Brush item 19: the square style at its smallest size.
    test::ClickShapeEditorGalleryItem(*window_, kBrush, 19);
    EXPECT_EQ(window_->CurrentTool(), kBrush);
    EXPECT_EQ(window_->Canvas().Params().brushSize, 50);
    EXPECT_EQ(window_->Canvas().Params().brushStyle, 1);
    EXPECT_EQ(Selected(kToolList), -1);
    window_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(Selected(kBrush), 19);
    test::ClickShapeEditorButton(*window_, kHand);
    EXPECT_EQ(Selected(kBrush), -1);
}

TEST_F(ShapeEditRibbonTest, HoveringANestedGroupPreviewsItLeavingRestoresAndAClickEditsIt)
{
    ASSERT_NE(ribbon_, nullptr);
    GroupTheSquare();
    ASSERT_FALSE(window_->Canvas().QuestPath());

    test::HoverShapeEditorGalleryItem(*window_, kEditGrouped, 0);
    EXPECT_EQ(window_->Canvas().QuestPath(), std::vector<size_t>{0});
    EXPECT_TRUE(test::SaveScreenshot("shapeedit-ribbon-group-preview.png"));
    // Away from the gallery: the drawing as it is edited again.
    test::ClickAt(window_->Canvas(), wxPoint(5, 5));
    EXPECT_FALSE(window_->Canvas().QuestPath());
    EXPECT_TRUE(window_->Canvas().EditPath().empty());

    test::ClickShapeEditorGalleryItem(*window_, kEditGrouped, 0);
    EXPECT_EQ(window_->Canvas().EditPath(), std::vector<size_t>{0});
    EXPECT_FALSE(window_->Canvas().QuestPath());
}

// Where an entry's first "_" stands decides what it does: at the start
// nothing, at the second character a preview only, later a preview and an
// edit.
TEST_F(ShapeEditRibbonTest, AGroupEntrysFirstUnderscore_DecidesWhetherItPreviewsAndEdits)
{
    GroupTheSquare();
    const struct {
        const char16_t* label;
        bool previews, edits;
    } entries[] = {{u"_0", false, false}, {u"a_0", true, false}, {u"ab_0", true, true}};
    for (const auto& entry : entries) {
        window_->PreviewData(entry.label);
        EXPECT_EQ(window_->Canvas().QuestPath().has_value(), entry.previews) << "entry " << (&entry - entries);
        window_->EndPreview();
        window_->EditData(entry.label);
        EXPECT_EQ(window_->Canvas().EditPath().size(), entry.edits ? 1u : 0u) << "entry " << (&entry - entries);
        window_->Canvas().ExitComponentEdit();
    }
}

// However narrow the window (the explorer pane beside it, say), every
// panel shows its whole title; what does not fit scrolls.
TEST_F(ShapeEditRibbonTest, PanelTitlesShowWhole_AtEveryWidth)
{
    for (int width : {1260, 900, 640, 480}) {
        frame_->SetSize(width, 600);
        frame_->Layout();
        test::PumpEvents();
        int panels = 0;
        for (wxWindow* child : ribbon_->GetChildren()) {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            if (!panel || panel->GetLabel().empty()) continue;
            ++panels;
            wxClientDC dc(panel);
            dc.SetFont(panel->GetArtProvider()->GetFont(wxRIBBON_ART_PANEL_LABEL_FONT));
            EXPECT_GT(panel->GetSize().x, dc.GetTextExtent(panel->GetLabel()).x + 4)
                << panel->GetLabel() << " at a width of " << width;
        }
        EXPECT_GE(panels, 8);
    }
}

} // namespace

} // namespace kvx
