// The shape edit window in the program, with real clicks where the window
// takes them: Edit on a shape opens the editor in the preview area, a drawn
// and moved rectangle is finished into a pending shape replacement, Save as
// writes it and the saved movie differs from the opened one in that shape
// alone.
#include "edit_save_fixture.h"

#include "appcore/app_profile.h"
#include "app/shell/decompiler_ribbon.h"
#include "app/shell/open_path.h"
#include "app/shell/ribbon_layout.h"
#include "appui/message_box.h"
#include "browser/core/current_movie.h"
#include "browser/core/pending_edits.h"
#include "browser/pane/resource_bar.h"
#include "modify/shapeedit/edit_group.h"
#include "modify/shapeedit/shape_edit_session.h"
#include "preview/core/player_host.h"
#include "preview/pane/child_view.h"
#include "preview/pane/flash_dlg.h"
#include "shape_editor_driver.h"
#include "shapeedit/shape_edit_ribbon.h"
#include "shapeedit/shape_edit_window.h"
#include "shapeedit/style_edit_wnd.h"
#include "controls/color_mixer_bar.h"
#include "controls/flat_color_button.h"
#include "controls/swatch_popup.h"
#include "swf/records/define_shape.h"
#include "swf/records/record_reader.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "ui_actions.h"

#include <fstream>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

