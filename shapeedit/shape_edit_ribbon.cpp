/*
 * Builds the ribbon page in front of the shape edit window: command tables become button bars, and
 * numbered items become galleries. A button press or drop-down entry usually becomes a menu event
 * sent to the window, while a gallery click is turned into an item position and a direct call.
 * State comes back through UpdateWindowUI, which asks the window for enable and check states, and
 * through two hooks set in the window: one clears a gallery's mark, the other refills the
 * nested-group gallery. Positions carry the meaning, so pictures, texts and handlers must agree on
 * the order.
 */
#include "shapeedit/shape_edit_ribbon.h"

#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "controls/titled_ribbon_panel.h"
#include "shapeedit/ribbon_pictures.h"
#include "shapeedit/shape_edit_window.h"

#include <wx/menu.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/gallery.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>

#include <algorithm>

namespace kvx {

namespace {

using namespace shapeedit_ids;

constexpr int kLarge = 32, kSmall = 16;
constexpr int kToolItemSize = 20, kItemSize = 26, kGroupItemSize = 32;
// These counts size the text tables below and bound the loops that append the pictures, so a new
// item needs its count, text, picture and handler changed together.
constexpr int kToolListItems = 28, kLayoutItems = 15;
// Columns a gallery shows at least, so that a narrow one still offers a
// choice; an item takes its picture and a small frame, the scroll buttons
// a column of their own.
constexpr int kItemFrame = 10, kScrollColumn = 16;
// Brush and eraser: two styles (round, square) of ten sizes each.
constexpr int kSizeItems = 20;

// A gallery that keeps a few columns when the ribbon shrinks it: one column
// of a long list offers hardly a choice. The page scrolls instead.
class ColumnsGallery : public wxRibbonGallery {
public:
    // `minWidth` is the full width in pixels, frames and scroll column included; AddGallery works
    // it out from the number of columns.
    ColumnsGallery(wxWindow* parent, int minWidth) : wxRibbonGallery(parent), minWidth_(minWidth) {}

