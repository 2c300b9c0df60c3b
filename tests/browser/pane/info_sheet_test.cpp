/*
 * Drives the info sheet in a real frame and checks which page it opens on, how the General page
 * turns its model into list rows, and how the hex view scrolls, selects, copies and finds. Each
 * test shows the sheet with Open and ends with Close, and the active page passes from one sheet to
 * the next through the application profile. Content takes one path: fill the model or hand bytes
 * to the view, let it show them, then read the control back.
 */
#include "appcore/app_profile.h"
#include "browser/pane/hex_view.h"
#include "browser/pane/info_pages.h"
#include "browser/pane/info_sheet.h"
#include "controls/info_list_ctrl.h"
#include "swf/parse/swf_tag.h"

#include "appui/input_box.h"
#include "appui/wx_text.h"
#include "appui/message_box.h"
#include "modal_helpers.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

// Deleting the stored page number makes each test start as on a first run, whatever an earlier
// test left behind. frame holds just the latest window, so a Close has to come before the next
// Open.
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
        // Destroy only queues a top-level window for deletion; the Yield gives wx the turn in
        // which to carry it out.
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
    // kHex is stored as the plain number 5. The default of -1 keeps a missing value from passing
    // for a page.
    EXPECT_EQ(kvx::AppProfile().GetInt("Info", "Active Page", -1), 5);

    EXPECT_EQ(Open()->GetSelection(), CDlgInfoSheet::kHex);
    Close();
    // 9 is not a page the sheet accepts, so it opens on General as if nothing had been stored.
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
    // The length appears in decimal and in hex: 300 = 256 + 44 = 0x12c.
    EXPECT_EQ(list->GetItemText(2, 1), "300(0x12c)");
    list->SelectAllRows();
    const wxString text = list->SelectedRowsText();
    EXPECT_TRUE(text.StartsWith("Tag Type, DefineShape(2)\r\nTag ID, 3\r\n")) << text;

    // A null frame gives no rows, yet the six columns of this kind of listing still replace the
    // two. ShowModel follows each change of the model to carry it into the control.
    general->Model().ListFrameObjects(nullptr);
    general->ShowModel();
    EXPECT_EQ(list->GetColumnCount(), 6);
    EXPECT_EQ(list->GetItemCount(), 0);
    Close();
}

// The General list of a whole movie's shapes fills at once: its rows are
// read from the model as they come into sight.
TEST_F(InfoSheetTest, GeneralPage_TensOfThousandsOfRows_ReadAsShown)
{
    CDlgInfoSheet* sheet = Open();
    CDlgInfoGeneral* general = sheet->GetGeneralPage();
    std::vector<std::unique_ptr<CSWFTag>> records;
    std::vector<CSWFTag*> shapes;
    // 50000 is below the uint16_t maximum of 65535, so the counter can pass the limit and end the
    // loop.
    for (uint16_t id = 1; id <= 50000; ++id) {
        records.push_back(std::make_unique<CSWFTag>(id, 2, 0, 4096 + id, 30));
        shapes.push_back(records.back().get());
    }
    general->Model().ListShapes(shapes);
    general->ShowModel();
    CInfoListCtrl* list = general->GetList();
    EXPECT_TRUE(list->IsVirtual());
    ASSERT_EQ(list->GetItemCount(), 50000);
    EXPECT_EQ(list->GetItemText(49999, 0), kvx::ToWx(general->Model().Rows()[49999][0]));
    EXPECT_GT(list->GetColumnWidth(0), 0);
    general->ClearPage();
    EXPECT_EQ(list->GetItemCount(), 0);
    Close();
}