class ShapeEditHostTest : public test::EditSaveFrameTest {
protected:
    void OpenKitMovie()
    {
        moviePath = (scratch / "layers.swf").string();
        const test::kit::Movie bytes = test::kit::MaskWithTwoLayers();
        std::ofstream(moviePath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        ASSERT_TRUE(OpenPathInExplorer(wxString::FromUTF8(moviePath)));
        test::PumpEvents();
        pane = frame->GetResourcePane();
        tree = pane->GetResourceTree();
        ASSERT_EQ(tree->GetCurrentPath(), moviePath);
        editor = frame->GetChildView()->EditGraph();
    }
    TreeItemId ShapeItem(size_t index) const
    {
        return tree->GetChildren(tree->GetCategoryItem(TreeCategory::Shape)).at(index);
    }
    CSWFTag* RecordOf(TreeItemId item) const { return std::get<CSWFTag*>(tree->GetItemData(item)); }
    // A real click on the item's text in the tree.
    void ClickItem(TreeItemId item) { test::ClickTreeItem(*pane, item); }
    // A real click on the item's text, then Edit from the pane's menu.
    void ClickAndEdit(TreeItemId item)
    {
        ClickItem(item);
        ASSERT_TRUE(pane->CanEditSelection());
        wxCommandEvent edit(wxEVT_MENU, CResourceBar::kEdit);
        pane->GetEventHandler()->ProcessEvent(edit);
        test::PumpEvents();
    }
    void ClickButton(int command) { test::ClickShapeEditorButton(*editor, command); }
    // Draws a rectangle below and right of the drawing.
    void DrawRectangleBeside()
    {
        test::ClickShapeEditorGalleryItem(*editor, shapeedit_ids::kToolList, 5);
        const Rect bounds = Clip().GetBounds();
        const wxPoint corner = CanvasPoint(bounds.right, bounds.bottom) + wxPoint(10, 10);
        test::DragFromTo(editor->Canvas(), corner, corner + wxPoint(40, 20));
        test::PumpEvents();
    }
    wxPoint CanvasPoint(int32_t x, int32_t y) const { return editor->Canvas().GroupToClient(x, y); }
    EditGroup& Clip() const { return editor->Session().Document().FrameClip(); }

    std::string moviePath;
    CResourceBar* pane = nullptr;
    kvx::CResourceTree* tree = nullptr;
    ShapeEditWindow* editor = nullptr;
};

TEST_F(ShapeEditHostTest, DrawMoveFinishAndSaveAs_TheSavedMovieChangesThatShapeAlone)
{
    Build();
    OpenKitMovie();
    const std::vector<test::RecordCopy> before = test::CopyRecords(moviePath);
    const TreeItemId shape = ShapeItem(1);
    const uint16_t shapeId = RecordOf(shape)->characterId;
    kvx::TwipsRect original;
    ASSERT_TRUE(GetSwfParser()->ExportTagAsSwf((scratch / "alone.swf").string(), *RecordOf(shape), original, true));

    ClickAndEdit(shape);
    ASSERT_EQ(frame->GetChildView()->GetMode(), CChildView::Mode::Edit);
    ASSERT_TRUE(editor->IsShownOnScreen());
    EXPECT_FALSE(frame->GetChildView()->FlashHost()->IsShown());
    // Shapes are greyed while one is open.
    EXPECT_FALSE(pane->CanEditSelection());

    // A rectangle drawn beside the shape, then moved by its middle.
    test::ClickShapeEditorGalleryItem(*editor, shapeedit_ids::kToolList, 5);
    EXPECT_EQ(editor->CurrentTool(), shapeedit_ids::kToolList);
    const Rect bounds = Clip().GetBounds();
    const wxPoint corner = CanvasPoint(bounds.right, bounds.bottom) + wxPoint(10, 10);
    test::DragFromTo(editor->Canvas(), corner, corner + wxPoint(40, 20));
    test::PumpEvents();
    ASSERT_EQ(Clip().GetCharacterCount(), 1u);
    ClickButton(shapeedit_ids::kSelect);
    const Rect drawn = Clip().GetBounds();
    test::DragFromTo(editor->Canvas(), corner + wxPoint(20, 10), corner + wxPoint(60, 30));
    test::PumpEvents();
    EXPECT_EQ(Clip().GetBounds().right - drawn.right, 40 * 20) << "the rectangle moved 40 pixels";
    test::SaveScreenshot("shape-edit-host.png");

    ClickButton(shapeedit_ids::kFinishEdit);
    EXPECT_EQ(frame->GetChildView()->GetMode(), CChildView::Mode::Player);
    ASSERT_EQ(tree->pendingEdits.GetCount(), 1u);
    EXPECT_EQ(tree->pendingEdits.Records().front().kind, ReplaceKindShape);
    EXPECT_TRUE(kvx::IsMarked(*tree, shape));
    EXPECT_TRUE(pane->CanEditSelection());
    // The edited preview plays framed by the character's own bounds, not by
    // the grown drawing's.
    const kvx::FramePixelRect frameRect{original.xmin / 20, original.xmax / 20, original.ymin / 20, original.ymax / 20};
    EXPECT_EQ(frame->GetChildView()->GetPlayer().GetMovieRect(), frameRect);
    CSWFParse preview;
    ASSERT_TRUE(preview.ParseFile(tree->pendingEdits.Lookup(shape)->tempMovie, true));
    const kvx::TwipsRect& grown = preview.GetStageRect();
    EXPECT_NE((kvx::FramePixelRect{grown.xmin / 20, grown.xmax / 20, grown.ymin / 20, grown.ymax / 20}), frameRect);

    const std::string saved = (scratch / "saved.swf").string();
    frame->SetSavePathChooser([&](const wxString&, const wxString&) { return wxString::FromUTF8(saved); });
    wxCommandEvent saveAs(wxEVT_MENU, CMainFrame::kSaveAsMenuId);
    frame->GetEventHandler()->ProcessEvent(saveAs);
    for (int i = 0; i < 600 && tree->GetCurrentPath() != saved; ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield();
    }
    ASSERT_EQ(tree->GetCurrentPath(), saved);
    ASSERT_TRUE(messages.empty()) << messages[0];

    const std::vector<test::RecordCopy> after = test::CopyRecords(saved);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        if (before[i].id == shapeId && before[i].code != 0) {
            EXPECT_NE(after[i].body, before[i].body) << i;
        } else if (before[i].code != 39) {
            EXPECT_EQ(after[i].bytes, before[i].bytes) << "record " << i;
        }
    }
}

