/*
 * Turns a styled text control into a script viewer and runs its searching, menu and options.
 * Nothing works before Create has built the native control, since SetUp and the bindings need it.
 * After that, the methods that change the text, the font or the flags end in UpdateMargin, which
 * works out the number margin afresh. Ctrl+F stores the selection in findWhat_ and asks an
 * enclosing window for a find box; F3 passes the stored text to FindNext. Positions and lengths
 * are byte offsets in the UTF-8 text, not characters.
 */
#include "browser/pane/scintilla_wnd.h"

#include "appcore/app_profile.h"
#include "appcore/lang_manager.h"
#include "appcore/option_values.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "browser/pane/scintilla_keywords.h"

#include <algorithm>
#include <wx/app.h>

namespace kvx {

wxDEFINE_EVENT(EVT_CODE_VIEW_FIND, wxCommandEvent);

namespace {

constexpr char kFindSection[] = "CrystalEdit\\Find";
constexpr int kCLexer = 3;  // wxSTC_LEX_CPP

int FindCommandId() { return wxID_FIND; }
const int kRepeatCommandId = wxWindow::NewControlId();

int DecimalDigits(int value)
{
    int digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

} // namespace

bool CScintillaWnd::Create(wxWindow* parent)
{
    if (!parent) parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!wxStyledTextCtrl::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
                                  "Scintilla Wnd"))
        return false;
    SetUp();
    // Only Ctrl+F and F3 have handlers; the view consumes them.
    wxAcceleratorEntry keys[] = {wxAcceleratorEntry(wxACCEL_CTRL, 'F', FindCommandId()),
                                 wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F3, kRepeatCommandId)};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnEditFind(); }, FindCommandId());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnEditRepeat(); }, kRepeatCommandId);
    // One handler covers the ids 10 to 16, so the commands must stay within the range from kUndo
    // to kSelectAll.
    Bind(wxEVT_MENU, &CScintillaWnd::OnMenuCommand, this, kUndo, kSelectAll);
    Bind(wxEVT_CONTEXT_MENU, &CScintillaWnd::OnContextMenu, this);
    Bind(wxEVT_SHOW, &CScintillaWnd::OnShow, this);
    return true;
}

void CScintillaWnd::SetUp()
{
    SetCodePage(wxSTC_CP_UTF8);
    SetMarginWidth(1, 0);
    SetMarginType(0, wxSTC_MARGIN_NUMBER);
    SetScrollWidthTracking(true);
    SetLexer(kCLexer);
    syntaxColoring_ = true;
    SetKeyWords(0, kvx::kActionScriptKeywords);
    const wxColour darkRed(163, 21, 21), green(0, 128, 0);
    StyleSetForeground(wxSTC_C_WORD, wxColour(0, 0, 255));
    StyleSetForeground(wxSTC_C_STRING, darkRed);
    StyleSetForeground(wxSTC_C_CHARACTER, darkRed);
    StyleSetForeground(wxSTC_C_PREPROCESSOR, wxColour(128, 128, 128));
    StyleSetForeground(wxSTC_C_COMMENT, green);
    StyleSetForeground(wxSTC_C_COMMENTLINE, green);
    StyleSetForeground(wxSTC_C_COMMENTDOC, green);
    UsePopUp(wxSTC_POPUP_NEVER);
    UpdateMargin();
}

void CScintillaWnd::SetText(const std::string& utf8)
{
    // A read-only control ignores ClearAll and AddTextRaw just as it ignores typing, so the flag
    // is lifted for the replacement and put back after it.
    const bool readOnly = GetReadOnly();
    if (readOnly) SetReadOnly(false);
    // The bytes as they are: positions stay byte counts of this text.
    ClearAll();
    if (!utf8.empty()) AddTextRaw(utf8.data(), int(std::min<size_t>(utf8.size(), INT32_MAX)));
    EmptyUndoBuffer();
    GotoPos(0);
    if (readOnly) SetReadOnly(true);
    UpdateMargin();
}

void CScintillaWnd::SetFontName(const wxString& face)
{
    StyleSetFaceName(wxSTC_STYLE_DEFAULT, face);
    UpdateMargin();
}

void CScintillaWnd::SetFontSize(int points)
{
    StyleSetSize(wxSTC_STYLE_DEFAULT, points);
    UpdateMargin();
}

void CScintillaWnd::EnableHighlighting(bool syntaxColoring, bool selMargin, bool lineNumbers)
{
    syntaxColoring_ = syntaxColoring;
    selMargin_ = selMargin;
    lineNumbers_ = lineNumbers;
    SetLexer(syntaxColoring ? kCLexer : wxSTC_LEX_NULL);
    UpdateMargin();
}

void CScintillaWnd::ApplyOptions()
{
    const kvx::ActionOptions& options = kvx::GetOptionValues().action;
    EnableHighlighting(options.syntaxColoring != 0, options.selectionMargin != 0, options.lineNumbers != 0);
}

void CScintillaWnd::UpdateMargin()
{
    // Four digits at least keep the width steady below 10000 lines: at 8 pixels a digit, 250 lines
    // give 4 * 8 + 4 = 36 and 12345 lines give 5 * 8 + 4 = 44. selMargin_ alone decides whether
    // the margin has any width; lineNumbers_ only picks between numbers and a symbol margin of the
    // same width.
    const int digits = std::max(4, DecimalDigits(GetLineCount()));
    const int width = TextWidth(wxSTC_STYLE_LINENUMBER, "9");
    SetMarginWidth(0, selMargin_ ? digits * width + 4 : 0);
    SetMarginType(0, !lineNumbers_ && selMargin_ ? wxSTC_MARGIN_SYMBOL : wxSTC_MARGIN_NUMBER);
}