TEST_F(InfoSheetTest, HexView_MarksAndScrolls_FormatsOnlyVisibleLines)
{
    CDlgInfoSheet* sheet = Open();
    sheet->SetActivePage(CDlgInfoSheet::kHex);
    CHexView* view = sheet->GetHexPage()->GetHexView();
    std::vector<uint8_t> bytes(64u << 20);
    // The uint8_t value wraps after 0xFF, so the first 4096 bytes run from 00 to FF sixteen times;
    // the rest stay zero.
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

// Dragging across the bytes selects the text the view shows; Ctrl+C copies
// it, Ctrl+A selects everything, and the menu greys what has nothing to do.
TEST_F(InfoSheetTest, HexView_DragSelectsCopiesSelectsAll)
{
    CDlgInfoSheet* sheet = Open();
    sheet->SetActivePage(CDlgInfoSheet::kHex);
    CHexView* view = sheet->GetHexPage()->GetHexView();
    const std::unique_ptr<wxMenu> empty = view->CreateContextMenu();
    EXPECT_FALSE(empty->IsEnabled(wxID_COPY));
    EXPECT_FALSE(empty->IsEnabled(wxID_SELECTALL));
    EXPECT_FALSE(empty->IsEnabled(wxID_FIND));

    std::vector<uint8_t> bytes(48);
    std::iota(bytes.begin(), bytes.end(), uint8_t(0x41));
    view->ShowData(bytes.data(), bytes.size());
    test::WaitUntilDrawn(*view);
    // From the first line into the second.
    const wxPoint from(100, 3), to(160, 20);
    // The expected text is worked out from the same two points as the drag, so it does not depend
    // on how wide the font's characters are.
    const kvx::HexTextPosition start = view->PositionAt(from);
    const kvx::HexTextPosition end = view->PositionAt(to);
    ASSERT_EQ(start.line, 0u);
    ASSERT_EQ(end.line, 1u);
    test::DragFromTo(*view, from, to);
    EXPECT_TRUE(view->HasSelection());
    EXPECT_EQ(view->SelectedText(), kvx::HexDumpTextBetween(bytes, start, end, 1 << 20));
    EXPECT_TRUE(view->CreateContextMenu()->IsEnabled(wxID_COPY));

    // Emptied first, so that text left from before cannot pass for the result of Ctrl+C.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    // Simulated keys go to the window that has the focus, so the view must have it before Ctrl+C
    // is sent.
    view->SetFocus();
    test::PumpEvents(5);
    wxUIActionSimulator keys;
    keys.Char('c', wxMOD_CONTROL);
    test::PumpEvents();
    wxTextDataObject copied;
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->GetData(copied);
    wxTheClipboard->Close();
    EXPECT_EQ(copied.GetText().utf8_string(), view->SelectedText());

    view->SelectAll();
    const std::string all = view->SelectedText();
    EXPECT_EQ(all, kvx::HexDumpLine(bytes, 0) + "\r\n" + kvx::HexDumpLine(bytes, 1) + "\r\n" + kvx::HexDumpLine(bytes, 2));
    const std::unique_ptr<wxMenu> menu = view->CreateContextMenu();
    EXPECT_TRUE(menu->IsEnabled(wxID_SELECTALL));
    EXPECT_TRUE(menu->IsEnabled(wxID_FIND));
    test::SaveScreenshot("hex_view_selection.png");
    Close();
}

// Find asks for the text and selects where it is next; a text that is not
// there says so.
TEST_F(InfoSheetTest, HexView_FindSelectsTheNextMatch_OrSaysItIsMissing)
{
    CDlgInfoSheet* sheet = Open();
    sheet->SetActivePage(CDlgInfoSheet::kHex);
    CHexView* view = sheet->GetHexPage()->GetHexView();
    std::vector<uint8_t> bytes(64, 0x2E);
    bytes[20] = 0xAB;
    bytes[50] = 0xAB;
    view->ShowData(bytes.data(), bytes.size());
    // Registered before Find, because the modal dialog holds that call until it is answered.
    test::WhenModalShows([](wxDialog& dialog) {
        for (wxWindow* child : dialog.GetChildren())
            if (auto* edit = dynamic_cast<wxTextCtrl*>(child)) edit->SetValue("ab");
        test::ClickButton(dialog, wxID_OK);
    });
    view->Find();
    EXPECT_EQ(view->SelectedText(), "AB");
    EXPECT_TRUE(view->FindNext("ab"));
    EXPECT_EQ(view->SelectedText(), "AB");
    std::vector<wxString> messages;
    kvx::SetMessageBoxPresenter([&messages](wxWindow*, const wxString& text, const wxString&, long) {
        messages.push_back(text);
        return wxID_OK;
    });
    EXPECT_FALSE(view->FindNext("zz"));
    // Both hits have been visited and "zz" was the last text tried, yet F3 comes back to an "AB"
    // without a message: it repeats the text given to Find, not the one that failed.
    test::PressKey(*view, WXK_F3);
    // The presenter refers to the local messages vector, so it has to go before the test returns.
    kvx::SetMessageBoxPresenter(nullptr);
    EXPECT_TRUE(messages.empty()) << "F3 finds \"ab\" again";
    EXPECT_EQ(view->SelectedText(), "AB");
    Close();
}

} // namespace

} // namespace kvx