    // wx sets the minimum to one column whenever the items change.
    bool Realize() override
    {
        const bool done = wxRibbonGallery::Realize();
        // Has to follow the base call, which would overwrite it. The larger of the two widths
        // wins, so a wider minimum from wx is kept.
        SetMinSize(wxSize(std::max(GetMinSize().x, minWidth_), GetMinSize().y));
        return done;
    }

protected:
    wxSize DoGetNextSmallerSize(wxOrientation direction, wxSize relative_to) const override
    {
        const wxSize smaller = wxRibbonGallery::DoGetNextSmallerSize(direction, relative_to);
        // Handing back `relative_to` unchanged tells the ribbon layout that there is no smaller
        // size, which stops the shrinking at the minimum width.
        return smaller.x < minWidth_ ? relative_to : smaller;
    }
    wxSize DoGetBestSize() const override
    {
        const wxSize best = wxRibbonGallery::DoGetBestSize();
        return wxSize(std::max(best.x, minWidth_), best.y);
    }

private:
    int minWidth_;
};


// The texts of the ribbon's tooltips, in the order the handlers expect.
constexpr const char* kToolListTexts[kToolListItems] = {
    "Straight Line", "Curves", "Round Shape", "Oval", "Square", "Rectangle", "Round Rectangle", "Triangle",
    "Star", "Pentagon", "Round Rectangle 2 px", "Round Rectangle 3 px", "Round Rectangle 4 px",
    "Round Rectangle 5 px", "Round Rectangle 6 px", "Round Rectangle (custom)...", "Hexagon", "Heptagon",
    "Octagon", "Nonagon", "Decagon", "Polygon...", "Six-angle Star", "Seven-angle Star", "Eight-angle Star",
    "Nine-angle Star", "Ten-angle Star", "N-angle Star..."};
// In the order of the positions passed to OnLayoutItem; ItemText looks them up by the same number.
constexpr const char* kLayoutTexts[kLayoutItems] = {
    "Align Left", "Align H-Center", "Align Right", "Align Top", "Align V-Center", "Align Bottom",
    "Equal Width", "Equal Height", "Equal Size", "Arrange Horizontally", "Arrange Vertically",
    "Bring to Front", "Bring Forward", "Send Backward", "Send to Back"};

// The drop-downs of the split buttons: command and label, 0 a separator.
struct MenuEntry {
    int id;
    const char* label;
};
constexpr MenuEntry kImportMenu[] = {{kImport, "Import"}, {kExport, "Export"}};
constexpr MenuEntry kSelectionMenu[] = {{kSelect, "Select"}, {kLasso, "Lasso"}, {kSelectAll, "Select All"},
                                        {0, nullptr}, {kDelete, "Delete"}, {0, nullptr},
                                        {kEditGrouped, "Edit Grouped Objects"}, {kEditShape, "Edit Shape"}};
constexpr MenuEntry kPenMenu[] = {
    {kPen, "Pen"}, {kAddAnchor, "Add Anchor Point"}, {kDeleteAnchor, "Delete Anchor Point"}};

// Galleries whose chosen item stays marked while their tool is current.
constexpr int kToolGalleries[] = {kToolList, kBrush, kErase};

// Flattens the menu tree depth first, each parent directly before its children. An entry A with
// children B and C followed by D gives A, B, C, D, and these positions become the gallery's item
// numbers.
void AppendFlat(std::vector<std::u16string>& labels, const std::vector<GroupMenuEntry>& entries)
{
    for (const GroupMenuEntry& entry : entries) {
        labels.push_back(entry.label);
        AppendFlat(labels, entry.children);
    }
}

// A panel of the page under its translated label (none for an empty one).
wxRibbonPanel* AddPanel(wxRibbonPage* page, std::u16string_view label)
{
    // The page is the panel's wx parent and deletes it, so callers keep no ownership of the
    // pointer.
    return new TitledRibbonPanel(page, label.empty() ? wxString() : TranslatedText(label));
}

// The item's position in its gallery (the index its handler expects); -1
// for none. wx keeps the item type to itself.
int ItemIndex(wxRibbonGallery& gallery, const wxRibbonGalleryItem* item)
{
    if (!item) return -1;
    // Items are matched by address, so the pointer must come from this same gallery and from its
    // current filling.
    for (unsigned n = 0; n < gallery.GetCount(); ++n)
        if (gallery.GetItem(n) == item) return int(n);
    return -1;
}

// The tooltip text of an item, still untranslated. Brush and eraser items are computed instead of
// listed: the tens digit picks the style and the units digit counts down through the sizes. Item 0
// gives "Round 25" (10 * 50 / 20), and item 13 gives "Square 17" (7 * 50 / 20 = 17.5, cut to 17).
// A tool list or layout position out of range gives an empty text.
wxString ItemText(int command, int n)
{
    if (command == kToolList && n >= 0 && n < kToolListItems) return kToolListTexts[n];
    if (command == kLayout && n >= 0 && n < kLayoutItems) return kLayoutTexts[n];
    if (command == kBrush || command == kErase)
        return wxString::Format("%s %d", n / 10 == 0 ? "Round" : "Square", (10 - n % 10) * 50 / 20);
    return wxString();
}

} // namespace

// Creates the panels first, then binds the events, then installs the hooks and fills the
// nested-group gallery, since the later steps look up galleries that the earlier ones registered.
ShapeEditRibbonPage::ShapeEditRibbonPage(wxRibbonBar* bar, ShapeEditWindow& window)
    : wxRibbonPage(bar, wxID_ANY, TranslatedText(u"Shape")), window_(window)
{
    wxRibbonPage* page = this;

    static constexpr Command kGeneral[] = {{kFinishEdit, "Finish Edit", wxRIBBON_BUTTON_NORMAL},
                                           {kReset, "Reset", wxRIBBON_BUTTON_NORMAL},
                                           {kUndo, "Undo", wxRIBBON_BUTTON_NORMAL},
                                           {kRedo, "Redo", wxRIBBON_BUTTON_NORMAL}};
    static constexpr Command kClipboard[] = {{kCut, "Cut", wxRIBBON_BUTTON_NORMAL},
                                             {kCopy, "Copy", wxRIBBON_BUTTON_NORMAL},
                                             {kPaste, "Paste", wxRIBBON_BUTTON_NORMAL}};
    // A hybrid button has a main part that sends its own command and an arrow that raises the
    // drop-down event answered in OnDropdown.
    static constexpr Command kImportExport[] = {{kImport, "Import", wxRIBBON_BUTTON_HYBRID}};
    static constexpr Command kSelection[] = {{kSelect, "Select", wxRIBBON_BUTTON_HYBRID},
                                             {kSubselect, "Subselect", wxRIBBON_BUTTON_TOGGLE},
                                             {kTransform, "Transform", wxRIBBON_BUTTON_TOGGLE},
                                             {kHand, "Hand", wxRIBBON_BUTTON_TOGGLE},
                                             {kGroup, "Group", wxRIBBON_BUTTON_NORMAL},
                                             {kUngroup, "Ungroup", wxRIBBON_BUTTON_NORMAL}};
    static constexpr Command kColor[] = {{kFill, "Paint", wxRIBBON_BUTTON_TOGGLE},
                                         {kStroke, "Ink", wxRIBBON_BUTTON_TOGGLE},
                                         {kGradientTransform, "Gradient Transform", wxRIBBON_BUTTON_TOGGLE},
                                         {kEyedropper, "Eyedropper", wxRIBBON_BUTTON_TOGGLE}};
    static constexpr Command kView[] = {{kFitButton, "Fit", wxRIBBON_BUTTON_NORMAL},
                                        {kActualSizeButton, "Actual Size", wxRIBBON_BUTTON_NORMAL}};

    // The order of these calls is the order of the panels on the page.
    AddButtons(AddPanel(page, u"General"), kGeneral);
    AddButtons(AddPanel(page, u"Clipboard"), kClipboard);
    AddButtons(AddPanel(page, u""), kImportExport);
    AddButtons(AddPanel(page, u"Selection"), kSelection);
    AddButtons(AddPanel(page, u"Color"), kColor);
    AddDrawingPanel();
    AddGallery(AddPanel(page, u"Layout"), kLayout);
    AddGallery(AddPanel(page, u"Edit Grouped Objects"), kEditGrouped);
    AddButtons(AddPanel(page, u"View"), kView);

    // Button bar and gallery events are command events and travel up from the controls, so one
    // binding on the page serves all its bars and galleries.
    Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &ShapeEditRibbonPage::OnButton, this);
    Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &ShapeEditRibbonPage::OnDropdown, this);
    Bind(wxEVT_RIBBONGALLERY_CLICKED, &ShapeEditRibbonPage::OnGalleryClicked, this);
    Bind(wxEVT_RIBBONGALLERY_HOVER_CHANGED, &ShapeEditRibbonPage::OnGalleryHover, this);
    // The drop-downs' entries go straight to the window, wherever the page is.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { SendToWindow(event.GetId()); });
    // The window reaches the ribbon through these two hooks alone and tests each before calling
    // it, so it also works without a page.
    window_.clearGallery = [this](int command) { ClearGallery(command); };
    window_.onGroupMenuRebuilt = [this] { FillGroupGallery(); };
    // The window may have built its group menu before the hook was set, so the first filling is
    // done here.
    FillGroupGallery();
}