void CScintillaWnd::SetPopupOwner(wxWindow* owner)
{
    menuOwner_ = owner;
    // The component's own menu never shows: the view builds its own.
    UsePopUp(wxSTC_POPUP_NEVER);
}

void CScintillaWnd::SetDisplayMode(int mode) { displayMode_ = std::clamp(mode, 0, 2); }

int CScintillaWnd::SearchFlags(int flags) const
{
    return ((flags & kMatchCase) ? wxSTC_FIND_MATCHCASE : 0) | ((flags & kWholeWord) ? wxSTC_FIND_WHOLEWORD : 0);
}

bool CScintillaWnd::SelectMatch(int start, int end)
{
    SetFocus();
    GotoPos(start);
    SetSelection(start, end);
    return true;
}

bool CScintillaWnd::FindNext(const wxString& text, int flags)
{
    if (text.empty()) return false;
    const int searchFlags = SearchFlags(flags);
    int end = 0;
    int found = FindText(GetCurrentPos() + 1, GetLength(), text, searchFlags, &end);
    // The second pass covers the whole text, so a sole match that is already selected is found
    // again.
    if (found < 0) found = FindText(0, GetLength(), text, searchFlags, &end);
    return found >= 0 && SelectMatch(found, end);
}

bool CScintillaWnd::FindPrevious(const wxString& text, int flags)
{
    if (text.empty()) return false;
    const int searchFlags = SearchFlags(flags);
    // A selection at position 0 has nothing before it, so the first search is left out and the
    // wrap from the end of the text takes over.
    const int start = GetSelectionStart() >= 0 ? GetSelectionStart() : GetCurrentPos();
    int end = 0;
    // A start above the end searches backwards.
    int found = start > 0 ? FindText(start - 1, 0, text, searchFlags, &end) : -1;
    if (found < 0) found = FindText(GetLength(), 0, text, searchFlags, &end);
    return found >= 0 && SelectMatch(found, end);
}

void CScintillaWnd::GotoLinePos(int position, int line, int length)
{
    // Both columns count bytes from the start of their own line. With a hit at column 20 and
    // length 5, a caret at column 50 goes to column 20 and one at column 3 goes to column 25, so
    // the far edge of the hit is reached from either side.
    const int caret = GetCurrentPos();
    const int caretColumn = caret - PositionFromLine(LineFromPosition(caret));
    const int hitColumn = position - PositionFromLine(line);
    // Moving the caret past the hit scrolls the view towards it.
    GotoPos(caretColumn > hitColumn ? position : position + length);
    SetSelectionStart(position);
    SetSelectionEnd(position + length);
}

std::unique_ptr<wxMenu> CScintillaWnd::CreateContextMenu()
{
    if (!menuOwner_) return nullptr;
    auto menu = std::make_unique<wxMenu>();
    const auto add = [&menu](int command, unsigned textId, bool enabled) {
        menu->Append(command, LoadLangText(textId));
        menu->Enable(command, enabled);
    };
    add(kUndo, 35, false);
    add(kRedo, 36, false);
    menu->AppendSeparator();
    add(kCut, 121, false);
    add(kCopy, 122, GetSelectionEnd() > GetSelectionStart());
    add(kPaste, 123, false);
    add(kDelete, 37, false);
    menu->AppendSeparator();
    add(kSelectAll, 38, true);
    return menu;
}

void CScintillaWnd::OnContextMenu(wxContextMenuEvent& event)
{
    std::unique_ptr<wxMenu> menu = CreateContextMenu();
    if (!menu) return;
    wxPoint point = event.GetPosition();
    // A menu opened from the keyboard has no mouse position and comes up at the view's top left
    // corner.
    point = point == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(point);
    PopupMenu(menu.get(), point);
}

void CScintillaWnd::OnMenuCommand(wxCommandEvent& event)
{
    if (event.GetId() == kCopy) Copy();
    else if (event.GetId() == kSelectAll) SelectAll();
}

void CScintillaWnd::OnEditFind()
{
    // The text ends at the first zero byte. An empty selection leaves findWhat_ as it was, so F3
    // can go on with the earlier text.
    const wxString selection = wxString::FromUTF8(GetSelectedTextRaw().data()).BeforeFirst('\0');
    if (!selection.empty()) findWhat_ = selection;
    kvx::ProfileStore& profile = kvx::AppProfile();
    profile.SetInt(kFindSection, "MatchCase", (findFlags_ & kMatchCase) ? 1 : 0);
    profile.SetInt(kFindSection, "WholeWord", (findFlags_ & kWholeWord) ? 1 : 0);
    profile.SetString(kFindSection, "FindWhat", selection.utf8_string());
    wxCommandEvent showFindBox(EVT_CODE_VIEW_FIND, GetId());
    showFindBox.SetEventObject(this);
    showFindBox.SetString(selection);
    // Goes up through the parent windows until a handler takes it, and has been dealt with when
    // this call returns.
    ProcessWindowEvent(showFindBox);
}

bool CScintillaWnd::OnEditRepeat() { return FindNext(findWhat_, findFlags_); }

void CScintillaWnd::OnShow(wxShowEvent& event)
{
    event.Skip();
    // The options are read anew whenever the view is shown, so a change made while it was hidden
    // takes effect then.
    if (event.IsShown()) ApplyOptions();
}

} // namespace kvx