TEST_F(ShapeEditHostTest, SaveWhileEditing_QueuesFirst_DiscardDropsTheDrawing_EscapeMidDragMovesNothing)
{
    Build();
    OpenKitMovie();
    const TreeItemId shape = ShapeItem(0);
    ClickAndEdit(shape);
    ASSERT_EQ(frame->GetChildView()->GetMode(), CChildView::Mode::Edit);

    // Escape while the button is down drops the drag: the shape stays put.
    ClickButton(shapeedit_ids::kSelect);
    const Rect bounds = Clip().GetBounds();
    const wxPoint middle = CanvasPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    {
        test::KeepApartFromLastClick(editor->Canvas().ClientToScreen(middle));
        wxUIActionSimulator input;
        input.MouseMove(editor->Canvas().ClientToScreen(middle));
        test::PumpEvents();
        input.MouseDown();
        test::PumpEvents();
        input.MouseMove(editor->Canvas().ClientToScreen(middle + wxPoint(30, 30)));
        test::PumpEvents();
        // The key as the canvas gets it; the button is really down.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(&editor->Canvas());
        editor->Canvas().GetEventHandler()->ProcessEvent(escape);
        input.MouseUp();
        test::NoteMouseRelease();
        test::PumpEvents();
    }
    EXPECT_EQ(Clip().GetBounds(), bounds);
    EXPECT_FALSE(editor->Session().HasUnsavedEdits());

    // Delete on the selected shape is an edit; Save as queues it first.
    test::ClickAt(editor->Canvas(), middle);
    test::PumpEvents();
    ASSERT_FALSE(editor->Canvas().Selection().Empty());
    test::ClickShapeEditorGalleryItem(*editor, shapeedit_ids::kToolList, 5);
    const wxPoint corner = CanvasPoint(bounds.right, bounds.bottom) + wxPoint(10, 10);
    test::DragFromTo(editor->Canvas(), corner, corner + wxPoint(40, 20));
    test::PumpEvents();
    ASSERT_TRUE(editor->Session().HasUnsavedEdits());
    frame->SetSavePathChooser([](const wxString&, const wxString&) { return wxString(); });
    frame->OnSaveAs();
    EXPECT_EQ(tree->pendingEdits.GetCount(), 1u) << "queued before the save, kept when the save is cancelled";
    EXPECT_EQ(frame->GetChildView()->GetMode(), CChildView::Mode::Edit);

    // Discarding every edit drops the drawing too, so leaving the editor
    // queues nothing again.
    frame->OnDiscardModifications();
    test::PumpEvents();
    EXPECT_EQ(tree->pendingEdits.GetCount(), 0u);
    EXPECT_FALSE(kvx::IsMarked(*tree, shape));
    EXPECT_FALSE(editor->Session().HasUnsavedEdits());
    frame->GetChildView()->ShowPlayerMode();
    EXPECT_EQ(tree->pendingEdits.GetCount(), 0u);
    ASSERT_TRUE(messages.empty()) << messages[0];
}

