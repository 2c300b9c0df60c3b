/*
 * Tests the resource pane as a user meets it: its layout, context menu, edit pages, check boxes
 * and export commands, and how its tree window mirrors the tree model. A test writes a small movie
 * to a scratch directory, opens it through the model, then acts on the pane by call, event or real
 * mouse click and compares both sides. Messages land in a vector of the fixture instead of opening
 * boxes. Opening with true as the second argument leaves the movie unparsed until something asks
 * for more, which the expanding and export tests rely on.
 */
#include "appcore/lang_manager.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "browser/core/current_movie.h"
#include "browser/core/tree_images.h"
#include "browser/pane/resource_bar.h"
#include "controls/flat_button.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_tag.h"

#include <gtest/gtest.h>
#include <optional>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

using test::Bytes;
using test::SwfFixtureBuilder;

// Texts and messages as the program shows them; the rest is not needed here.
struct PaneHost : kvx::ResourceTreeHost {
    std::u16string LoadString(unsigned id) override
    {
        std::u16string text;
        LoadLangString(text, id);
        return text;
    }
    void ShowError(unsigned id, const std::u16string& argument) override
    {
        // Goes through the message box code, so the presenter set by the fixture records the text.
        MessageBoxFormatId(wxOK | wxICON_ERROR, id, {argument});
    }
};

// Stands in for a real edit page and keeps what it was given. loaded is a plain pointer to a
// record that belongs to the movie, so it must not be deleted here.
struct TestPage : CEditPage {
    void LoadRecord(CSWFTag& record, const wxString& text) override
    {
        loaded = &record;
        this->text = text;
    }
    void EnableReset(bool) override {}
    void OnReset() override { ++resets; }
    CSWFTag* loaded = nullptr;
    wxString text;
    int resets = 0;
};

// Builds a movie with one shape, one image and one sprite of two frames, under the ids 1, 3 and 5.
// The image is what the tests edit; the sprite serves as an item that cannot be edited.
test::ByteVector ImageAndTextMovie()
{
    // One pixel of four bytes, alpha first, compressed as DefineBitsLossless2 expects for its
    // format 5.
    const test::ByteVector pixel = test::Deflate(test::ByteVector{0xFF, 0x10, 0x20, 0x30});
    SwfFixtureBuilder movie;
    // The four zero bytes after the bounds leave the shape without fill styles, line styles or
    // edges.
    movie.Tag(2, Bytes().U16(1).Raw(test::RectBytes(0, 20, 0, 20)).U8(0).U8(0).U8(0).U8(0))
        .Tag(36, Bytes().U16(3).U8(5).U16(1).U16(1).Raw(pixel))
        .Tag(39, test::SpriteBody(5, 2, SwfFixtureBuilder().ShowFrame().ShowFrame().End().Records()))
        .ShowFrame()
        .End();
    return movie.Fws();
}

class ResourceBarTest : public ::testing::Test {
protected:
    ResourceBarTest()
    {
        // Set before the pane is created, so that no message can open a real box and block the
        // run.
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text);
            return wxID_OK;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "pane");
        pane = GetResourceBar();
        EXPECT_TRUE(pane->Create(frame, host));
        frame->SetClientSize(300, 400);
        frame->Show();
        wxTheApp->Yield();
        tree = pane->GetResourceTree();
    }
    // The window goes first, and ProcessIdle carries out its queued deletion, so the pane is gone
    // before the parsed movie is deleted. The presenter captures this and must be removed before
    // the fixture ends.
    ~ResourceBarTest() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        DeleteSwfParser();
        kvx::SetMessageBoxPresenter(nullptr);
    }

    std::string Write(const std::string& name, const test::ByteVector& bytes)
    {
        test::WriteFile(scratch / name, bytes);
        return (scratch / name).string();
    }
    // at(0) throws on an empty category, so a movie without such an item fails the test instead of
    // reading past the end.
    kvx::TreeItemId FirstIn(TreeCategory category) { return tree->GetChildren(tree->GetCategoryItem(category)).at(0); }
    // Scrolls the item into sight first, because GetBoundingRect fails for an item that is not
    // visible. The true asks for the rectangle of the text alone, so the point, 2 pixels in and
    // halfway down, lies on the text and not on the check box.
    wxPoint PointOn(kvx::TreeItemId item)
    {
        CResourceTreeView* view = pane->GetTreeView();
        view->EnsureVisible(view->ViewItem(item));
        wxRect rect;
        EXPECT_TRUE(view->GetBoundingRect(view->ViewItem(item), rect, true));
        return rect.GetPosition() + wxPoint(2, rect.height / 2);
    }

    test::ScratchDir scratch;
    // The pane is given this object by reference. As a member it outlives the destructor's body,
    // where the window is destroyed.
    PaneHost host;
    wxFrame* frame = nullptr;
    CResourceBar* pane = nullptr;
    kvx::CResourceTree* tree = nullptr;
    std::vector<wxString> messages;
};

