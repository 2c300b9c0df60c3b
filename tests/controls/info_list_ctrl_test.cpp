/*
 * Checks a list control's copy text and its context menu. The fixture makes a list with three
 * columns; rows are added and selected through the list's own calls, and the text or the menu is
 * then built from the current selection without showing a menu.
 */
#include "controls/info_list_ctrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

namespace kvx {

namespace {

class InfoListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "list");
        list_ = new CInfoListCtrl;
        // A fatal assertion returns from the function, which a constructor does not allow, so this
        // setup has to stay in SetUp.
        ASSERT_TRUE(list_->Create(frame_, wxID_ANY));
        for (int column = 0; column < 3; ++column) list_->AppendColumn(wxString::Format("c%d", column));
    }
    void TearDown() override { frame_->Destroy(); }

    void AddRow(const wxString& a, const wxString& b, const wxString& c)
    {
        const long row = list_->InsertItem(list_->GetItemCount(), a);
        list_->SetItem(row, 1, b);
        list_->SetItem(row, 2, c);
    }

    wxFrame* frame_ = nullptr;
    CInfoListCtrl* list_ = nullptr;
};

// Empty cells add nothing, not even their separator.
TEST_F(InfoListCtrlTest, Copy_JoinsTheNonEmptyCellsOfTheSelectedRows)
{
    AddRow("A", "1", "x");
    AddRow("B", "", "");
    AddRow("C", "", "3");
    AddRow("", "4", "");
    EXPECT_EQ(list_->SelectedRowsText(), "");
    list_->SelectAllRows();
    // The separator comes before each filled cell after the first column, even when the first is
    // empty: the last row gives ", 4".
    EXPECT_EQ(list_->SelectedRowsText(), "A, 1, x\r\nB\r\nC, 3\r\n, 4\r\n");
    // State 0 under the selected mask deselects, which leaves rows 1 and 3.
    list_->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    list_->SetItemState(2, 0, wxLIST_STATE_SELECTED);
    EXPECT_EQ(list_->SelectedRowsText(), "B\r\n, 4\r\n");
}

// Items with nothing to act on are greyed; the texts are the language's.
TEST_F(InfoListCtrlTest, ContextMenu_GreysWhatHasNothingToActOn_AndIsTranslated)
{
    const struct {
        int rows;
        bool selectFirst;
        bool copy;
        bool selectAll;
    } cases[] = {{0, false, false, false}, {2, false, false, true}, {2, true, true, true}};
    for (const auto& c : cases) {
        // The list is shared by the cases, so rows and selection of the previous case must go
        // first.
        list_->DeleteAllItems();
        for (int row = 0; row < c.rows; ++row) AddRow("A", "1", "2");
        if (c.selectFirst) list_->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        const std::unique_ptr<wxMenu> menu = list_->CreateContextMenu();
        EXPECT_EQ(menu->IsEnabled(wxID_COPY), c.copy) << c.rows << c.selectFirst;
        EXPECT_EQ(menu->IsEnabled(wxID_SELECTALL), c.selectAll) << c.rows << c.selectFirst;
        EXPECT_EQ(menu->GetLabel(wxID_COPY), "&Copier\tCtrl+C");
    }
}

} // namespace

} // namespace kvx
