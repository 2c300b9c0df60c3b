#include "appcore/app_profile.h"
#include "browser/pane/hex_view.h"
#include "browser/pane/info_pages.h"
#include "browser/pane/info_sheet.h"
#include "controls/info_list_ctrl.h"
#include "swf/parse/swf_tag.h"

#include <gtest/gtest.h>
#include <numeric>
#include <wx/app.h>
#include <wx/frame.h>

namespace kvx {

namespace {

struct InfoSheetTest : ::testing::Test {
    InfoSheetTest() { kvx::AppProfile().DeleteValue("Info", "Active Page"); }
    CDlgInfoSheet* Open()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "info");
        auto* sheet = new CDlgInfoSheet;
        EXPECT_TRUE(sheet->Create(frame));
        frame->SetClientSize(600, 300);
        frame->Show();
        wxTheApp->Yield();
        return sheet;
    }
    void Close()
    {
        frame->Destroy();
        wxTheApp->Yield();
    }
    wxFrame* frame = nullptr;
};

TEST_F(InfoSheetTest, FirstStartGeneral_HexKeptAcrossRuns_BadIndexIgnored)
{
    CDlgInfoSheet* sheet = Open();
    EXPECT_EQ(sheet->GetSelection(), CDlgInfoSheet::kGeneral);
    for (int i = 0; i < CDlgInfoSheet::kPageCount; ++i) EXPECT_EQ(sheet->GetPage(i)->Activations(), 1) << i;
    sheet->SetActivePage(CDlgInfoSheet::kHex);
    Close();
    EXPECT_EQ(kvx::AppProfile().GetInt("Info", "Active Page", -1), 5);

    EXPECT_EQ(Open()->GetSelection(), CDlgInfoSheet::kHex);
    Close();
    kvx::AppProfile().SetInt("Info", "Active Page", 9);
    EXPECT_EQ(Open()->GetSelection(), CDlgInfoSheet::kGeneral);
    Close();
}

TEST_F(InfoSheetTest, GeneralPage_ColumnsByKind_CopyJoinsCells)
{
    CDlgInfoSheet* sheet = Open();
    CDlgInfoGeneral* general = sheet->GetGeneralPage();
    CSWFTag record(3, 2, 0, 4096, 300);
    general->Model().ShowObjectProperties(&record);
    general->ShowModel();
    CInfoListCtrl* list = general->GetList();
    EXPECT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->GetItemText(2, 1), "300(0x12c)");
    list->SelectAllRows();
    const wxString text = list->SelectedRowsText();
    EXPECT_TRUE(text.StartsWith("Tag Type, DefineShape(2)\r\nTag ID, 3\r\n")) << text;

    general->Model().ListFrameObjects(nullptr);
    general->ShowModel();
    EXPECT_EQ(list->GetColumnCount(), 6);
    EXPECT_EQ(list->GetItemCount(), 0);
    Close();
}

TEST_F(InfoSheetTest, HexView_MarksAndScrolls_FormatsOnlyVisibleLines)
{
    CDlgInfoSheet* sheet = Open();
    sheet->SetActivePage(CDlgInfoSheet::kHex);
    CHexView* view = sheet->GetHexPage()->GetHexView();
    std::vector<uint8_t> bytes(64u << 20);
    std::iota(bytes.begin(), bytes.begin() + 4096, uint8_t(0));
    view->ShowData(bytes.data(), bytes.size());
    EXPECT_EQ(view->GetLineCount(), (64u << 20) / 16);
    EXPECT_EQ(view->GetLineText(256).substr(0, 11), "0x00001000 ");
    view->SetDataRange(18, 3, true);
    wxTheApp->Yield();
    EXPECT_EQ(view->GetVisibleRowsBegin(), 1u);
    view->SetDataRange(16 * 1000, 16, true);
    view->Update();
    wxTheApp->Yield();
    EXPECT_EQ(view->GetVisibleRowsBegin(), 1000u);
    // Painting formats the lines in sight, not the four million of the movie.
    EXPECT_GT(view->LinesFormatted(), 0u);
    EXPECT_LT(view->LinesFormatted(), 1000u);
    sheet->ClearPages();
    EXPECT_FALSE(view->IsDataShown());
    EXPECT_EQ(view->GetLineCount(), 0u);
    Close();
}

} // namespace

} // namespace kvx