TEST_F(ShapeEditHostTest, AnotherShapeSelectedWhileEditing_QueuesTheFirstAndEditsTheSecond)
{
    Build();
    OpenKitMovie();
    const TreeItemId first = ShapeItem(0);
    const TreeItemId second = ShapeItem(1);
    ShapeEditSession fresh;
    fresh.SetEditedItem(second, GetSwfParser(), RecordOf(second));
    ASSERT_TRUE(fresh.LoadCharacter(RecordOf(second)));
    const Rect secondBounds = fresh.Document().FrameClip().GetBounds();

    ClickAndEdit(first);
    ASSERT_EQ(frame->GetChildView()->GetMode(), CChildView::Mode::Edit);
    DrawRectangleBeside();
    ASSERT_TRUE(editor->Session().HasUnsavedEdits());
    ASSERT_NE(Clip().GetBounds(), secondBounds);

    ClickItem(second);
    test::PumpEvents();
    EXPECT_EQ(frame->GetChildView()->GetMode(), CChildView::Mode::Edit);
    EXPECT_TRUE(editor->IsShownOnScreen());
    ASSERT_EQ(tree->pendingEdits.GetCount(), 1u);
    EXPECT_TRUE(tree->pendingEdits.HasEntry(first));
    EXPECT_TRUE(kvx::IsMarked(*tree, first));
    EXPECT_FALSE(kvx::IsMarked(*tree, second));
    EXPECT_EQ(editor->Session().EditedItem(), second);
    EXPECT_EQ(Clip().GetBounds(), secondBounds);
    EXPECT_FALSE(editor->Session().HasUnsavedEdits());

    // Back on the first shape, the editor shows its queued edit.
    ClickItem(first);
    test::PumpEvents();
    EXPECT_EQ(editor->Session().EditedItem(), first);
    EXPECT_EQ(Clip().GetCharacterCount(), 1u) << "the drawn rectangle";
    EXPECT_EQ(tree->pendingEdits.GetCount(), 1u);
    ASSERT_TRUE(messages.empty()) << messages[0];
}

// The pen button's picture as the ribbon shows it now.
wxImage PenButtonPicture(ShapeEditRibbonPage& page)
{
    wxRibbonButtonBar* bar = page.ButtonBarOf(shapeedit_ids::kPenButton);
    bar->Update();
    const wxRect rect = bar->GetItemRect(shapeedit_ids::kPenButton);
    wxBitmap copy(rect.GetSize(), 24);
    wxMemoryDC to(copy);
    wxClientDC from(bar);
    to.Blit(wxPoint(0, 0), rect.GetSize(), &from, rect.GetTopLeft());
    to.SelectObject(wxNullBitmap);
    return copy.ConvertToImage();
}

// The shape page of the main ribbon comes to the front with the editor and
// goes with it, leaving File in front; hiding it when it is not shown
// leaves the page the user is on. Its pen button shows the pen tool last
// chosen, and its main part runs that tool again.
TEST_F(ShapeEditHostTest, TheShapePage_ComesAndGoesWithTheEditor_ThePenButtonFollowsItsTool)
{
    namespace rl = ribbon_layout;
    constexpr size_t kViewPage = 3;
    Build();
    OpenKitMovie();
    DecompilerRibbon& ribbon = *frame->GetRibbon();
    EXPECT_FALSE(ribbon.ContextPageShown());
    ribbon.SetActivePage(kViewPage);
    ribbon.ShowContextCategory(false);
    EXPECT_EQ(ribbon.GetActivePage(), int(kViewPage));

    ClickAndEdit(ShapeItem(0));
    ASSERT_TRUE(frame->IsEditingShape());
    ShapeEditRibbonPage* page = test::ShapeEditorRibbon(*editor);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(ribbon.ContextPageShown());
    EXPECT_EQ(ribbon.GetActivePage(), ribbon.GetPageNumber(page));
    EXPECT_TRUE(ribbon.IsPageHighlighted(size_t(ribbon.GetPageNumber(page))));

    // Add Anchor Point, then Delete Anchor Point from the pen's drop-down:
    // the button shows each in turn, and its main part runs the last.
    const wxImage pen = PenButtonPicture(*page);
    std::vector<wxImage> shown;
    for (int tool : {shapeedit_ids::kAddAnchor, shapeedit_ids::kDeleteAnchor}) {
        wxCommandEvent entry(wxEVT_MENU, tool);
        page->ButtonBarOf(shapeedit_ids::kPenButton)->ProcessWindowEvent(entry);
        test::PumpEvents();
        EXPECT_EQ(editor->PenButtonTool(), tool);
        shown.push_back(PenButtonPicture(*page));
    }
    EXPECT_NE(shown[0].GetData(), nullptr);
    EXPECT_FALSE(std::equal(pen.GetData(), pen.GetData() + pen.GetWidth() * pen.GetHeight() * 3, shown[0].GetData()));
    EXPECT_FALSE(std::equal(shown[0].GetData(), shown[0].GetData() + pen.GetWidth() * pen.GetHeight() * 3,
                            shown[1].GetData()));
    ClickButton(shapeedit_ids::kSelect);
    EXPECT_EQ(editor->Canvas().Tool(), ToolSelect);
    ClickButton(shapeedit_ids::kPenButton);
    EXPECT_EQ(editor->Canvas().Tool(), ToolDeleteAnchor);
    test::SaveScreenshot("shape-edit-context-page.png");

    // The user looks at View while editing; finishing the edit hides the
    // page and brings File to the front.
    ribbon.SetActivePage(kViewPage);
    wxCommandEvent finish(wxEVT_MENU, shapeedit_ids::kFinishEdit);
    frame->GetChildView()->GetEventHandler()->ProcessEvent(finish);
    test::PumpEvents();
    EXPECT_FALSE(frame->IsEditingShape());
    EXPECT_FALSE(ribbon.ContextPageShown());
    EXPECT_EQ(ribbon.GetActivePage(), int(rl::kFirstShownPage));
}

