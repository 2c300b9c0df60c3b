// The editing commands of the shape edit window over its session: the
// selection of the edited group's items, Select All, Delete, Group,
// Ungroup, the clipboard image, Paste, the Layout gallery's alignments and
// stacking, the group menu with its designation paths, and Import/Export
// of shape files.
#pragma once

#include "modify/shapeedit/edit_group.h"
#include "modify/shapeedit/shape_tools.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class ShapeEditSession;

// The selected items of the edited group: kMainShape for its main shape,
// else character indexes; ascending, each once.
struct EditSelection {
    static constexpr int32_t kMainShape = -1;
    std::vector<int32_t> items;
    bool Empty() const { return items.empty(); }
    bool Has(int32_t item) const;
    void Toggle(int32_t item);
};

// The group being edited: the frame clip, or the nested group the
// designation path names (character indexes from the frame clip down).
// Null when the path names no group.
EditGroup* GroupAtPath(EditGroup& clip, const std::vector<size_t>& path);
// Every item of the group.
EditSelection SelectAllItems(const EditGroup& group);
// The item drawn at the point (twips of the group), the topmost first;
// none when no item's bounds hold it.
std::optional<int32_t> ItemAtPoint(const EditGroup& group, int32_t x, int32_t y);
// The bounds of an item in the group's coordinates.
Rect ItemBounds(const EditGroup& group, int32_t item);

// Runs a change on the group the path names, one undoable step; false when
// it names none.
bool ChangeAt(ShapeEditSession& session, const std::vector<size_t>& path,
              const std::function<void(EditGroup&)>& change);

// Each an undoable change of the session; false when nothing changed.
bool DeleteItems(ShapeEditSession& session, const std::vector<size_t>& path, EditSelection& selection);
inline bool CanGroupItems(const EditSelection& selection) { return !selection.Empty(); }
bool GroupItems(ShapeEditSession& session, const std::vector<size_t>& path, EditSelection& selection);
bool CanUngroupItems(const EditGroup& group, const EditSelection& selection);
bool UngroupItems(ShapeEditSession& session, const std::vector<size_t>& path, EditSelection& selection);
// Moves the selected items by twips.
bool MoveItems(ShapeEditSession& session, const std::vector<size_t>& path, const EditSelection& selection,
               int32_t dx, int32_t dy);
// Transform: the transform applied after each selected item's placement
// (the main shape's edges are mapped). False when nothing changed.
bool TransformItems(ShapeEditSession& session, const std::vector<size_t>& path, const EditSelection& selection,
                    const zelMatrix& transform);
// The union of the selected items' bounds (of the listed items').
Rect SelectionBounds(const EditGroup& group, const EditSelection& selection);
Rect SelectionBounds(const EditGroup& group, std::span<const int32_t> items);
// Layout gallery: tool 48 aligns (0 left, 1 horizontal centre, 2 right,
// 3 top, 4 vertical centre, 5 bottom, 6 equal width, 7 equal height, 8
// equal size, 9 spread horizontally, 10 vertically) and tool 49 stacks (0
// to front, 1 forward, 2 backward, 3 to back) the selected characters.
bool LayoutItems(ShapeEditSession& session, const std::vector<size_t>& path, EditSelection& selection,
                 int32_t tool, int32_t parameter);

// Fill and Stroke tools: every fill (or line) of the item's shapes, nested
// ones included, takes the current fill colour (or line width and colour).
// False when the item has none or the style has no fill or line.
bool FillItem(ShapeEditSession& session, const std::vector<size_t>& path, int32_t item, const ToolStyle& style);
bool StrokeItem(ShapeEditSession& session, const std::vector<size_t>& path, int32_t item, const ToolStyle& style);
// Eyedropper: the item's first fill (solid or gradient) and first line
// become the current ones. False when the item has neither.
bool PickItemStyle(const EditGroup& group, int32_t item, ToolStyle& style);

// The kind of a fill as the style editor names it.
enum class FillKind { None, Solid, Linear, Radial, Bitmap };
// What the style editor shows for items: the first fill and the first line
// of their shapes. Without a fill the style has none, without a line its
// width is 0; a bitmap fill leaves the style's fill empty.
struct ItemsStyle {
    bool found = false;
    FillKind fill = FillKind::None;
    ToolStyle style;
};
ItemsStyle StyleOfItems(const EditGroup& group, std::span<const int32_t> items);
// The style editor's changes, each one undoable step over all the selected
// items: every fill (or line) of their shapes takes the style's fill (or
// width and colour); a shape without lines gets the line along all its
// edges. No fill (or a width of 0) takes the fills (or lines) away. A gradient that replaces a gradient keeps its placement, any other
// is stretched over the shape. False when nothing changed.
bool SetItemsFill(ShapeEditSession& session, const std::vector<size_t>& path, const EditSelection& selection,
                  const ToolStyle& style);
bool SetItemsLine(ShapeEditSession& session, const std::vector<size_t>& path, const EditSelection& selection,
                  const ToolStyle& style);

// The clipboard image of the selection: "KCLP", the source's designation
// path and a group of copies of the items.
std::vector<uint8_t> CopyItems(const EditGroup& group, const std::vector<size_t>& path,
                               const EditSelection& selection);
// Pasted into the edited group as new characters, selected: 0 pasted,
// 3 a copied group would be pasted inside itself (nothing changes), 1 an
// image that is not the window's own or holds nothing.
int32_t PasteItems(ShapeEditSession& session, const std::vector<size_t>& path, std::span<const uint8_t> image,
                   EditSelection& selection);

// One entry of the group menu: a command entry, or a popup of the nested
// groups when the group holds any.
struct GroupMenuEntry {
    std::u16string label;
    int32_t id = 0;
    std::vector<GroupMenuEntry> children;
};
inline constexpr int32_t kFirstGroupMenuId = 4120;
inline constexpr int32_t kLastGroupMenuId = 5144;
// The entries for the frame clip's group characters, labels "%s_%d" from
// `groupLabel`; every entry its own id from 4120 on in menu order (none
// past 5144). Empty unless the clip is of type 773 or 774.
std::vector<GroupMenuEntry> BuildGroupMenu(const EditGroup& clip, const std::u16string& groupLabel);
// "C" and ">" before each part of the label after its first "_"-separated
// one (Group_2_0 gives C>2>0); empty unless the label holds a "_" past its
// first character.
std::string GroupLabelToPath(const std::u16string& label);
// The path as character indexes; none for a malformed path.
std::optional<std::vector<size_t>> ParseDesignationPath(const std::string& path);

// Import: a ".zls" or (any case) ".svg" file's shapes added to the frame
// clip, centred on the edited item's first bounds, brought to the front;
// sets the modified flag. False, the clip unchanged, when the file cannot
// be converted or read or adds nothing.
bool ImportShapeFile(ShapeEditSession& session, const std::string& utf8Path, std::string* error = nullptr);
// Export: the frame clip's characters (or else its main shape) as a
// ".zls" file. False, with no file left at the path, on any failure.
bool ExportShapeFile(ShapeEditSession& session, const std::string& utf8Path, std::string* error = nullptr);

} // namespace kvx