// Adds one button per command and records the bar under each command id, which ButtonBarOf and the
// icon updates in UpdateWindowUI rely on. The translated label doubles as the button's help text.
wxRibbonButtonBar* ShapeEditRibbonPage::AddButtons(wxWindow* parent, std::span<const Command> commands)
{
    auto* bar = new wxRibbonButtonBar(parent);
    for (const Command& command : commands) {
        const wxBitmap large = CommandPicture(command.id, kLarge), small = CommandPicture(command.id, kSmall);
        const wxString label = TranslatedText(kvx::FromWx(wxString::FromUTF8(command.label)));
        bar->AddButton(command.id, label, large, small, DisabledPicture(large), DisabledPicture(small),
                       static_cast<wxRibbonButtonKind>(command.kind), label);
        barOf_[command.id] = bar;
    }
    return bar;
}

void ShapeEditRibbonPage::AddDrawingPanel()
{
    // This panel holds four controls side by side, so it needs a sizer of its own; the other
    // panels hold a single control.
    wxRibbonPanel* panel = AddPanel(this, u"Drawing Tools");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(AddGallery(panel, kToolList), 0, wxEXPAND);
    static constexpr Command kPenButtonCommand[] = {{kPenButton, "Pen", wxRIBBON_BUTTON_HYBRID}};
    sizer->Add(AddButtons(panel, kPenButtonCommand), 0, wxEXPAND);
    sizer->Add(AddGallery(panel, kBrush), 0, wxEXPAND);
    sizer->Add(AddGallery(panel, kErase), 0, wxEXPAND);
    panel->SetSizer(sizer);
}