// View > Properties Bar works while a shape is edited: it shows and hides
// the properties pane, which goes when the editor closes.
TEST_F(ShapeEditHostTest, ThePropertiesBar_ShowsItsPaneWhileAShapeIsEdited)
{
    Build();
    OpenKitMovie();
    wxMenuBar& menus = *frame->GetMenuBar();
    menus.UpdateMenus();
    EXPECT_FALSE(menus.IsEnabled(CMainFrame::kPropertiesBarMenuId));

    // The pane comes with the editor; the command hides it and brings it back.
    ClickAndEdit(ShapeItem(0));
    ASSERT_TRUE(frame->IsEditingShape());
    EXPECT_TRUE(frame->IsPaneShown(CMainFrame::kPropertiesId));
    menus.UpdateMenus();
    ASSERT_TRUE(menus.IsEnabled(CMainFrame::kPropertiesBarMenuId));
    EXPECT_TRUE(menus.IsChecked(CMainFrame::kPropertiesBarMenuId));
    wxCommandEvent toggle(wxEVT_MENU, CMainFrame::kPropertiesBarMenuId);
    frame->GetEventHandler()->ProcessEvent(toggle);
    test::PumpEvents();
    EXPECT_FALSE(frame->IsPaneShown(CMainFrame::kPropertiesId));
    menus.UpdateMenus();
    EXPECT_FALSE(menus.IsChecked(CMainFrame::kPropertiesBarMenuId));
    frame->GetEventHandler()->ProcessEvent(toggle);
    test::PumpEvents();
    EXPECT_TRUE(frame->IsPaneShown(CMainFrame::kPropertiesId));

    ClickButton(shapeedit_ids::kFinishEdit);
    test::PumpEvents();
    EXPECT_FALSE(frame->IsEditingShape());
    EXPECT_FALSE(frame->IsPaneShown(CMainFrame::kPropertiesId));
    menus.UpdateMenus();
    EXPECT_FALSE(menus.IsEnabled(CMainFrame::kPropertiesBarMenuId));
}