TEST_F(ResourceBarTest, Layout_ButtonsInARow_TreeBelow_EditPageTakesTheTreesBottom)
{
    // The rectangles below all follow from this size, so a frame that came out different stops the
    // test here.
    ASSERT_EQ(pane->GetClientSize(), wxSize(300, 400));
    // The left edges are 2, 104 and 206, each button starting where the one before it ends.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pane->GetButton(i)->GetRect(), wxRect(2 + 102 * i, 2, 102, 36)) << i;
    EXPECT_EQ(pane->GetButton(2)->GetId(), CResourceBar::kExportResources);
    // One pixel is left free at the sides and the bottom: 300 - 2 = 298 wide and 400 - 41 - 1 =
    // 358 high.
    const wxRect full(1, 41, 298, 358);
    EXPECT_EQ(pane->GetTreeView()->GetRect(), full);
    EXPECT_EQ(pane->GetTreeView()->GetId(), CResourceTreeView::kControlId);

    auto* imagePage = new TestPage;  // children of the pane
    imagePage->Create(pane, wxID_ANY, wxDefaultPosition, wxSize(298, 100));
    auto* textPage = new TestPage;
    textPage->Create(pane, wxID_ANY, wxDefaultPosition, wxSize(298, 60));
    pane->AttachEditPages(imagePage, textPage);
    ASSERT_TRUE(tree->OpenFile(Write("movie.swf", ImageAndTextMovie()), false));
    tree->SelectItem(FirstIn(TreeCategory::Image));
    pane->OnEditReplace();
    ASSERT_TRUE(pane->IsEditPageShown());
    EXPECT_EQ(pane->GetActivePage(), imagePage);
    EXPECT_NE(imagePage->loaded, nullptr);
    EXPECT_TRUE(imagePage->IsShown());
    EXPECT_FALSE(textPage->IsShown());
    // The page of height 100 is taken off the tree's bottom: 358 - 100 = 258, and the page starts
    // at 41 + 258 = 299.
    EXPECT_EQ(pane->GetTreeView()->GetRect(), wxRect(1, 41, 298, 258));
    EXPECT_EQ(imagePage->GetRect(), wxRect(1, 299, 298, 100));

    // A page taller than the tree moves nothing.
    imagePage->SetSize(298, 500);
    // 500 is more than the tree's 358, so the tree gets its full height back while the page keeps
    // its top at 299.
    pane->RecalcLayout();
    EXPECT_EQ(pane->GetTreeView()->GetRect(), full);
    EXPECT_EQ(imagePage->GetRect(), wxRect(1, 299, 298, 500));

    pane->ShowEditPage(false, nullptr, wxString());
    EXPECT_FALSE(imagePage->IsShown());
    EXPECT_EQ(pane->GetTreeView()->GetRect(), full);
}

