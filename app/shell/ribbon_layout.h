// What the main window's ribbon holds: its pages in order, each a run of
// rows that open a panel or put an element into the panel above. Every
// element runs a command of the frame (frame_commands.h); its label and its
// tooltip and description are string ids. Image indexes count into the
// page's small and large picture strips; -1 is no picture.
#pragma once

#include <span>

namespace kvx {

namespace ribbon_layout {

enum class Kind {
    Panel,     // opens a panel named by `label` (0: no name)
    Button,
    Large,     // a button always shown with its large picture
    Split,     // the main part runs the command, the arrow drops `menu` down
    Dropdown,  // only drops `menu` down
    Check,     // a check box of the search options
    FindBox,   // the search text box, under the label
    QuickOpenBox,  // the quick-open box with its label and Go button
};

// The drop-down menus of Split and Dropdown elements.
enum class Menu { None, Tutorials, RecentFiles, Favorites, Snapshot, Looks, Languages };

struct RibbonRow {
    Kind kind;
    unsigned command;
    unsigned label;        // string id of the label (or of a panel's name); 0 for none
    int image;
    unsigned tip;          // string id of the description and tooltip; 0 for none
    Menu menu = Menu::None;
    const char16_t* literal = nullptr;  // a label given as English text, translated
};

struct RibbonPage {
    unsigned name;                    // string id; 0 names the page after the program
    unsigned smallStrip, largeStrip;  // picture strips in the data folder's "ribbon" folder
    int smallSize, largeSize;
    std::span<const RibbonRow> rows;
};

using enum Kind;

// The application menu, as the first page.
inline constexpr RibbonRow kApplicationRows[] = {
    {Panel, 0, 0, -1, 0},
    {Button, 32869, 108, 1, 32869},
    {Button, 40051, 318, 8, 40051},
    {Button, 32888, 110, 2, 32888},
    {Panel, 0, 0, -1, 0},
    {Button, 32818, 111, 4, 32818},
    {Split, 50013, 780, 7, 50013, Menu::Tutorials},
    {Panel, 0, 0, -1, 0},
    {Button, 57664, 112, 5, 57664},
    {Button, 150, 115, 3, 150},
    {Button, 57665, 116, -1, 4},
};

inline constexpr RibbonRow kFileRows[] = {
    {Panel, 0, 118, -1, 0},
    {QuickOpenBox, 106, 0, -1, 0},
    {Dropdown, 141, 114, 9, 21, Menu::RecentFiles},
    {Dropdown, 142, 18, 8, 20, Menu::Favorites},
    {Panel, 0, 125, -1, 0},
    {Button, 32869, 126, 1, 32869},
    {Button, 40051, 319, 14, 40051},
    {Button, 32888, 127, 2, 32888},
    {Panel, 0, 172, -1, 0},
    {Dropdown, 103, 103, 6, 119, Menu::Snapshot},
    {Panel, 0, 388, -1, 0},
    {Button, 32890, 389, 10, 32890},
    {Button, 32891, 390, 11, 32891},
    {Button, 32892, 391, 12, 32892},
    {Button, 32893, 392, 13, 32893},
};

// The search options are shown in the order To Up, Ignore Case, Whole Word.
inline constexpr RibbonRow kActionScriptRows[] = {
    {Panel, 0, 178, -1, 0},
    {FindBox, 0, 179, -1, 0},
    {Check, 112, 182, -1, 112},
    {Check, 111, 181, -1, 111},
    {Check, 110, 180, -1, 110},
    {Button, 113, 183, 0, 113},
    {Button, 136, 281, 4, 282},
    {Panel, 0, 184, -1, 0},
    {Large, 156, 185, 1, 156},
    {Button, 157, 186, 3, 157},
    {Button, 158, 187, 2, 158},
};

inline constexpr RibbonRow kViewRows[] = {
    {Panel, 0, 189, -1, 0},
    {Large, 32771, 190, 0, 32771},
    {Button, 32822, 191, 2, 32822},
    {Button, 32772, 125, 1, 32772},
    {Button, 60, 96, 9, 60},
    {Panel, 0, 193, -1, 0},
    {Button, 32784, 194, 4, 32784},
    {Button, 32824, 195, 5, 32824},
    {Panel, 0, 196, -1, 0},
    {Dropdown, 120, 196, 6, 120, Menu::Looks},
    // Left out while the language cannot be chosen.
    {Panel, 0, 261, -1, 0},
    {Dropdown, 120, 261, 7, 263, Menu::Languages},
};

inline constexpr RibbonRow kConfigRows[] = {
    {Panel, 0, 0, -1, 0}, {Button, 32821, 198, 0, 32821},
    {Panel, 0, 0, -1, 0}, {Button, 139, 6, 1, 370},
    {Panel, 0, 0, -1, 0}, {Button, 109, 199, 2, 109},
    {Panel, 0, 0, -1, 0}, {Button, 32889, 251, 3, 32889},
    {Panel, 0, 0, -1, 0}, {Button, 145, 28, 4, 29},
};

inline constexpr RibbonRow kToolsRows[] = {
    {Panel, 0, 0, -1, 0},
    {Large, 40023, 0, 0, 289, Menu::None, u"Tarvolex"},
};

// Check For Updates, which the program's own ribbon puts on its tab row,
// closes the Help page: wx's ribbon has no buttons on the tab row.
inline constexpr RibbonRow kHelpRows[] = {
    {Panel, 0, 0, -1, 0}, {Button, 32818, 203, 0, 32818},
    {Panel, 0, 0, -1, 0}, {Button, 32877, 204, 1, 32877},
    {Panel, 0, 0, -1, 0}, {Button, 57664, 205, 2, 57664},
    {Panel, 0, 0, -1, 0}, {Button, 150, 207, 3, 150},
};

inline constexpr RibbonPage kPages[] = {
    {0, 0, 119, 16, 34, kApplicationRows},
    {117, 396, 121, 16, 34, kFileRows},
    {177, 394, 118, 16, 33, kActionScriptRows},
    {188, 399, 125, 16, 34, kViewRows},
    {197, 395, 120, 16, 32, kConfigRows},
    {287, 398, 359, 16, 33, kToolsRows},
    {201, 397, 123, 16, 34, kHelpRows},
};

// The page the ribbon opens on: File.
inline constexpr size_t kFirstShownPage = 1;

} // namespace ribbon_layout

} // namespace kvx
