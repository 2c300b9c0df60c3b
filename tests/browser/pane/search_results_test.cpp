/*
 * Runs searches over a movie's scripts and follows a hit from the search engine to the results
 * list, and from a click there to the tree selection and the text marked in the editor. The
 * fixture connects the parts: the tree writes its scripts into a real editor through EditorViews,
 * and the search page knows both tree and editor. Search results and the parsed movie are shared
 * beyond one test, so they are cleared around each.
 */
#include "appui/message_box.h"
#include "browser/core/as_search_engine.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/pane/info_search_page.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/scintilla_wnd.h"
#include "browser/pane/search_progress_dialog.h"
#include "../core/tree_fixtures.h"
#include "support/recording_views.h"
#include "support_wx/modal_helpers.h"
#include "support_wx/ui_actions.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace kvx {

namespace {

using test::Bytes;
using test::SwfFixtureBuilder;

// The source view of these tests: the tree's scripts go into a real editor.
struct EditorViews : test::RecordingViews {
    int CodeDisplayMode() const override { return editor->GetDisplayMode(); }
    void SetCodeText(const std::string& text) override { editor->SetText(text); }
    // Belongs to the frame and is null until the fixture creates it, so the tree may be given
    // these views only after that.
    CScintillaWnd* editor = nullptr;
};

// Frame 1: stop, then a script calling play; frame 2: nextFrame.
test::ByteVector ScriptMovie()
{
    // Tag 12 is DoAction. Each body is one action byte followed by 0x00, which ends the list.
    SwfFixtureBuilder movie;
    movie.Tag(12, Bytes().U8(0x07).U8(0x00)).Tag(12, Bytes().U8(0x06).U8(0x00)).ShowFrame();
    movie.Tag(12, Bytes().U8(0x04).U8(0x00)).ShowFrame().End();
    return movie.Fws();
}

struct SearchResultsTest : ::testing::Test {
    SearchResultsTest()
    {
        ClearSearchResults();
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text.utf8_string());
            return wxID_OK;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "search");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        views.editor = new CScintillaWnd;
        EXPECT_TRUE(views.editor->Create(frame));
        sheet = new CDlgInfoSheet;
        EXPECT_TRUE(sheet->Create(frame));
        sizer->Add(views.editor, 1, wxEXPAND);
        sizer->Add(sheet, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->SetClientSize(800, 600);
        frame->Show();
        tree.SetSelectionViews(&views);
        sheet->GetSearchPage()->Attach(&tree, views.editor);
        test::PumpEvents();
    }
    ~SearchResultsTest() override
    {
        // The page and the tree let go of the editor and views before the frame is destroyed, so
        // neither is left with a pointer to a deleted window.
        sheet->GetSearchPage()->Attach(nullptr, nullptr);
        tree.SetSelectionViews(nullptr);
        frame->Destroy();
        wxTheApp->Yield();
        kvx::SetMessageBoxPresenter(nullptr);
        ClearSearchResults();
        DeleteSwfParser();
    }
    void Open(bool lazy) { tree.OpenFile(test::WriteMovie(scratch, "movie.swf", ScriptMovie()), lazy); }
    // The callback brings the results page to the front, which is how a search with hits ends up
    // on that page.
    int Search(const std::u16string& text, int mode)
    {
        return SearchCurrentMovie(frame, tree, mode, text, [this] { sheet->SetActivePage(CDlgInfoSheet::kSearchResults); });
    }
    wxListCtrl& List() const { return *sheet->GetSearchPage()->GetList(); }

    test::ScratchDir scratch;
    test::RecordingHost host;
    EditorViews views;
    // Takes host by reference, so host has to be declared above it.
    kvx::CResourceTree tree{host};
    wxFrame* frame = nullptr;
    CDlgInfoSheet* sheet = nullptr;
    std::vector<std::string> messages;
};

TEST_F(SearchResultsTest, HeaderOnlyMovie_AsksForTheParse_NoDialog)
{
    Open(true);
    ASSERT_FALSE(tree.IsParsed());
    EXPECT_EQ(Search(u"stop", 0), 0);
    ASSERT_EQ(messages.size(), 1u);
    // rfind from position 0 can match only at the start, so this compares the beginning of the
    // message.
    EXPECT_EQ(messages[0].rfind("You should parse the selected Flash Movie file", 0), 0u) << messages[0];
}

TEST_F(SearchResultsTest, NoHit_SaysSo)
{
    Open(false);
    EXPECT_EQ(Search(u"gotoAndPlay", 0), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Cannot find the string \"gotoAndPlay\".");
    EXPECT_EQ(List().GetItemCount(), 0);
}

TEST_F(SearchResultsTest, PcodeHits_ListedWithPaths_ClickShowsTheListingWithTheTextSelected)
{
    Open(false);
    ASSERT_EQ(views.editor->GetDisplayMode(), 0);
    // The script is found in mode 1 while the editor is still in mode 0. The result is 1 although
    // three rows are listed, so it is not the number of rows.
    EXPECT_EQ(Search(u"play", 1), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(sheet->GetSelection(), CDlgInfoSheet::kSearchResults);
    ASSERT_EQ(List().GetItemCount(), 3);
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    List().GetColumn(0, header);
    EXPECT_EQ(header.GetText(), "Segment");
    // The entry, its frame below it and the frame's second script.
    EXPECT_EQ(List().GetItemText(0, 0).Find('.'), wxNOT_FOUND) << List().GetItemText(0, 0);
    EXPECT_TRUE(List().GetItemText(1, 0).StartsWith(List().GetItemText(0, 0) + ".")) << List().GetItemText(1, 0);
    EXPECT_TRUE(List().GetItemText(2, 1).Matches("line *, column *: play")) << List().GetItemText(2, 1);

    // Result 1 belongs to list row 1, which is clicked below. The click must select the hit's
    // item, switch the editor to the hit's mode and mark the text at its offset.
    const SEARCH::search_info hit = GetAsSearchEngine().GetResults()[1];
    EXPECT_EQ(hit.mode, 1);
    wxRect row;
    ASSERT_TRUE(List().GetItemRect(1, row));
    test::ClickAt(List(), row.GetPosition() + wxPoint(20, row.height / 2));
    test::PumpEvents();
    EXPECT_EQ(tree.GetSelection(), hit.item);
    EXPECT_EQ(views.editor->GetDisplayMode(), 1);
    EXPECT_EQ(views.editor->GetSelectionStart(), hit.offset);
    // Compared in upper case, so the way the listing writes the action's name does not matter.
    EXPECT_EQ(views.editor->GetSelectedText().Upper(), "PLAY");
    EXPECT_EQ(views.editor->LineFromPosition(hit.offset), hit.line);
}

} // namespace

} // namespace kvx