TEST_F(ResourceBarTest, ContextMenu_OnlyOnItems_SelectsTheItem_EditFollowsTheSelection)
{
    ASSERT_TRUE(tree->OpenFile(Write("movie.swf", ImageAndTextMovie()), false));
    wxTheApp->Yield();
    EXPECT_EQ(pane->CreateContextMenu(wxPoint(150, 340)), nullptr);  // empty space

    const kvx::TreeItemId image = FirstIn(TreeCategory::Image);
    // Building the menu also selects the item under the point, in the model and in the window, so
    // the commands act on what was clicked.
    std::unique_ptr<wxMenu> menu = pane->CreateContextMenu(PointOn(image));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(tree->GetSelection(), image);
    EXPECT_EQ(pane->GetTreeView()->GetSelection(), pane->GetTreeView()->ViewItem(image));
    ASSERT_EQ(menu->GetMenuItemCount(), 6u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabel(), "Edit");
    EXPECT_TRUE(menu->IsEnabled(CResourceBar::kEdit));
    EXPECT_FALSE(menu->IsEnabled(CResourceBar::kReset));
    EXPECT_TRUE(menu->IsEnabled(CResourceBar::kMenuExportHtml5));

    // A category item and the sprite are not editable.
    for (kvx::TreeItemId item : {tree->GetCategoryItem(TreeCategory::Image), FirstIn(TreeCategory::Sprite)}) {
        menu = pane->CreateContextMenu(PointOn(item));
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->IsEnabled(CResourceBar::kEdit));
    }
    // The last menu was built on the sprite, which is therefore the selection that this call
    // refuses.
    pane->OnEditReplace();
    EXPECT_EQ(messages.size(), 1u);  // 50005: not a replaceable resource

    // No movie: no export source, no menu.
    tree->ResetTree();
    EXPECT_EQ(pane->CreateContextMenu(wxPoint(20, 10)), nullptr);
}

TEST_F(ResourceBarTest, EditWithoutItsEditPage_ShowsNoPageAndNoMessage)
{
    ASSERT_TRUE(tree->OpenFile(Write("movie.swf", ImageAndTextMovie()), false));
    tree->SelectItem(FirstIn(TreeCategory::Image));
    // No edit pages were attached. The image itself can be edited, so there is nothing to complain
    // about, but there is no page to show either.
    wxCommandEvent edit(wxEVT_MENU, CResourceBar::kEdit);
    pane->GetEventHandler()->ProcessEvent(edit);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(pane->IsEditPageShown());
}

TEST_F(ResourceBarTest, VideoAndProjectorRoots_GreyEveryEdit)
{
    // Both files carry the movie whose image can be edited when it is opened as movie.swf. The
    // second has the very same bytes, so its extension alone makes the difference.
    const std::pair<const char*, test::ByteVector> files[] = {
        {"movie.exe", test::ProjectorFile(ImageAndTextMovie(), 0x46000)},
        {"movie.F4V", ImageAndTextMovie()},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tree->OpenFile(Write(name, bytes), false));
        const kvx::TreeItemId image = tree->GetCategoryItem(TreeCategory::Image);
        std::unique_ptr<wxMenu> menu = pane->CreateContextMenu(PointOn(tree->GetChildren(image).at(0)));
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->IsEnabled(CResourceBar::kEdit));
    }
    // No such file was written; setting the path is enough to make the root a video. That root can
    // be selected, but it offers neither an edit nor a menu.
    tree->SetCurrentFile((scratch / "clip.flv").string());
    tree->SelectItem(tree->GetRootItem());
    EXPECT_FALSE(pane->CanEditSelection());
    EXPECT_EQ(pane->CreateContextMenu(PointOn(tree->GetRootItem())), nullptr);
}

