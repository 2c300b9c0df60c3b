/*
 * Puts a CScintillaWnd into a real, shown wxFrame and checks what the view reports after each
 * call: margins, selections, text, menu state and the stored find text. SourceViewTest builds a
 * new frame and view for each test, so text and selection do not carry over. The fixture calls
 * wxTheApp->Yield(), so a wxApp must exist before the first test is constructed.
 */
#include "appcore/app_profile.h"
#include "browser/pane/scintilla_wnd.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

namespace kvx {

namespace {

struct SourceViewTest : ::testing::Test {
    SourceViewTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "source");
        EXPECT_TRUE(view->Create(frame));
        frame->SetClientSize(400, 300);
        frame->Show();
        // Lets the pending show and size events run before a test reads widths or positions.
        wxTheApp->Yield();
    }
    // Child windows go with their parent in wxWidgets, so the view is not deleted here.
    ~SourceViewTest() override { frame->Destroy(); }
    // Gives exactly `count` lines: the last has no line break, so Lines(3) is "x\nx\nx".
    static std::string Lines(int count)
    {
        std::string text;
        for (int i = 1; i < count; ++i) text += "x\n";
        return text + "x";
    }
    wxFrame* frame = nullptr;
    CScintillaWnd* view = new CScintillaWnd;
};

TEST_F(SourceViewTest, MarginFollowsLineCountAndOptions)
{
    view->EnableHighlighting(true, true, true);
    // Measured rather than fixed, so the expected widths follow whatever font the machine has.
    const int digit = view->TextWidth(wxSTC_STYLE_LINENUMBER, "9");
    const struct {
        int lines;
        int digits;
    } cases[] = {{9, 4}, {9999, 4}, {10000, 5}};
    // The margin has room for at least four digits: 9 and 9999 lines both give 4 * digit + 4, and
    // 10000 gives 5 * digit + 4.
    for (const auto& c : cases) {
        view->SetText(Lines(c.lines));
        EXPECT_EQ(view->GetMarginWidth(0), c.digits * digit + 4) << c.lines;
        EXPECT_EQ(view->GetMarginType(0), wxSTC_MARGIN_NUMBER);
    }
    view->EnableHighlighting(true, false, true);
    EXPECT_EQ(view->GetMarginWidth(0), 0);
    // The text still has 10000 lines, so the width returns to five digits while the margin type
    // changes.
    view->EnableHighlighting(true, true, false);
    EXPECT_EQ(view->GetMarginWidth(0), 5 * digit + 4);
    EXPECT_EQ(view->GetMarginType(0), wxSTC_MARGIN_SYMBOL);
}

TEST_F(SourceViewTest, FindNextWrapsAround)
{
    view->SetText("aaaa");
    view->SetSelection(0, 2);
    EXPECT_TRUE(view->FindNext("aa", 0));
    EXPECT_EQ(view->GetSelectionStart(), 0);
    EXPECT_EQ(view->GetSelectionEnd(), 2);

    view->SetText("one two one");
    EXPECT_TRUE(view->FindNext("two", 0));
    EXPECT_TRUE(view->FindNext("two", 0));  // the single match again
    EXPECT_EQ(view->GetSelectionStart(), 4);
    // Without kMatchCase the capitals match "one": backwards from 4 that is the match at 0, and
    // the next step back wraps to 8.
    EXPECT_TRUE(view->FindPrevious("ONE", 0));
    EXPECT_EQ(view->GetSelectionStart(), 0);
    EXPECT_TRUE(view->FindPrevious("one", 0));  // wraps to the last
    EXPECT_EQ(view->GetSelectionStart(), 8);
    EXPECT_FALSE(view->FindNext("ONE", CScintillaWnd::kMatchCase));
    EXPECT_FALSE(view->FindNext("", 0));
    // "on" occurs here only inside "one", so the whole-word search finds nothing.
    EXPECT_FALSE(view->FindNext("on", CScintillaWnd::kWholeWord));
}

TEST_F(SourceViewTest, SetTextKeepsReadOnly_CaretAtStart)
{
    view->SetText("first\nsecond");
    view->GotoPos(8);
    view->SetReadOnly(true);
    // Scintilla refuses changes to a read-only document, so SetText has to lift the flag for the
    // new text and set it again.
    view->SetText("third\nfourth");
    EXPECT_TRUE(view->GetReadOnly());
    EXPECT_EQ(view->GetCurrentPos(), 0);
    EXPECT_EQ(view->GetText(), "third\nfourth");
}

TEST_F(SourceViewTest, ContextMenu_EmptySelectionOnlySelectAll)
{
    // Without a popup owner there is no menu at all.
    EXPECT_EQ(view->CreateContextMenu(), nullptr);
    view->SetPopupOwner(frame);
    view->SetText("text");
    std::unique_ptr<wxMenu> menu = view->CreateContextMenu();
    ASSERT_NE(menu, nullptr);
    // Relies on the command ids from kUndo to kSelectAll being consecutive. Undo is expected
    // disabled too, although SetText has just changed the text.
    for (int command = CScintillaWnd::kUndo; command <= CScintillaWnd::kSelectAll; ++command)
        EXPECT_EQ(menu->IsEnabled(command), command == CScintillaWnd::kSelectAll) << command;
    view->SetSelection(0, 2);
    EXPECT_TRUE(view->CreateContextMenu()->IsEnabled(CScintillaWnd::kCopy));
}

TEST_F(SourceViewTest, GotoLinePos_BytePositionsAfterAByteOrderMark)
{
    // "é" takes two bytes, the mark three: positions count bytes.
    view->SetText("\xEF\xBB\xBFvar x;\n// \xC3\xA9 hit here\n");
    // Searching the raw bytes gives an offset in the unit GotoLinePos takes; an index into a
    // wxString would count "é" once.
    const std::string raw(view->GetTextRaw().data());
    const int position = int(raw.find("hit"));
    view->GotoLinePos(position, 1, 3);
    EXPECT_EQ(view->GetSelectionStart(), position);
    EXPECT_EQ(view->GetSelectionEnd(), position + 3);
    EXPECT_EQ(std::string(view->GetSelectedTextRaw().data()), "hit");
}

TEST_F(SourceViewTest, CtrlF_TakesTheSelection_F3FindsIt)
{
    view->SetText("alpha beta alpha");
    view->SetSelection(0, 5);
    view->OnEditFind();
    EXPECT_EQ(view->FindWhat(), "alpha");
    EXPECT_EQ(kvx::AppProfile().GetString("CrystalEdit\\Find", "FindWhat"), "alpha");
    // The search goes on from the selected "alpha" at 0 and reaches the second one at 11.
    EXPECT_TRUE(view->OnEditRepeat());
    EXPECT_EQ(view->GetSelectionStart(), 11);
    // With nothing selected the two places differ: the view keeps "alpha", while the profile entry
    // reads back empty.
    view->SetEmptySelection(0);
    view->OnEditFind();
    EXPECT_EQ(view->FindWhat(), "alpha");
    EXPECT_EQ(kvx::AppProfile().GetString("CrystalEdit\\Find", "FindWhat"), "");
}

} // namespace

} // namespace kvx
