/*
 * Builds a wrapping row of buttons and turns each click into a call on, or an event for, the shape
 * edit window. AddButton files a command id under the button's address, and the click and update
 * handlers look it up again to learn what the button stands for. A drop-down button pops up a menu
 * whose entry ids encode both list and item; ChooseListEntry splits them and calls the window. Two
 * flags shared by ShowGroupMenu and the constructor's menu handlers record whether the group menu
 * is open and whether something was picked, so that a hover preview can be undone.
 */
#include "shapeedit/shape_edit_bar.h"

#include "app/ui/wx_text.h"
#include "shapeedit/shape_edit_window.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <memory>

namespace {

using namespace shapeedit_ids;

// The items of the ribbon's galleries, in the order their handlers expect.
constexpr const char* kToolListItems[] = {
    "Straight Line", "Curves", "Round Shape", "Oval", "Square", "Rectangle", "Round Rectangle", "Triangle",
    "Star", "Pentagon", "Round Rectangle 2 px", "Round Rectangle 3 px", "Round Rectangle 4 px",
    "Round Rectangle 5 px", "Round Rectangle 6 px", "Round Rectangle (custom)...", "Hexagon", "Heptagon",
    "Octagon", "Nonagon", "Decagon", "Polygon...", "Six-angle Star", "Seven-angle Star", "Eight-angle Star",
    "Nine-angle Star", "Ten-angle Star", "N-angle Star..."};
// The position here is the item number OnLayoutItem receives, so reordering the labels changes
// what each entry does.
constexpr const char* kLayoutItems[] = {
    "Align Left", "Align H-Center", "Align Right", "Align Top", "Align V-Center", "Align Bottom",
    "Equal Width", "Equal Height", "Equal Size", "Arrange Horizontally", "Arrange Vertically",
    "Bring to Front", "Bring Forward", "Send Backward", "Send to Back"};
constexpr int kSizeSteps = 10;  // brush and eraser: one style, ten sizes

// The drop-down buttons in list order (entry id = kListEntries + index x 100 + item).
constexpr int kListButtons[] = {ShapeEditBar::kToolListButton, ShapeEditBar::kLayoutButton,
                                ShapeEditBar::kBrushButton, ShapeEditBar::kEraseButton,
                                ShapeEditBar::kPenToolsButton};

// The toggle flag picks the kind of control and decides whether OnUpdate writes a checked state
// into it.
struct Command {
    int id;
    const char* label;
    bool toggle;
};
constexpr Command kCommands[] = {
    {kSelect, "Select", true},        {kLasso, "Lasso", false},
    {kSubselect, "Subselect", true},  {kTransform, "Transform", true},
    {kHand, "Hand", true},            {kFill, "Fill", true},
    {kStroke, "Stroke", true},        {kGradientTransform, "Gradient TransForm", true},
    {kEyedropper, "Eyedropper", true}, {kPenButton, "Pen", true},
};
// The constructor passes on only id and label, so these become plain buttons whatever the third
// field holds.
constexpr Command kEditCommands[] = {
    {kSelectAll, "Select All", false}, {kDelete, "Delete", false}, {kUndo, "Undo", false},
    {kRedo, "Redo", false},            {kCut, "Cut", false},       {kCopy, "Copy", false},
    {kPaste, "Paste", false},          {kGroup, "Group", false},   {kUngroup, "Ungroup", false},
    {kEditShape, "Edit Shape", false}, {kImport, "Import", false}, {kExport, "Export", false},
    {kReset, "Reset", false},          {kFinishEdit, "Finish Edit", false},
};

// The position doubles as the hundreds part of the entry ids. -1 means the button opens no list,
// which OnButton uses to tell lists from commands.
int ListIndex(int button)
{
    for (size_t i = 0; i < std::size(kListButtons); ++i)
        if (kListButtons[i] == button) return int(i);
    return -1;
}

} // namespace