// Creates the gallery of a command, registers it in `galleries_` and appends its fixed items. The
// nested-group gallery stays empty here, because its items depend on the drawing and come from
// FillGroupGallery.
wxRibbonGallery* ShapeEditRibbonPage::AddGallery(wxWindow* parent, int command)
{
    const int itemSize = command == kToolList ? kToolItemSize : command == kEditGrouped ? kGroupItemSize : kItemSize;
    const int columns = command == kToolList ? 5 : command == kBrush || command == kErase ? 2 : 3;
    // The minimum width is 5 * (20 + 10) + 16 = 166 pixels for the tool list, 2 * (26 + 10) + 16 =
    // 88 for brush and eraser, 3 * (26 + 10) + 16 = 124 for the layout and 3 * (32 + 10) + 16 =
    // 142 for the nested groups.
    auto* gallery = new ColumnsGallery(parent, columns * (itemSize + kItemFrame) + kScrollColumn);
    galleries_[command] = gallery;
    switch (command) {
    case kToolList:
        for (int n = 0; n < kToolListItems; ++n) gallery->Append(ToolListPicture(n, kToolItemSize), n);
        break;
    case kLayout:
        for (int n = 0; n < kLayoutItems; ++n) gallery->Append(LayoutPicture(n, kItemSize), n);
        break;
    case kBrush: case kErase:
        for (int n = 0; n < kSizeItems; ++n) gallery->Append(SizePicture(n, command == kErase, kItemSize), n);
        break;
    default: break;
    }
    return gallery;
}

wxRibbonGallery* ShapeEditRibbonPage::GalleryOf(int command) const
{
    const auto found = galleries_.find(command);
    return found == galleries_.end() ? nullptr : found->second;
}

wxRibbonButtonBar* ShapeEditRibbonPage::ButtonBarOf(int command) const
{
    const auto found = barOf_.find(command);
    return found == barOf_.end() ? nullptr : found->second;
}

// The reverse of GalleryOf, a plain search since the map holds few entries. A gallery that is not
// in the map gives 0.
int ShapeEditRibbonPage::CommandOf(const wxRibbonGallery* gallery) const
{
    for (const auto& [command, shown] : galleries_)
        if (shown == gallery) return command;
    return 0;
}

// Runs whenever the window has rebuilt its group menu, and once from the constructor.
void ShapeEditRibbonPage::FillGroupGallery()
{
    std::vector<std::u16string> labels;
    AppendFlat(labels, window_.GroupMenuEntries());
    // Unchanged labels leave the gallery alone, so a rebuild after an edit that touched no group
    // neither ends a preview nor lays the page out again.
    if (labels == groupLabels_) return;
    // The item under the pointer goes away with the old items.
    window_.EndPreview();
    groupLabels_ = std::move(labels);
    // `at` throws when the gallery is missing, so AddGallery must have run for kEditGrouped
    // before.
    wxRibbonGallery* gallery = galleries_.at(kEditGrouped);
    gallery->Clear();
    for (size_t i = 0; i < groupLabels_.size(); ++i)
        gallery->Append(GroupPicture(groupLabels_[i], kGroupItemSize), int(i));
    gallery->Realize();
    // The gallery's size may have changed with its items, so the page is laid out again too.
    Realize();
}

void ShapeEditRibbonPage::ClearGallery(int command)
{
    if (wxRibbonGallery* gallery = GalleryOf(command)) gallery->SetSelection(nullptr);
}

void ShapeEditRibbonPage::OnButton(wxRibbonButtonBarEvent& event)
{
    // Fit and Actual Size are the ribbon's own ids and have no window command, so they call the
    // window directly.
    const int id = event.GetId();
    if (id == kFitButton) {
        window_.FitToWindow();
        return;
    }
    if (id == kActualSizeButton) {
        window_.ZoomToActualSize();
        return;
    }
    SendToWindow(id);
}

