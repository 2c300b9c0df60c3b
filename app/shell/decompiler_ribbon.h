// The main window's ribbon (ribbon_layout.h): the application menu as its
// first page, then File, ActionScript, View, Config, Tools and Help. Every
// element gives its command to the frame as a menu command, so the frame's
// routing and update rules apply to it as to the menu bar; the ribbon
// enables and checks nothing itself. It shows no context menu.
#pragma once

#include "app/shell/ribbon_layout.h"

#include <functional>
#include <memory>
#include <vector>
#include <wx/ribbon/bar.h>

class wxMenu;
class wxRibbonButtonBar;
class wxRibbonButtonBarEvent;
namespace kvx {
struct ApplicationLook;
}

class DecompilerRibbon : public wxRibbonBar {
public:
    // The menus the ribbon cannot make itself: the explorer's favourites and
    // the recent files, made afresh each time they drop down.
    struct MenuSources {
        std::function<std::unique_ptr<wxMenu>()> favorites;
        std::function<std::unique_ptr<wxMenu>()> recentFiles;
    };

    DecompilerRibbon(wxWindow* parent, MenuSources sources);

    // The button bar of a page that holds the command; null for none.
    wxRibbonButtonBar* BarOf(size_t page, unsigned command) const;
    // A drop-down menu as it shows now; null for Menu::None.
    std::unique_ptr<wxMenu> CreateMenu(ribbon_layout::Menu menu) const;
    // The ribbon's colours follow the look of the window.
    void ApplyLook(const kvx::ApplicationLook& look);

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

    MenuSources sources_;
    std::vector<Element> elements_;
};