ShapeEditBar::ShapeEditBar(wxWindow* parent, ShapeEditWindow& window) : wxPanel(parent, wxID_ANY), window_(window)
{
    // The sizer must be set before the first AddButton, which adds its button through GetSizer().
    SetSizer(new wxWrapSizer(wxHORIZONTAL));
    for (const Command& command : kCommands) AddButton(command.id, command.label, command.toggle);
    AddButton(kPenToolsButton, wxString::FromUTF8("Pen tools \u25BE"));
    AddButton(kToolListButton, wxString::FromUTF8("Shapes \u25BE"));
    AddButton(kBrushButton, wxString::FromUTF8("Brush \u25BE"));
    AddButton(kEraseButton, wxString::FromUTF8("Erase \u25BE"));
    AddButton(kLayoutButton, wxString::FromUTF8("Layout \u25BE"));
    AddButton(kGroupButton, wxString::FromUTF8("Edit Grouped Objects \u25BE"));
    for (const Command& command : kEditCommands) AddButton(command.id, command.label);
    AddButton(kFitButton, "Fit");
    AddButton(kActualSizeButton, "Actual Size");
    // With five lists the range is 31000 to 31500, both ends included. The last id decodes to list
    // 5, which ChooseListEntry turns away.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { ChooseListEntry(event.GetId()); }, kListEntries,
         kListEntries + 100 * int(std::size(kListButtons)));
    // Highlights of other menus are skipped so that their normal handling continues.
    Bind(wxEVT_MENU_HIGHLIGHT, [this](wxMenuEvent& event) {
        if (groupMenuOpen_) HoverGroupEntry(event.GetMenuId());
        else event.Skip();
    });
    // A chosen group entry travels on to the window, which edits the group.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        // ShowGroupMenu reads this after its popup has closed.
        groupChosen_ = true;
        event.Skip();
    }, kFirstGroupMenuId, kLastGroupMenuId);
}

