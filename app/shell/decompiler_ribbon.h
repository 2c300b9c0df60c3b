// The main window's ribbon (ribbon_layout.h): the application menu as its
// first page, then File, ActionScript, View, Config, Tools and Help. Every
// element gives its command to the frame as a menu command, so the frame's
// routing and update rules apply to it as to the menu bar; the ribbon
// enables and checks nothing itself. It shows no context menu.
#pragma once

#include "appcore/ribbon_search_state.h"
#include "app/shell/ribbon_layout.h"

#include <functional>
#include <memory>
#include <vector>
#include <wx/ribbon/bar.h>

class wxComboBox;
class wxMenu;
class wxRibbonButtonBar;
class wxRibbonButtonBarEvent;
class wxRibbonPage;
namespace kvx {
struct ApplicationLook;
}

namespace kvx {

class DecompilerRibbon : public wxRibbonBar {
public:
    // What the ribbon cannot do itself: the explorer's favourites menu, made
    // afresh each time it drops down, and the search of the code view.
    struct MenuSources {
        std::function<std::unique_ptr<wxMenu>()> favorites;
        // Searches the code view shown for the text (UTF-8) with the find
        // flags; false when it is not there.
        std::function<bool(const std::string& text, int flags)> findInCodeView;
        // Searches the whole movie's ActionScript, saying itself what went
        // wrong; false when nothing was found.
        std::function<bool(const std::string& text, int flags)> searchMovie;
        // Makes the quick-open box in the panel given.
        std::function<wxWindow*(wxWindow* panel)> quickOpenBox;
    };

    DecompilerRibbon(wxWindow* parent, MenuSources sources);

    // The button bar of a page that holds the command; null for none.
    wxRibbonButtonBar* BarOf(size_t page, unsigned command) const;
    // A drop-down menu as it shows now; null for Menu::None.
    std::unique_ptr<wxMenu> CreateMenu(ribbon_layout::Menu menu) const;
    // The ribbon's colours follow the look of the window.
    void ApplyLook(const kvx::ApplicationLook& look);

    // The context page (shape editing): made on the ribbon, highlighted, and
    // hidden until shown.
    void SetContextPage(wxRibbonPage* page);
    // Shows the context page and brings it to the front, or hides it; hiding
    // a shown page leaves File in front, hiding a hidden one changes nothing.
    void ShowContextCategory(bool show);
    bool ContextPageShown() const;

    // Search Current AS (113, and Enter in the search box): the box's text,
    // trimmed, in the code view shown, with the options of the check boxes.
    // A text found joins the search history ("FindHstRcd") and the box's
    // list once and is selected; one not found is said so.
    void FindNext();
    // Search All AS (136): the same text and options over every script of the movie.
    void SearchInMovie();
    // Puts the text of the last search into the box.
    void UpdateFindBox();
    // Brings the box's page to the front and the focus to the box, with
    // `text` in it when there is one, all selected for typing over.
    void ShowFindBox(const wxString& text);
    kvx::RibbonSearchState& SearchState() { return search_; }
    // The option of a search-option command (To Up, Ignore Case, Whole
    // Word), null for any other command.
    bool* SearchOption(unsigned command);
    // The options' check boxes show their state.
    void ShowSearchOptions();
    wxComboBox* FindBox() const { return findBox_; }

private:
    struct Element {
        size_t page;
        unsigned command;
        ribbon_layout::Menu menu;
        wxRibbonButtonBar* bar;
    };
    void AddPage(size_t index, const ribbon_layout::RibbonPage& page);
    const Element* ElementOf(const wxRibbonButtonBar* bar, int id) const;
    void OnClicked(wxRibbonButtonBarEvent& event);
    void OnDropdown(wxRibbonButtonBarEvent& event);

    void AddFindBox(wxWindow* panel, unsigned label);
    void AddToFindHistory(const std::string& text);

    MenuSources sources_;
    kvx::RibbonSearchState search_;
    wxComboBox* findBox_ = nullptr;
    std::vector<Element> elements_;
    wxRibbonPage* contextPage_ = nullptr;
};

} // namespace kvx