void ShapeEditRibbonPage::SendToWindow(int id)
{
    // A command of the category: the window answers it, or the frame
    // (Finish Edit).
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    // Goes in at the window's event handler, so a command the window does not take climbs on to
    // its parents, as a menu event does.
    window_.GetEventHandler()->ProcessEvent(command);
    // The command may have changed the current tool, the selection or the undo state, so the
    // buttons are refreshed at once.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

void ShapeEditRibbonPage::OnDropdown(wxRibbonButtonBarEvent& event)
{
    // Stays a view of one of the constant tables; buttons without a table leave through the
    // default case and show no menu.
    std::span<const MenuEntry> entries;
    switch (event.GetId()) {
    case kImport: entries = kImportMenu; break;
    case kSelect: entries = kSelectionMenu; break;
    case kPenButton: entries = kPenMenu; break;
    default: return;
    }
    wxMenu menu;
    for (const MenuEntry& entry : entries) {
        if (entry.id == 0) menu.AppendSeparator();
        else menu.Append(entry.id, TranslatedText(kvx::FromWx(wxString::FromUTF8(entry.label))));
    }
    // The chosen entry comes back to the page as a menu command.
    event.PopupMenu(&menu);
}

void ShapeEditRibbonPage::OnGalleryClicked(wxRibbonGalleryEvent& event)
{
    // Clicks are handled by position: the gallery says which command is meant, the position which
    // of its items.
    const int n = ItemIndex(*event.GetGallery(), event.GetGalleryItem());
    if (n < 0) return;
    switch (CommandOf(event.GetGallery())) {
    case kToolList: window_.OnToolListItem(n); break;
    case kLayout:
        // Applying the item clears the gallery's mark itself.
        if (window_.StateOf(kLayout).enabled) window_.OnLayoutItem(n);
        else ClearGallery(kLayout);
        break;
    case kBrush: window_.OnBrushItem(n); break;
    case kErase: window_.OnEraseItem(n); break;
    case kEditGrouped:
        // A click on a nested group is a one-time action, so its mark is cleared right after,
        // unlike those of the tool galleries.
        if (size_t(n) < groupLabels_.size()) window_.EditData(groupLabels_[n]);
        ClearGallery(kEditGrouped);
        break;
    default: return;
    }
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

void ShapeEditRibbonPage::OnGalleryHover(wxRibbonGalleryEvent& event)
{
    wxRibbonGallery* gallery = event.GetGallery();
    const int command = CommandOf(gallery);
    const int n = ItemIndex(*gallery, event.GetGalleryItem());
    // Galleries show no text of their own: the item's name is the tooltip.
    if (command == kEditGrouped) {
        // False when the pointer has left the items, which empties the tooltip and ends the
        // preview.
        const bool entry = n >= 0 && size_t(n) < groupLabels_.size();
        gallery->SetToolTip(entry ? kvx::ToWx(groupLabels_[n]) : wxString());
        // Moving over a nested group shows it; leaving goes back to the drawing.
        if (entry) window_.PreviewData(groupLabels_[n]);
        else window_.EndPreview();
        return;
    }
    gallery->SetToolTip(TranslatedText(kvx::FromWx(ItemText(command, n))));
}

// Pulls the states from the window: the base class updates the page's controls, then the galleries
// and split buttons, which need handling of their own, follow.
void ShapeEditRibbonPage::UpdateWindowUI(long flags)
{
    wxRibbonPage::UpdateWindowUI(flags);
    // These two depend on the drawing and the selection; the tool galleries stay enabled
    // throughout.
    for (int command : {kLayout, kEditGrouped})
        galleries_.at(command)->Enable(window_.StateOf(command).enabled);
    // A chosen tool stays marked while it is the current tool.
    for (int command : kToolGalleries)
        if (!window_.StateOf(command).checked) ClearGallery(command);
    // Split buttons show their check by picture; the pen button shows the
    // pen tool last chosen.
    for (int split : {kSelect, kPenButton}) {
        // What the button should show now, as the pictured command and its check. With Add Anchor
        // Point chosen last and its tool current, the pen button's pair is kAddAnchor and true.
        const std::pair<int, bool> shown{split == kPenButton ? window_.PenButtonTool() : split,
                                         window_.StateOf(split).checked};
        const auto known = splitShown_.find(split);
        // Updates come often, so the pictures are made and set again only when the pair differs
        // from the one shown last. A button without an entry yet gets its pictures on the first
        // pass.
        if (known != splitShown_.end() && known->second == shown) continue;
        splitShown_[split] = shown;
        wxBitmap large = CommandPicture(shown.first, kLarge), small = CommandPicture(shown.first, kSmall);
        if (shown.second) {
            large = CheckedPicture(large);
            small = CheckedPicture(small);
        }
        // The button keeps its own id even when it shows another command's picture; the disabled
        // pictures are made from the checked ones, so they match.
        barOf_.at(split)->SetButtonIcon(split, large, small, DisabledPicture(large), DisabledPicture(small));
    }
}

} // namespace kvx