// Every item the window shows has the model's text, image and check box;
// an item's children come into the window all together.
void ExpectViewFollowsModel(const kvx::CResourceTree& tree, CResourceTreeView& view)
{
    size_t shown = 0;
    // A stack of items still to check, starting with the roots, which are the children of kNoItem.
    // The order of the visit does not matter, since each item is compared on its own.
    std::vector<kvx::TreeItemId> pending(tree.GetChildren(kvx::kNoItem));
    while (!pending.empty()) {
        const kvx::TreeItemId item = pending.back();
        pending.pop_back();
        const wxTreeItemId viewItem = view.ViewItem(item);
        ASSERT_TRUE(viewItem.IsOk());
        EXPECT_EQ(view.GetItemImage(viewItem), tree.GetItemImage(item)) << view.GetItemText(viewItem);
        EXPECT_EQ(view.GetCheckStateImage(viewItem), tree.GetCheckState(item));
        EXPECT_EQ(kvx::FromWx(view.GetItemText(viewItem)), tree.GetItemText(item));
        EXPECT_EQ(view.ModelItem(viewItem), item);
        EXPECT_EQ(view.ItemHasChildren(viewItem), tree.HasChildren(item));
        if (tree.HasChildren(item)) {
            // Asked before the children are counted, because a closed item may have no rows in the
            // window yet. Finding the last child should mean that its siblings are there too.
            EXPECT_TRUE(view.ViewItem(tree.GetChildren(item).back()).IsOk());
        }
        EXPECT_EQ(view.GetChildrenCount(viewItem, false), tree.GetChildren(item).size());
        ++shown;
        const auto& children = tree.GetChildren(item);
        pending.insert(pending.end(), children.begin(), children.end());
    }
    // Reaching as many items as the model counts shows that none was left out of the walk.
    EXPECT_EQ(shown, tree.GetCount());
}

TEST_F(ResourceBarTest, TreeWindow_ShowsTheModelsIcons_AndExpandingTheRootParses)
{
    // The built movie comes first, so the test has something to check even when the corpus is
    // empty; at most three corpus movies join it.
    std::vector<std::string> movies = {Write("movie.swf", ImageAndTextMovie())};
    for (const auto& corpus : test::CorpusMovies())
        if (movies.size() < 4) movies.push_back(corpus.string());
    for (const std::string& movie : movies) {
        SCOPED_TRACE(movie);
        ASSERT_TRUE(tree->OpenFile(movie, true));
        CResourceTreeView& view = *pane->GetTreeView();
        ExpectViewFollowsModel(*tree, view);
        // The user expands the root: the movie is parsed and the categories fill.
        view.Expand(view.ViewItem(tree->GetRootItem()));
        EXPECT_EQ(tree->GetState(), kvx::CResourceTree::State::Parsed);
        EXPECT_EQ(tree->GetItemImage(tree->GetRootItem()), kvx::kImageOpenFolder);
        // A box checked in the model has to reach the window as well, and the second comparison
        // covers its parents too.
        tree->SetCheckState(tree->GetCategoryItem(TreeCategory::Frame), kvx::kChecked);
        ExpectViewFollowsModel(*tree, view);
        view.Collapse(view.ViewItem(tree->GetRootItem()));
        EXPECT_EQ(tree->GetItemImage(tree->GetRootItem()), kvx::kImageClosedFolder);
    }
}

// A category's items come into the window when it opens: a parse of
// thousands of shapes fills the tree window at once, and the Shape item
// still shows that it can open.
TEST_F(ResourceBarTest, TreeWindow_TakesACategorysItemsWhenItOpens)
{
    const test::ByteVector square = {0x48, 0x01, 0x90, 0x00, 0x64, 0x00, 0x01, 0x00, 0x0a, 0x14, 0x1e, 0x00, 0x10,
                                     0x0c, 0x41, 0xdc, 0x64, 0x6e, 0xb2, 0x37, 0x27, 0x1b, 0xb3, 0x80, 0x00};
    SwfFixtureBuilder movie;
    // Each shape has its own id and the same body, which keeps the movie small while the category
    // grows to 3000 items.
    for (uint16_t id = 1; id <= 3000; ++id) movie.Tag(2, Bytes().U16(id).Raw(square));
    movie.ShowFrame().End();
    ASSERT_TRUE(tree->OpenFile(Write("shapes.swf", movie.Fws()), false));
    CResourceTreeView& view = *pane->GetTreeView();
    const kvx::TreeItemId shapes = tree->GetCategoryItem(TreeCategory::Shape);
    ASSERT_EQ(tree->GetChildren(shapes).size(), 3000u);
    const wxTreeItemId shown = view.ViewItem(shapes);
    ASSERT_TRUE(shown.IsOk());
    EXPECT_TRUE(view.ItemHasChildren(shown));
    // The model already has all 3000 items while the window holds none of them, although it
    // reports that the item has children.
    EXPECT_EQ(view.GetChildrenCount(shown, false), 0u);

    view.Expand(shown);
    EXPECT_TRUE(tree->IsExpanded(shapes));
    EXPECT_EQ(view.GetChildrenCount(shown, false), 3000u);
    const kvx::TreeItemId last = tree->GetChildren(shapes).back();
    EXPECT_EQ(kvx::FromWx(view.GetItemText(view.ViewItem(last))), tree->GetItemText(last));

    // Selecting an item the window does not hold yet brings it in.
    view.Collapse(shown);
    // The Frame category has not been opened, so its first item has no row until the selection in
    // the model asks for one.
    tree->SelectItem(tree->GetChildren(tree->GetCategoryItem(TreeCategory::Frame)).front());
    EXPECT_EQ(view.ModelItem(view.GetSelection()), tree->GetSelection());
}

