/*
 * Follows one movie from the explorer into the batch list and out again, watching the marks on its
 * row and its folder. Explorer and pad hold the same list object, so a change made in one shows in
 * the other without a call between them. The marks are read from the image numbers of the two
 * controls. The clicks are real, so both panes stand side by side in one visible frame.
 */
#include "appcore/app_profile.h"
#include "explorer/pane/explorer_commands.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/explorer_list_host.h"
#include "explorer/pane/explorer_tree.h"
#include "explorer/pane/shell_bar.h"
#include "export/pane/multi_export_bar.h"
#include "export/pane/pad_list.h"
#include "support/fixtures.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace kvx {

namespace {

// Reports no current or loaded file and accepts a movie without opening it, so the images change
// through the batch list and nothing else.
struct QuietListHost : ExplorerListHost {
    std::string CurrentFile() const override { return {}; }
    bool IsFileLoaded(const std::string&) const override { return false; }
    bool OpenMovie(const std::string&) override { return true; }
    void OpenVideo(const std::string&) override {}
};

// The plain image of a row or folder is in the first band of the image list;
// a mark moves it into the second (partly queued) or third (all queued).
int ImageBand(const wxImageList& images, int image) { return image / (images.GetImageCount() / 3); }

// Looks the row up by its text and returns the band of its image, or -1 when there is no such row
// or it cannot be read. That matches no band, so a missing file fails the check.
int ListRowBand(const CExplorerList& list, const std::string& name)
{
    for (long row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemText(row).utf8_string() != name) continue;
        wxListItem item;
        item.SetId(row);
        // GetItem fills in just the fields named in the mask; without this the image number would
        // not be set.
        item.SetMask(wxLIST_MASK_IMAGE);
        if (!list.GetItem(item)) return -1;
        return ImageBand(*list.GetImageList(wxIMAGE_LIST_SMALL), item.GetImage());
    }
    return -1;
}

// Adding a movie from the explorer marks it and its folder; deleting it in
// the batch pad takes both marks away, all with real clicks.
TEST(ExplorerMarks, AddedFromTheExplorer_MarkedThere_AndGoneWhenThePadDeletesIt)
{
    // Stored panes and paths from earlier runs could change what the explorer shows at the start.
    for (const char* section : {"Explorer Tree", "Explorer List", "Explorer Bar"})
        kvx::AppProfile().DeleteSection(section);
    test::ScratchDir scratch;
    const std::filesystem::path folder = scratch / "T";
    std::filesystem::create_directory(folder);
    for (const char* name : {"a.swf", "b.swf"}) test::WriteFile(folder / name, {1});

    auto* frame = new wxFrame(nullptr, wxID_ANY, "marks", wxPoint(0, 0), wxSize(800, 700));
    auto* explorer = new CShellBar;
    ASSERT_TRUE(explorer->CreatePane(frame, "Explorer", wxSize(400, 680), wxTAB_TRAVERSAL, 59433));
    QuietListHost host;
    // The explorer keeps a pointer to this local object, so the frame is destroyed before the test
    // returns.
    explorer->SetListHost(&host);
    CExplorerTree& tree = *explorer->GetFolderTree();
    tree.SetPlaces({{"T", folder.string(), PlaceKind::Folder}});
    tree.RebuildTree();
    // The pad gets the explorer's own list and not a copy; the marks could not follow a deletion
    // in the pad otherwise.
    auto* pad = new CMultiExportBar(frame, explorer->ShareBatchExportList(), (scratch / "hstRcd.item").string());
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(explorer, 1, wxEXPAND);
    sizer->Add(pad, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    frame->Layout();
    test::PumpEvents();

    const wxTreeItemId folderItem = tree.SelectPath(folder.string());
    ASSERT_TRUE(folderItem.IsOk());
    CExplorerList& list = *explorer->GetFileList();
    const wxImageList& treeImages = *tree.GetImageList();
    // Asks wxTreeCtrl itself for the image number, past any version of the method in the derived
    // tree.
    const auto folderBand = [&] { return ImageBand(treeImages, tree.wxTreeCtrl::GetItemImage(folderItem)); };
    // The band is a whole-number division: in a list of 12 images a band has 4, so image 2 is in
    // band 0 and image 5 in band 1.
    EXPECT_EQ(folderBand(), 0);
    EXPECT_EQ(ListRowBand(list, "a.swf"), 0);

    ASSERT_TRUE(list.SelectFile("a.swf"));
    wxWindow* add = explorer->GetButton(explorer_command::kAddToBatchPane);
    ASSERT_TRUE(add);
    // Brings the button's enabled state up to date now, after the selection, because a disabled
    // button would ignore the click.
    explorer->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    test::ClickAt(*add, wxPoint(add->GetSize().x / 2, add->GetSize().y / 2));
    test::PumpEvents();
    ASSERT_EQ(explorer->ShareBatchExportList()->Items(), std::vector<std::string>{(folder / "a.swf").string()});
    EXPECT_EQ(ListRowBand(list, "a.swf"), 1);
    EXPECT_EQ(ListRowBand(list, "b.swf"), 0);
    // One of the folder's two movies is queued, so the folder takes the second band and not the
    // third.
    EXPECT_EQ(folderBand(), 1);

    CPadList& padList = *pad->GetPad()->GetList();
    // The movie is the sole entry, so the delete button at position 0 is its own.
    test::ClickAt(padList, padList.DeleteButtonRect(0).GetPosition() + wxPoint(3, 3));
    test::PumpEvents();
    EXPECT_TRUE(explorer->ShareBatchExportList()->Items().empty());
    EXPECT_EQ(ListRowBand(list, "a.swf"), 0);
    EXPECT_EQ(folderBand(), 0);

    // Destruction of the frame is finished by the event loop, so the loop runs once more while the
    // local host still exists.
    frame->Destroy();
    test::PumpEvents();
}

} // namespace

} // namespace kvx
