// The read-only view in which the user reads decompiled scripts: the C-style
// lexer with an ActionScript keyword list and colours, the line-number
// margin by the options, find next and previous with wrap-around, Ctrl+F
// and F3, a small context menu, and selecting a search hit.
#pragma once

#include <memory>
#include <string>
#include <wx/menu.h>
#include <wx/stc/stc.h>

namespace kvx {

// Ctrl+F in a code view asks its window for a find box; the event's string
// is the view's selection (empty for none).
wxDECLARE_EVENT(EVT_CODE_VIEW_FIND, wxCommandEvent);

class CScintillaWnd : public wxStyledTextCtrl {
public:
    // Context-menu commands, the component's own numbers.
    enum MenuCommand : int { kUndo = 10, kRedo = 11, kCut = 12, kCopy = 13, kPaste = 14, kDelete = 15, kSelectAll = 16 };
    // Find flags of the callers.
    static constexpr int kMatchCase = 1;
    static constexpr int kWholeWord = 2;

    CScintillaWnd() = default;

    // Creates the view (the parent, or the main window when null) and sets
    // it up for ActionScript.
    bool Create(wxWindow* parent);

    // Replaces the text (UTF-8 bytes as they are) and puts the caret at the
    // start; a read-only view stays read-only.
    void SetText(const std::string& utf8);
    void SetFontName(const wxString& face);
    void SetFontSize(int points);
    void EnableHighlighting(bool syntaxColoring, bool selMargin, bool lineNumbers);
    // The colouring, selection-margin and line-number flags of the
    // ActionScript options, as when the view is shown.
    void ApplyOptions();
    // The context menu is offered only with an owner.
    void SetPopupOwner(wxWindow* owner);

    // Select the match and return true; wrap around once.
    bool FindNext(const wxString& text, int flags);
    bool FindPrevious(const wxString& text, int flags);
    // Selects `length` bytes at `position`, which lies on `line`.
    void GotoLinePos(int position, int line, int length);

    // 0 source, 1 p-code, 2 p-code with the raw bytes; clamped.
    int GetDisplayMode() const { return displayMode_; }
    void SetDisplayMode(int mode);

    // The menu a right click shows; null without an owner.
    std::unique_ptr<wxMenu> CreateContextMenu();
    // Ctrl+F: the selection becomes the find text, kept in the profile, and
    // the window is asked to show its find box (EVT_CODE_VIEW_FIND).
    void OnEditFind();
    // F3: the next match of the find text.
    bool OnEditRepeat();
    const wxString& FindWhat() const { return findWhat_; }

    bool LineNumbersShown() const { return lineNumbers_; }
    bool SelMarginShown() const { return selMargin_; }

private:
    void SetUp();
    void UpdateMargin();
    bool SelectMatch(int start, int end);
    int SearchFlags(int flags) const;
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnShow(wxShowEvent& event);

    bool syntaxColoring_ = false;
    int displayMode_ = 0;
    bool lineNumbers_ = true;
    bool selMargin_ = false;
    wxWindow* menuOwner_ = nullptr;
    wxString findWhat_;
    int findFlags_ = 0;
};

} // namespace kvx
