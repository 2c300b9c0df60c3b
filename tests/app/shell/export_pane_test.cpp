#include "main_frame_fixture.h"

#include "app/shell/export_bar.h"
#include "browser/pane/resource_bar.h"
#include "export/pane/multi_export_bar.h"

#include <wx/notebook.h>

namespace {

using test::MainFrameTest;

TEST_F(MainFrameTest, ExportPane_HoldsTheResourcePaneAndTheBatchPaneAsTwoTabs)
{
    CMainFrame& main = Build();
    auto* pane = dynamic_cast<CExportBar*>(main.Panes().GetPane(wxString::Format("pane%d", CMainFrame::kExportId)).window);
    ASSERT_NE(pane, nullptr);
    wxNotebook* tabs = pane->GetTabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetPageCount(), 2u);
    const struct {
        const char* text;
        int id;
    } pages[] = {{"Single File Export", 1112}, {"Multi-file Export", 1111}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(tabs->GetPageText(i), pages[i].text);
        EXPECT_EQ(tabs->GetPage(i)->GetId(), pages[i].id);
    }
    EXPECT_EQ(tabs->GetPage(0), main.GetResourcePane());
    EXPECT_EQ(tabs->GetSelection(), 0);
    tabs->SetSelection(1);
    ASSERT_NE(pane->GetMultiExportPane(), nullptr);
    for (int button : {CMultiPadDlg::kExportFlaFlex, CMultiPadDlg::kExportHtml5, CMultiPadDlg::kExportResources})
        EXPECT_TRUE(pane->GetMultiExportPane()->FindWindow(button)->IsShownOnScreen()) << button;
}

} // namespace
