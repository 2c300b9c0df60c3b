/*
 * Checks the components page of the info sheet in a real window, once with an indexed component
 * list and once with nothing indexed. The component index is a singleton filled from cache files
 * on disk, so each test releases it, prepares the cache folder and calls LoadCache before it
 * builds the sheet. The page then joins two sources: the index names the components, and the
 * export names of the movie open in the attached tree tell which sprites belong to them.
 */
#include "appcore/app_folders.h"
#include "browser/core/component_index.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/pane/info_component_page.h"
#include "browser/pane/info_sheet.h"
#include "appui/wx_text.h"
#include "controls/notice_strip.h"
#include "../core/tree_fixtures.h"
#include "support_wx/ui_actions.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

namespace kvx {

namespace {

using test::Bytes;
using test::SwfFixtureBuilder;

// Sprites 5 and 6 exported as a component's id and as its class.
test::ByteVector ComponentMovie()
{
    const test::ByteVector empty = SwfFixtureBuilder().ShowFrame().End().Records();
    SwfFixtureBuilder movie;
    movie.Tag(39, test::SpriteBody(5, 1, empty))
        .Tag(39, test::SpriteBody(6, 1, empty))
        .Tag(56, Bytes().U16(2).U16(5).Str("Button").U16(6).Str("__Packages.mx.controls.Button"))
        .ShowFrame()
        .End();
    return movie.Fws();
}

TEST(ComponentPage, ComponentFoundByIdAndClass_TwoLabels_NotFound_Null)
{
    // The index the program loaded: one list of two components for Flash 8.
    CComponentIndex::ReleaseInstance();
    // The tests share this folder, so what is written here stays on disk for a later one unless
    // that test removes it.
    const std::string cache = kvx::LocalDataFolder() + "/Bramwick/Korvex/Components/";
    std::filesystem::create_directories(cache);
    // Each record is a name, a class, a description and a file path, closed by a blank line.
    // Gone's description line is blank on purpose.
    std::ofstream(cache + "_Components_Fla8.data", std::ios::binary)
        << "Button\r\n__Packages.mx.controls.Button\r\nA push button\r\n/gone/Button.swc\r\n\r\n"
        << "Gone\r\n__Packages.Gone\r\n\r\n/gone/Gone.swc\r\n\r\n";
    std::ofstream(cache + "_Packages.data", std::ios::binary) << "Button\r\n";
    CComponentIndex::GetInstance().LoadCache();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "components");
    auto* sheet = new CDlgInfoSheet;
    ASSERT_TRUE(sheet->Create(frame));
    frame->SetClientSize(900, 300);
    frame->Show();
    test::ScratchDir scratch;
    test::RecordingHost host;
    kvx::CResourceTree tree{host};
    sheet->GetComponentPage()->Attach(&tree);
    tree.OpenFile(test::WriteMovie(scratch, "movie.swf", ComponentMovie()), false);
    ASSERT_TRUE(CComponentIndex::GetInstance().HasEntries());
    // Looking the class up counts it as used, so the page lists it although the movie exports no
    // such name.
    CComponentIndex::GetInstance().LookupComponent("__Packages.Gone");

    sheet->SetActivePage(CDlgInfoSheet::kComponents);
    test::PumpEvents();
    wxListCtrl& list = *sheet->GetComponentPage()->GetList();
    // One row per component, not per export: both sprites belong to Button and share its row.
    ASSERT_EQ(list.GetItemCount(), 2);
    // The used classes in order: "__Packages.Gone", then the button's.
    EXPECT_EQ(list.GetItemText(0, 0), "Gone");
    // The three columns that describe matches in the movie read "NULL" when nothing was found.
    for (int column = 1; column <= 3; ++column) EXPECT_EQ(list.GetItemText(0, column), "NULL") << column;
    // With no description in its record, the component shows its name in the last column.
    EXPECT_EQ(list.GetItemText(0, 4), "Gone");
    EXPECT_EQ(list.GetItemText(1, 0), "Button");
    // Sprite 5 matches by the component's id and sprite 6 by its class, so each label carries the
    // export name that matched.
    EXPECT_EQ(list.GetItemText(1, 1), "sprite 5 (Button),sprite 6 (__Packages.mx.controls.Button)");
    EXPECT_EQ(list.GetItemText(1, 2), "DefineSprite");
    EXPECT_EQ(list.GetItemText(1, 3), "5,6");
    EXPECT_EQ(list.GetItemText(1, 4), "A push button");
    EXPECT_TRUE(sheet->GetComponentPage()->GetHint()->GetNotice().empty());

    // The tree is a local object and the sheet lives until the frame is deleted, so the page must
    // let go of the tree first.
    sheet->GetComponentPage()->Attach(nullptr);
    // Destroy only queues a top-level window for deletion, which is why events are run before the
    // movie and the index are released.
    frame->Destroy();
    wxTheApp->Yield();
    DeleteSwfParser();
    CComponentIndex::ReleaseInstance();
}

// With nothing indexed the page says where the tools are set and that
// Update scans them, instead of an empty list alone.
TEST(ComponentPage, NothingIndexed_TheHintSaysWhatToSet)
{
    CComponentIndex::ReleaseInstance();
    // Removes the lists another test may have left, since LoadCache would otherwise find
    // components and the hint would not appear. A folder that does not exist is no error here.
    std::filesystem::remove_all(kvx::LocalDataFolder() + "/Bramwick/Korvex/Components/");
    CComponentIndex::GetInstance().LoadCache();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "components");
    auto* sheet = new CDlgInfoSheet;
    ASSERT_TRUE(sheet->Create(frame));
    frame->SetClientSize(900, 300);
    frame->Show();
    // No tree is attached in this test: the hint depends on the index alone.
    sheet->SetActivePage(CDlgInfoSheet::kComponents);
    test::PumpEvents();
    const CNoticeStrip& hint = *sheet->GetComponentPage()->GetHint();
    // Holds only if the sheet and the frame are shown too, hence the Show call above.
    EXPECT_TRUE(hint.IsShownOnScreen());
    EXPECT_EQ(hint.GetNotice(), kvx::ToWx(ComponentSetupHint()));
    EXPECT_TRUE(hint.GetNotice().Contains("[Components]")) << hint.GetNotice();
    EXPECT_TRUE(hint.GetNotice().Contains("Update")) << hint.GetNotice();
    test::SaveScreenshot("components-page-hint.png");
    frame->Destroy();
    wxTheApp->Yield();
    CComponentIndex::ReleaseInstance();
}

} // namespace

} // namespace kvx