// The bar, as parent window, deletes the button. Entries in commandOf_ are keyed by address and
// are not removed, so a button has to live as long as the bar.
void ShapeEditBar::AddButton(int id, const wxString& label, bool toggle)
{
    // Window ids stay below 32767 in wx; the command id travels beside the button.
    wxControl* button = toggle ? static_cast<wxControl*>(new wxToggleButton(this, wxID_ANY, label, wxDefaultPosition,
                                                                             wxDefaultSize, wxBU_EXACTFIT))
                               : new wxButton(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    commandOf_[button] = id;
    if (toggle) toggles_.push_back(id);
    GetSizer()->Add(button, 0, wxALL, 1);
    // A toggle button sends a different event from a plain one; bound to the wrong type, its
    // clicks would go unheard.
    button->Bind(toggle ? wxEVT_TOGGLEBUTTON : wxEVT_BUTTON, &ShapeEditBar::OnButton, this);
    button->Bind(wxEVT_UPDATE_UI, &ShapeEditBar::OnUpdate, this);
}

// Gives 0 for an object that AddButton did not register.
int ShapeEditBar::CommandOf(const wxObject* button) const
{
    const auto found = commandOf_.find(button);
    return found == commandOf_.end() ? 0 : found->second;
}

wxWindow* ShapeEditBar::ButtonOf(int command) const
{
    // The map runs from button to id, so this direction is a linear search. The downcast holds
    // because AddButton, which fills the map, stores only controls.
    for (const auto& [button, id] : commandOf_)
        if (id == command) return const_cast<wxWindow*>(static_cast<const wxWindow*>(button));
    return nullptr;
}

void ShapeEditBar::OnButton(wxCommandEvent& event)
{
    auto* button = static_cast<wxWindow*>(event.GetEventObject());
    const int id = CommandOf(button);
    if (id == kFitButton) {
        window_.FitToWindow();
    } else if (id == kActualSizeButton) {
        window_.ZoomToActualSize();
    } else if (id == kGroupButton) {
        ShowGroupMenu(*button);
    } else if (ListIndex(id) >= 0) {
        // PopupMenu returns once the menu has closed, so the menu can be owned by this scope. The
        // position is in the bar's coordinates, at the button's lower left corner.
        const std::unique_ptr<wxMenu> menu = ListMenu(id);
        PopupMenu(menu.get(), button->GetPosition() + wxPoint(0, button->GetSize().y));
    } else {
        // A command of the category: the window answers it, or the frame
        // (Finish Edit).
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(this);
        window_.GetEventHandler()->ProcessEvent(command);
    }
}

void ShapeEditBar::OnUpdate(wxUpdateUIEvent& event)
{
    const int id = CommandOf(event.GetEventObject());
    // The group list and the layout list follow their commands' rules.
    if (id == kGroupButton || id == kLayoutButton) {
        // Only the enabled part of the state is used, since these two are plain buttons. They must
        // be handled before the range test below, which would return without updating them.
        event.Enable(window_.StateOf(id == kGroupButton ? kEditGrouped : kLayout).enabled);
        return;
    }
    // The other list buttons, Fit and Actual Size have no rule and stay enabled.
    if (id >= kToolListButton && id <= kActualSizeButton) return;
    const ShapeEditWindow::CommandState state = window_.StateOf(id);
    event.Enable(state.enabled);
    // A click flips a toggle button by itself, so the window's state is written back here.
    // SetValue sends no toggle event and so does not run the command again.
    if (std::find(toggles_.begin(), toggles_.end(), id) != toggles_.end())
        static_cast<wxToggleButton*>(event.GetEventObject())->SetValue(state.checked);
    // The window's own rule runs too (the hand tool lets go when not current).
    if (id == kHand) {
        wxUpdateUIEvent rule(kHand);
        rule.SetEventObject(this);
        window_.GetEventHandler()->ProcessEvent(rule);
    }
}

// The caller owns the menu. A button without a list gets an empty one.
std::unique_ptr<wxMenu> ShapeEditBar::ListMenu(int button) const
{
    auto menu = std::make_unique<wxMenu>();
    const int first = kListEntries + 100 * ListIndex(button);
    switch (button) {
    case kToolListButton:
        for (size_t i = 0; i < std::size(kToolListItems); ++i) menu->Append(first + int(i), kToolListItems[i]);
        break;
    case kLayoutButton:
        for (size_t i = 0; i < std::size(kLayoutItems); ++i) menu->Append(first + int(i), kLayoutItems[i]);
        break;
    case kBrushButton: case kEraseButton:
        // Sizes run downwards in whole numbers: step 0 gives 10 * 50 / 20 = 25, step 1 gives 22
        // (22.5 cut off) and step 9 gives 2.
        for (int step = 0; step < kSizeSteps; ++step)
            menu->Append(first + step, wxString::Format("Size %d", (10 - step) * 50 / 20));
        break;
    case kPenToolsButton:
        menu->Append(first + 0, "Pen");
        menu->Append(first + 1, "Add Anchor Point");
        menu->Append(first + 2, "Delete Anchor Point");
        break;
    default: break;
    }
    return menu;
}

// Undoes the numbering of ListMenu: 31203 is offset 203, so list 2 (the brush) and item 3.
void ShapeEditBar::ChooseListEntry(int entryId)
{
    const int list = (entryId - kListEntries) / 100;
    const int item = (entryId - kListEntries) % 100;
    if (list < 0 || list >= int(std::size(kListButtons))) return;
    switch (kListButtons[list]) {
    case kToolListButton: window_.OnToolListItem(item); break;
    case kLayoutButton:
        // The rule is tested again because this method is public and can be reached without the
        // button, whose disabled state would otherwise be the only guard.
        if (window_.StateOf(kLayout).enabled) window_.OnLayoutItem(item);
        break;
    case kBrushButton: window_.OnBrushItem(item); break;
    case kEraseButton: window_.OnEraseItem(item); break;
    // The order matches the three entries ListMenu appends; an item other than 0 or 1 means
    // deleting an anchor.
    case kPenToolsButton: window_.RunCommand(item == 0 ? kPen : item == 1 ? kAddAnchor : kDeleteAnchor); break;
    default: break;
    }
}

// An id outside the group range, such as -1, ends the preview.
void ShapeEditBar::HoverGroupEntry(int id)
{
    if (id >= kFirstGroupMenuId && id <= kLastGroupMenuId) {
        window_.PreviewData(GroupMenuLabel(window_.GroupMenuEntries(), id));
        return;
    }
    // ExitQuestView only clears the preview state, so a repaint has to be asked for separately.
    window_.Canvas().ExitQuestView();
    window_.Canvas().RefreshWnd();
}

void ShapeEditBar::ShowGroupMenu(wxWindow& button)
{
    // The menu comes from the window as a plain pointer and is not deleted here, unlike those of
    // ListMenu.
    wxMenu* menu = window_.GroupMenu();
    if (!menu || menu->GetMenuItemCount() == 0) return;
    // Moving over an entry previews its group, as the ribbon's gallery does;
    // closing without a choice goes back to the drawing.
    groupMenuOpen_ = true;
    // Cleared before each popup; a choice left over from an earlier menu would keep the preview
    // from being undone.
    groupChosen_ = false;
    PopupMenu(menu, button.GetPosition() + wxPoint(0, button.GetSize().y));
    groupMenuOpen_ = false;
    // After a choice the preview is left alone here, as the chosen entry's event has gone on to
    // the window.
    if (!groupChosen_) HoverGroupEntry(-1);
}