// The user's path through the style pane: a fill colour with opacity and
// a line width chosen in the pane, a rectangle drawn, the edit finished and
// the movie saved; the saved shape holds that fill and that line.
TEST_F(ShapeEditHostTest, StylePaneFillAndWidth_DrawnRectangleIsSavedWithThem)
{
    Build();
    OpenKitMovie();
    const TreeItemId shape = ShapeItem(1);
    const uint16_t shapeId = RecordOf(shape)->characterId;
    ClickAndEdit(shape);
    ASSERT_TRUE(frame->IsPaneShown(CMainFrame::kPropertiesId));
    auto* style = dynamic_cast<CzelDataLFStyleEditWnd*>(frame->GetPropertiesPane()->GetEditor());
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->DataView(), editor);
    test::WaitUntilDrawn(*style);

    // The width typed into the pane (pixels), committed with Enter.
    auto& width = *static_cast<wxTextCtrl*>(style->FindWindow(CzelDataLFStyleEditWnd::kLineWidthId));
    test::ClickAt(width, wxPoint(width.GetSize().x / 2, width.GetSize().y / 2));
    width.SelectAll();
    wxUIActionSimulator keys;
    keys.Text("4");
    keys.Char(WXK_RETURN);
    test::PumpEvents();
    EXPECT_EQ(editor->Canvas().Style().lineWidth, 80);
    // The fill colour with half opacity, as the Advanced dialog answers.
    auto& fill = *static_cast<FlatColorButton*>(style->FindWindow(CzelDataLFStyleEditWnd::kFillColourId));
    fill.SetAdvancedChooser([](int32_t& colour, int& alpha, bool) {
        colour = 0x00AA44;
        alpha = 128;
        return true;
    });
    wxCommandEvent advanced(EVT_COLOUR_ADVANCED, fill.GetId());
    fill.GetEventHandler()->ProcessEvent(advanced);
    test::PumpEvents();
    EXPECT_EQ(editor->Canvas().Style().fill, zelColor(0, 0xAA, 0x44, 128));

    DrawRectangleBeside();
    ASSERT_EQ(Clip().GetCharacterCount(), 1u);
    test::SaveScreenshot("style-pane-drawn.png");
    ClickButton(shapeedit_ids::kFinishEdit);
    ASSERT_EQ(tree->pendingEdits.GetCount(), 1u);

    const std::string saved = (scratch / "styled.swf").string();
    frame->SetSavePathChooser([&](const wxString&, const wxString&) { return wxString::FromUTF8(saved); });
    frame->OnSaveAs();
    for (int i = 0; i < 600 && tree->GetCurrentPath() != saved; ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield();
    }
    ASSERT_EQ(tree->GetCurrentPath(), saved);
    ASSERT_TRUE(messages.empty()) << messages[0];

    // Every fill and line style the saved shape holds, new ones included.
    std::vector<kvx::FillStyle> fills;
    std::vector<kvx::LineStyle> lines;
    bool found = false;
    for (const test::RecordCopy& record : test::CopyRecords(saved)) {
        const int version = kvx::DefineShapeVersion(record.code);
        if (version == 0 || record.id != shapeId) continue;
        found = true;
        kvx::RecordReader body(record.body);
        const kvx::DefineShapeRecord read = kvx::ReadDefineShape(body, version);
        EXPECT_GE(read.version, 3) << "the opacity needs DefineShape3";
        std::vector<const kvx::ShapeStyles*> lists = {&read.shape.styles};
        for (const kvx::ShapeRecord& item : read.shape.shape.records)
            if (const auto* change = std::get_if<kvx::StyleChangeRecord>(&item); change && change->newStyles)
                lists.push_back(&*change->newStyles);
        for (const kvx::ShapeStyles* list : lists) {
            fills.insert(fills.end(), list->fillStyles.begin(), list->fillStyles.end());
            lines.insert(lines.end(), list->lineStyles.begin(), list->lineStyles.end());
        }
    }
    ASSERT_TRUE(found);
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](const kvx::FillStyle& f) {
        return f.type == kvx::FillType::kSolid && f.color == 0x8000AA44u;
    })) << "a solid fill of 0x00AA44 at opacity 128";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const kvx::LineStyle& l) { return l.width == 80; }))
        << "a line 4 pixels wide";
}

} // namespace

} // namespace kvx