// A real click on the point of the tree window.
void ClickAt(wxWindow& window, const wxPoint& point)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(window.ClientToScreen(point));
    // Lets the window take in the mouse move before the button is pressed.
    wxTheApp->Yield();
    mouse.MouseClick();
    // The click arrives through the window system some time later, so events are handled for about
    // 20 * 10 = 200 ms.
    for (int i = 0; i < 20; ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield();
    }
}

TEST_F(ResourceBarTest, ClickOnABox_TogglesItForTheItemAndItsChildren_ClickOnTheTextSelects)
{
    ASSERT_TRUE(tree->OpenFile(Write("movie.swf", ImageAndTextMovie()), false));
    wxTheApp->Yield();
    CResourceTreeView& view = *pane->GetTreeView();
    const kvx::TreeItemId sprites = tree->GetCategoryItem(TreeCategory::Sprite);
    wxRect rect;
    ASSERT_TRUE(view.GetBoundingRect(view.ViewItem(sprites), rect));
    std::optional<wxPoint> box;
    // Where the check box sits depends on the platform's drawing, so the row is probed pixel by
    // pixel from the left until HitTest reports the state icon. If none is found, box stays empty
    // and the assertion below stops the test.
    for (int x = 0; x < rect.GetRight() && !box; ++x) {
        int flags = 0;
        const wxPoint point(x, rect.y + rect.height / 2);
        if (view.HitTest(point, flags) == view.ViewItem(sprites) && (flags & wxTREE_HITTEST_ONITEMSTATEICON))
            box = point;
    }
    ASSERT_TRUE(box);
    ClickAt(view, *box);
    EXPECT_EQ(tree->GetCheckState(sprites), kvx::kChecked);
    EXPECT_EQ(tree->GetCheckState(FirstIn(TreeCategory::Sprite)), kvx::kChecked);
    // One category is checked and the others are not, so the root is in between.
    EXPECT_EQ(tree->GetCheckState(tree->GetRootItem()), kvx::kPartlyChecked);
    EXPECT_EQ(view.GetCheckStateImage(view.ViewItem(tree->GetRootItem())), kvx::kPartlyChecked);
    EXPECT_NE(tree->GetSelection(), sprites);

    // A click on the text is the opposite case: it selects the item and leaves its check mark as
    // it was.
    ClickAt(view, PointOn(sprites));
    EXPECT_EQ(tree->GetSelection(), sprites);
    EXPECT_EQ(tree->GetCheckState(sprites), kvx::kChecked);
}

TEST_F(ResourceBarTest, ExportCommands_WithoutAMovieOrParse_SayWhatIsMissing)
{
    // ProcessEvent runs the handler before it returns, so the messages are complete when they are
    // counted.
    const auto command = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        pane->GetEventHandler()->ProcessEvent(event);
    };
    command(CResourceBar::kExportResources);
    command(CResourceBar::kMenuExportProject);
    // Opened without a parse, so the third command gets past the missing movie and stops at the
    // missing parse.
    ASSERT_TRUE(tree->OpenFile(Write("movie.swf", ImageAndTextMovie()), true));
    command(CResourceBar::kMenuExportResources);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[0].StartsWith("You must select a Flash Movie file"));
    EXPECT_EQ(messages[1], messages[0]);
    EXPECT_TRUE(messages[2].StartsWith("You should parse the selected Flash Movie file"));
}

} // namespace

} // namespace kvx
