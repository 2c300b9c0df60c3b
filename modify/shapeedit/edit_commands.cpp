/*
 * Carries out the shape edit window's commands on the items of one group, which is named by a path
 * of character indexes starting at the frame clip. Item changes go through ChangeAt, which finds
 * the group and runs the edit inside the session's Change; the shape file import instead edits the
 * frame clip directly and marks the session modified itself. Items are numbered by their place in
 * the stacking order, with a special number for the main shape, so deleting, grouping, ungrouping,
 * restacking and pasting also rewrite the selection. Style commands share one walk over the style
 * lists of the shapes behind the items.
 */
#include "modify/shapeedit/edit_commands.h"

#include "model/shape/shape.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "modify/shapeedit/drawing_flattener.h"
#include "modify/shapeedit/shape_edit_session.h"
#include "modify/shapeedit/twip_math.h"
#include "modify/svg/svg_reader.h"
#include "util/temp_folder.h"
#include "util/utf.h"

#include <algorithm>
#include <filesystem>

namespace kvx {

namespace {

constexpr uint8_t kClipboardMagic[4] = {'K', 'C', 'L', 'P'};
// A designation path never runs deeper than groups nest.
constexpr int32_t kMaxPathLength = EditGroup::kMaxDepth + 1;

// The sum is taken in 64 bits because two large 32-bit edges could overflow. The halving rounds
// toward zero, so edges -3 and 0 give -1.
int64_t Centre(int32_t low, int32_t high)
{
    return (int64_t(low) + high) / 2;
}

// A main shape has no matrix of its own to change, so a move or transform has to be worked into
// its edges. Flattening a drawing of just this shape does that and returns a new shape.
std::unique_ptr<zelShape> MovedShape(const zelShape& shape, const zelMatrix& matrix)
{
    return FlattenDrawing({{&shape, matrix, zelCxform{}}});
}

// Leaves out the main shape and indexes past the end, so callers may pass the result straight to
// GetCharacter. The order of the selection is kept, which means ascending indexes for a sorted
// selection.
std::vector<int32_t> SelectedCharacters(const EditGroup& group, const EditSelection& selection)
{
    std::vector<int32_t> out;
    for (int32_t item : selection.items)
        if (item >= 0 && size_t(item) < group.GetCharacterCount()) out.push_back(item);
    return out;
}

// The 64-bit offsets make the addition 64-bit too, so the sum cannot wrap before ClampTwips brings
// it back into range.
void Translate(EditCharacter& character, int64_t dx, int64_t dy)
{
    character.matrix.translateX = ClampTwips(character.matrix.translateX + dx);
    character.matrix.translateY = ClampTwips(character.matrix.translateY + dy);
}

// Walks the nested groups depth first. Labels grow by one index per level: the third character of
// the first character under "Group" becomes "Group_0_2", the form GroupLabelToPath takes apart
// again. The index counts all characters, not just groups, so it can be used directly in a path.
void AddMenuEntries(const EditGroup& group, const std::u16string& parentLabel, std::vector<GroupMenuEntry>& out,
                    int32_t& nextId, int depth)
{
    if (depth > EditGroup::kMaxDepth) return;
    for (size_t i = 0; i < group.GetCharacterCount(); ++i) {
        const EditCharacter& character = *group.GetCharacter(i);
        if (character.GetCharacterType() != EditTypeGroup) continue;
        // The ids form one limited range shared by all levels through nextId; groups met after it
        // runs out get no entry.
        if (nextId > kLastGroupMenuId) return;
        GroupMenuEntry entry;
        entry.label = parentLabel + u"_" + Utf8ToWideString(std::to_string(i));
        // The id is taken before the children are visited, so a parent's id is lower than those of
        // its children.
        entry.id = nextId++;
        AddMenuEntries(*character.group, entry.label, entry.children, nextId, depth + 1);
        out.push_back(std::move(entry));
    }
}

// The extension is given without its dot and compared in any case: for "a.SVG" the dot is at 1 and
// 5 - 1 - 1 = 3 characters follow, the length of "svg". The lengths must match first, because
// std::equal reads as many characters from the path as the extension has.
bool HasExtension(const std::string& path, std::string_view extension)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.size() - dot - 1 != extension.size()) return false;
    return std::equal(extension.begin(), extension.end(), path.begin() + std::ptrdiff_t(dot) + 1,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// Returns false so that a command can report and leave in one statement; a null error pointer just
// drops the reason.
bool FailCommand(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return false;
}

// Every shape of an item, nested groups' included.
void ItemShapes(EditGroup& group, int32_t item, std::vector<zelShape*>& out)
{
    // The main shape is not among the characters, so it is looked up apart. An item that does not
    // exist adds nothing.
    if (item == EditSelection::kMainShape) {
        if (group.MainShape()) out.push_back(group.MainShape());
        return;
    }
    EditCharacter* character = item >= 0 ? group.GetCharacter(size_t(item)) : nullptr;
    if (!character) return;
    if (character->shape) {
        out.push_back(character->shape.get());
        return;
    }
    // A character without a shape is taken to hold a group. GetDrawing hands out const pointers to
    // shapes that live in this group; the group itself came in as non-const, so the callers may
    // restyle them in place. The pointers hold only while the group keeps those shapes.
    std::vector<PlacedShape> drawing;
    character->group->GetDrawing(drawing);
    for (const PlacedShape& placed : drawing) out.push_back(const_cast<zelShape*>(placed.shape));
}

// Fills and lines sit in the shape's own lists and also in style changes that bring new lists
// midway through the records. A restyle that skipped the latter would leave part of the outline in
// its old style. The visitor gets the lists by reference and may replace or clear them.
template <typename Visit>
void ForEachStyleList(zelShape& shape, Visit&& visit)
{
    visit(shape.fillStyles, shape.lineStyles);
    for (auto& record : shape.records)
        if (record->Kind() == ShapeRecordStyleChange) {
            auto& change = static_cast<zelShapeRecordChange&>(*record);
            visit(change.newFillStyles, change.newLineStyles);
        }
}

// A gradient keeps its placement; any other fill gets the style's fill
// stretched over the shape.
std::unique_ptr<zelFillStyle> RestyledFill(const zelFillStyle& old, const zelShape& shape, const ToolStyle& style)
{
    // The fill is stretched over the edges without the line's thickness where those bounds are
    // known; an empty edge rectangle falls back to the full bounds.
    const Rect& edges = shape.edgeBounds == Rect() ? shape.bounds : shape.edgeBounds;
    std::unique_ptr<zelFillStyle> fill = MakeToolFill(style, edges);
    // Only a gradient replacing a gradient takes over the old matrix. A gradient put in place of a
    // solid or bitmap fill keeps the one MakeToolFill gave it.
    if (fill && IsGradientFill(fill->type) && IsGradientFill(old.type)) fill->gradientMatrix = old.gradientMatrix;
    return fill;
}

// Points every style change of the shape at no fill (or no line) and drops
// the styles.
void DropStyles(zelShape& shape, bool fills)
{
    // Index 0 means no style. Only indexes whose state flag is set are cleared, as the others are
    // not part of the record. This has to come before the lists are emptied, or records would
    // point at styles that are gone.
    for (auto& record : shape.records) {
        if (record->Kind() != ShapeRecordStyleChange) continue;
        auto& change = static_cast<zelShapeRecordChange&>(*record);
        if (fills) {
            if (change.stateFillStyle0) change.fillStyle0 = 0;
            if (change.stateFillStyle1) change.fillStyle1 = 0;
        } else if (change.stateLineStyle) {
            change.lineStyle = 0;
        }
    }
    // Nothing refers to the styles any more.
    ForEachStyleList(shape, [&](auto& fillList, auto& lineList) {
        if (fills)
            fillList.clear();
        else
            lineList.clear();
    });
}

std::unique_ptr<zelLineStyle> LineOfStyle(const ToolStyle& style)
{
    auto line = std::make_unique<zelLineStyle>();
    line->width = style.lineWidth;
    line->color = style.lineColor;
    return line;
}

// A shape without lines gets the style's line along all its edges: every
// style list holds it as its first line and every style change draws with it.
void AddLines(zelShape& shape, const ToolStyle& style)
{
    // One line style anywhere in the shape is enough to leave it alone, so edges that were drawn
    // without a line beside lined ones stay that way.
    bool hasLines = false;
    ForEachStyleList(shape, [&](auto&, auto& lineList) { hasLines = hasLines || !lineList.empty(); });
    if (hasLines) return;
    shape.lineStyles.push_back(LineOfStyle(style));
    for (auto& record : shape.records) {
        if (record->Kind() != ShapeRecordStyleChange) continue;
        auto& change = static_cast<zelShapeRecordChange&>(*record);
        // A style change with new styles replaces the lists in force, so index 1 would find no
        // line after it unless the new list holds one as well.
        if (change.stateNewStyles) change.newLineStyles.push_back(LineOfStyle(style));
        // Style indexes count from 1, so this is the line just added. The flag is set too,
        // otherwise the index would not be part of the record.
        change.stateLineStyle = 1;
        change.lineStyle = 1;
    }
}

// A style without a fill, or with a line width of zero or less, means removal here. For lines,
// AddLines runs first so that a shape without any gets one; the walk after it then gives each line
// the same width and colour.
void RestyleShapes(const std::vector<zelShape*>& shapes, bool fills, const ToolStyle& style)
{
    const bool none = fills ? !style.fill : style.lineWidth <= 0;
    for (zelShape* shape : shapes) {
        if (none) {
            DropStyles(*shape, fills);
            continue;
        }
        if (!fills) AddLines(*shape, style);
        ForEachStyleList(*shape, [&](auto& fillList, auto& lineList) {
            if (fills) {
                for (auto& fill : fillList) fill = RestyledFill(*fill, *shape, style);
                return;
            }
            for (auto& line : lineList) {
                line->width = style.lineWidth;
                line->color = style.lineColor;
                // A line may carry a fill of its own in place of a plain colour; it is dropped so
                // that the new colour is what gets drawn.
                line->fill.reset();
            }
        });
    }
}

// The shapes are collected inside the change, from the group ChangeAt hands over, so the pointers
// belong to the group being edited. The result tells whether the change went through, not whether
// any shape was found.
bool RestyleItems(ShapeEditSession& session, const std::vector<size_t>& path, std::span<const int32_t> items,
                  bool fills, const ToolStyle& style)
{
    return ChangeAt(session, path, [&](EditGroup& group) {
        std::vector<zelShape*> shapes;
        for (int32_t item : items) ItemShapes(group, item, shapes);
        RestyleShapes(shapes, fills, style);
    });
}

bool RestyleItem(ShapeEditSession& session, const std::vector<size_t>& path, int32_t item, bool fills,
                 const ToolStyle& style)
{
    // The single-item commands refuse an empty style, where SetItemsFill and SetItemsLine would
    // take it as a request to remove the fill or line.
    if (fills ? !style.fill : style.lineWidth <= 0) return false;
    return RestyleItems(session, path, std::span(&item, 1), fills, style);
}

// The style a fill shows in the style editor.
void ReadFill(const zelFillStyle& fill, ItemsStyle& out)
{
    out.fill = IsGradientFill(fill.type) ? (fill.type == FillRadialGradient ? FillKind::Radial : FillKind::Linear)
               : IsBitmapFill(fill.type) ? FillKind::Bitmap
                                          : FillKind::Solid;
    // The kind is settled first and an older gradient cleared. A bitmap fill, or a gradient
    // without stops, therefore returns with only its kind set and the fill colour left as it was.
    out.style.gradient.reset();
    if (out.fill == FillKind::Solid) out.style.fill = fill.color;
    if (!IsGradientFill(fill.type) || !fill.gradient || fill.gradient->records.empty()) return;
    ToolGradient gradient{fill.type == FillRadialGradient, {}};
    for (const auto& record : fill.gradient->records) gradient.stops.push_back({record->ratio, record->color});
    // The first stop's colour doubles as the plain fill colour, so the fill also counts as set for
    // code that looks at the colour alone.
    out.style.fill = gradient.stops.front().color;
    out.style.gradient = std::move(gradient);
}

} // namespace

// The path is tried before Change is called, so a path that leads nowhere returns false without
// starting a change. Inside, it is followed again from the clip that Change passes in, and that
// result is used without a null check. The change callback must therefore not rely on group
// pointers taken earlier.
bool ChangeAt(ShapeEditSession& session, const std::vector<size_t>& path,
              const std::function<void(EditGroup&)>& change)
{
    if (!GroupAtPath(session.Document().FrameClip(), path)) return false;
    return session.Change([&](EditGroup& clip) { change(*GroupAtPath(clip, path)); });
}

bool FillItem(ShapeEditSession& session, const std::vector<size_t>& path, int32_t item, const ToolStyle& style)
{
    return RestyleItem(session, path, item, true, style);
}

bool StrokeItem(ShapeEditSession& session, const std::vector<size_t>& path, int32_t item, const ToolStyle& style)
{
    return RestyleItem(session, path, item, false, style);
}

// Reports the first fill and the first line met while walking the items in order. The two may come
// from different shapes: with a first shape that has only fills and a second that has only lines,
// each gives its half. Without a match the fill stays unset and the line width 0. The const_cast
// only serves to share ItemShapes; nothing is changed here.
ItemsStyle StyleOfItems(const EditGroup& group, std::span<const int32_t> items)
{
    ItemsStyle out;
    out.style.fill.reset();
    out.style.lineWidth = 0;
    bool fillFound = false, lineFound = false;
    std::vector<zelShape*> shapes;
    for (int32_t item : items) ItemShapes(const_cast<EditGroup&>(group), item, shapes);
    for (zelShape* shape : shapes)
        ForEachStyleList(*shape, [&](auto& fillList, auto& lineList) {
            if (!fillFound && !fillList.empty()) {
                ReadFill(*fillList.front(), out);
                fillFound = true;
            }
            if (!lineFound && !lineList.empty()) {
                out.style.lineWidth = lineList.front()->width;
                out.style.lineColor = lineList.front()->color;
                lineFound = true;
            }
        });
    out.found = fillFound || lineFound;
    return out;
}

// Overwrites only the parts of the style that the item can supply. A bitmap fill leaves the
// current fill and gradient alone, and an item without a line leaves the line settings alone. The
// result can be true even when nothing was taken over, for instance for a bitmap fill without
// lines.
bool PickItemStyle(const EditGroup& group, int32_t item, ToolStyle& style)
{
    const ItemsStyle picked = StyleOfItems(group, std::span(&item, 1));
    if (picked.fill == FillKind::Solid || picked.fill == FillKind::Linear || picked.fill == FillKind::Radial) {
        style.fill = picked.style.fill;
        style.gradient = picked.style.gradient;
    }
    if (picked.style.lineWidth > 0) {
        style.lineWidth = picked.style.lineWidth;
        style.lineColor = picked.style.lineColor;
    }
    return picked.found;
}

bool SetItemsFill(ShapeEditSession& session, const std::vector<size_t>& path, const EditSelection& selection,
                  const ToolStyle& style)
{
    return RestyleItems(session, path, selection.items, true, style);
}

bool SetItemsLine(ShapeEditSession& session, const std::vector<size_t>& path, const EditSelection& selection,
                  const ToolStyle& style)
{
    return RestyleItems(session, path, selection.items, false, style);
}

bool EditSelection::Has(int32_t item) const
{
    // Bisection needs the items in ascending order, so code that fills the list directly has to
    // keep them sorted.
    return std::binary_search(items.begin(), items.end(), item);
}

void EditSelection::Toggle(int32_t item)
{
    // Inserting at the lower bound keeps the list sorted and free of duplicates.
    const auto at = std::lower_bound(items.begin(), items.end(), item);
    if (at != items.end() && *at == item)
        items.erase(at);
    else
        items.insert(at, item);
}

// An empty path gives the clip itself. An index past the end, or one that leads to a character
// without a group, gives null.
EditGroup* GroupAtPath(EditGroup& clip, const std::vector<size_t>& path)
{
    EditGroup* group = &clip;
    for (size_t index : path) {
        EditCharacter* character = group->GetCharacter(index);
        if (!character || !character->group) return nullptr;
        group = character->group.get();
    }
    return group;
}

EditSelection SelectAllItems(const EditGroup& group)
{
    EditSelection selection;
    if (group.MainShape()) selection.items.push_back(EditSelection::kMainShape);
    for (size_t i = 0; i < group.GetCharacterCount(); ++i) selection.items.push_back(int32_t(i));
    return selection;
}

// The result is in the coordinates of the group that holds the item: a character's own bounds are
// mapped through its matrix, while the main shape has none to apply. Bounds are normalised before
// mapping. An unknown item gives a default rectangle.
Rect ItemBounds(const EditGroup& group, int32_t item)
{
    Rect own;
    if (item == EditSelection::kMainShape) {
        if (group.MainShape()) own = group.MainShape()->bounds;
        own.Normalize();
        return own;
    }
    const EditCharacter* character = item >= 0 ? group.GetCharacter(size_t(item)) : nullptr;
    if (!character) return own;
    own = character->shape ? character->shape->bounds : character->group->GetBounds();
    own.Normalize();
    return TransformRect(own, character->matrix);
}

// Tests bounding rectangles, edges included, not outlines, so a point in an empty corner of an
// item still hits it. Characters are tried from the top of the stack down, and the main shape last
// because it lies below them.
std::optional<int32_t> ItemAtPoint(const EditGroup& group, int32_t x, int32_t y)
{
    const auto holds = [&](int32_t item) {
        const Rect r = ItemBounds(group, item);
        return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    };
    for (size_t i = group.GetCharacterCount(); i-- > 0;)
        if (holds(int32_t(i))) return int32_t(i);
    if (group.MainShape() && holds(EditSelection::kMainShape)) return EditSelection::kMainShape;
    return std::nullopt;
}

bool DeleteItems(ShapeEditSession& session, const std::vector<size_t>& path, EditSelection& selection)
{
    if (selection.Empty()) return false;
    const bool changed = ChangeAt(session, path, [&](EditGroup& group) {
        // Going from the highest index down keeps the remaining indexes valid: with 1 and 3
        // selected, removing 1 first would turn 3 into 2.
        for (auto item = selection.items.rbegin(); item != selection.items.rend(); ++item) {
            if (*item == EditSelection::kMainShape)
                group.SetMainShape(nullptr);
            else
                group.TakeCharacter(group.GetCharacter(size_t(*item)));
        }
    });
    // The old item numbers no longer fit the group, so nothing stays selected.
    selection.items.clear();
    return changed;
}

bool GroupItems(ShapeEditSession& session, const std::vector<size_t>& path, EditSelection& selection)
{
    if (selection.Empty()) return false;
    int32_t at = 0;
    const bool changed = ChangeAt(session, path, [&](EditGroup& group) {
        auto made = std::make_unique<EditGroup>();
        if (selection.Has(EditSelection::kMainShape) && group.MainShape()) {
            made->SetMainShape(group.CopyMainShape());
            group.SetMainShape(nullptr);
        }
        const std::vector<int32_t> chosen = SelectedCharacters(group, selection);
        // Pointers are collected before anything is removed, since each removal shifts the indexes
        // behind it.
        std::vector<const EditCharacter*> taken;
        for (int32_t index : chosen) taken.push_back(group.GetCharacter(size_t(index)));
        for (const EditCharacter* character : taken) made->AddCharacter(group.TakeCharacter(character));
        // Characters below the first chosen one were not touched, so its old index still marks the
        // right place. If only the main shape was selected, the new group goes on top.
        at = chosen.empty() ? int32_t(group.GetCharacterCount()) : chosen.front();
        group.AddGroup(std::move(made), zelMatrix(), zelCxform());
        // The new group takes the place of its first character.
        auto added = group.TakeCharacter(group.GetCharacter(group.GetCharacterCount() - 1));
        // Characters can only be appended here, so those from the insert position up are taken off
        // and put back after the group. With five characters and 1 and 3 chosen, 0, 2 and 4
        // remain, the position is 1, and the order becomes 0, group, 2, 4.
        std::vector<std::unique_ptr<EditCharacter>> rest;
        while (group.GetCharacterCount() > size_t(at)) rest.push_back(group.TakeCharacter(group.GetCharacter(size_t(at))));
        group.AddCharacter(std::move(added));
        for (auto& character : rest) group.AddCharacter(std::move(character));
    });
    selection.items = {at};
    return changed;
}

bool CanUngroupItems(const EditGroup& group, const EditSelection& selection)
{
    for (int32_t item : SelectedCharacters(group, selection))
        if (group.GetCharacter(size_t(item))->group) return true;
    return false;
}

bool UngroupItems(ShapeEditSession& session, const std::vector<size_t>& path, EditSelection& selection)
{
    // Checked ahead of ChangeAt so that a selection without any group does not count as a change.
    EditGroup* edited = GroupAtPath(session.Document().FrameClip(), path);
    if (!edited || !CanUngroupItems(*edited, selection)) return false;
    EditSelection after;
    const bool changed = ChangeAt(session, path, [&](EditGroup& group) {
        // The group is emptied and rebuilt from the bottom up. The indexes of `all` are thus the
        // old item numbers that the selection refers to, while the group's current count gives the
        // new number of whatever is added next.
        std::vector<std::unique_ptr<EditCharacter>> all;
        while (group.GetCharacterCount() != 0) all.push_back(group.TakeCharacter(group.GetCharacter(0)));
        for (size_t i = 0; i < all.size(); ++i) {
            EditCharacter& character = *all[i];
            if (!selection.Has(int32_t(i)) || !character.group) {
                // A selected item that is not a group stays selected, under its new number.
                if (selection.Has(int32_t(i))) after.items.push_back(int32_t(group.GetCharacterCount()));
                group.AddCharacter(std::move(all[i]));
                continue;
            }
            // The group's items keep their place on the page.
            EditGroup& inner = *character.group;
            // The inner main shape becomes an ordinary character with the group's placement. It
            // goes in before the inner characters, as it was drawn below them.
            if (inner.MainShape()) {
                after.items.push_back(int32_t(group.GetCharacterCount()));
                group.AddShape(inner.CopyMainShape(), character.matrix, character.cxform);
            }
            while (inner.GetCharacterCount() != 0) {
                std::unique_ptr<EditCharacter> child = inner.TakeCharacter(inner.GetCharacter(0));
                // The child's own matrix applies first and the group's after it, which gives the
                // same place as when the child was nested.
                child->matrix = child->matrix.Concat(character.matrix);
                after.items.push_back(int32_t(group.GetCharacterCount()));
                group.AddCharacter(std::move(child));
            }
        }
    });
    selection = after;
    return changed;
}

namespace {

// The selected items changed in one step: the main shape's edges mapped
// through `matrix`, each selected character by `change`.
bool ChangeSelectedItems(ShapeEditSession& session, const std::vector<size_t>& path, const EditSelection& selection,
                         const zelMatrix& matrix, const std::function<void(EditCharacter&)>& change)
{
    return ChangeAt(session, path, [&](EditGroup& group) {
        if (selection.Has(EditSelection::kMainShape) && group.MainShape())
            group.SetMainShape(MovedShape(*group.MainShape(), matrix));
        for (int32_t item : SelectedCharacters(group, selection)) change(*group.GetCharacter(size_t(item)));
    });
}

} // namespace

bool MoveItems(ShapeEditSession& session, const std::vector<size_t>& path, const EditSelection& selection,
               int32_t dx, int32_t dy)
{
    // A move by nothing returns before the session records a change; TransformItems treats an
    // identity matrix the same way.
    if (selection.Empty() || (dx == 0 && dy == 0)) return false;
    return ChangeSelectedItems(session, path, selection, zelMatrix(1, 1, 0, 0, dx, dy),
                               [&](EditCharacter& character) { Translate(character, dx, dy); });
}

bool TransformItems(ShapeEditSession& session, const std::vector<size_t>& path, const EditSelection& selection,
                    const zelMatrix& transform)
{
    if (selection.Empty() || transform.IsIdentity()) return false;
    return ChangeSelectedItems(session, path, selection, transform,
                               [&](EditCharacter& character) { character.matrix = character.matrix.Concat(transform); });
}

Rect SelectionBounds(const EditGroup& group, const EditSelection& selection)
{
    return SelectionBounds(group, selection.items);
}

Rect SelectionBounds(const EditGroup& group, std::span<const int32_t> items)
{
    Rect all;
    // The first rectangle is taken as it is. Merging it with the default one would stretch the
    // result to include the origin.
    bool any = false;
    for (int32_t item : items) {
        const Rect r = ItemBounds(group, item);
        if (!any)
            all = r;
        else
            all.Set(std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                    std::max(all.bottom, r.bottom));
        any = true;
    }
    return all;
}

// Works on characters only; a selected main shape is ignored. Tool 49 changes the stacking order,
// and any other tool value aligns, resizes or spreads the items according to the parameter.
bool LayoutItems(ShapeEditSession& session, const std::vector<size_t>& path, EditSelection& selection,
                 int32_t tool, int32_t parameter)
{
    EditGroup* edited = GroupAtPath(session.Document().FrameClip(), path);
    if (!edited) return false;
    const std::vector<int32_t> chosen = SelectedCharacters(*edited, selection);
    if (chosen.empty()) return false;
    if (tool == 49) {
        return ChangeAt(session, path, [&](EditGroup& group) {
            std::vector<std::unique_ptr<EditCharacter>> all;
            while (group.GetCharacterCount() != 0) all.push_back(group.TakeCharacter(group.GetCharacter(0)));
            std::vector<char> picked(all.size(), 0);
            for (int32_t item : chosen) picked[size_t(item)] = 1;
            // The stacking order as indexes of `all`, bottom first.
            std::vector<size_t> order(all.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            const auto isPicked = [&](size_t i) { return picked[i] != 0; };
            if (parameter == 0) {
                // The end of the list is the top of the stack, so 0 brings the picked items to the
                // front and 3 sends them to the back. The stable partition keeps the order among
                // the picked ones and among the others.
                std::stable_partition(order.begin(), order.end(), [&](size_t i) { return !isPicked(i); });
            } else if (parameter == 3) {
                std::stable_partition(order.begin(), order.end(), isPicked);
            } else if (parameter == 1) {
                // One step up, scanned from the top so that neighbouring picked items move as a
                // block: a, B, C, d first becomes a, B, d, C and then a, d, B, C. Items already at
                // the top stay. Parameter 2 is the mirror image, scanned from the bottom.
                for (size_t i = order.size() - 1; i-- > 0;)
                    if (isPicked(order[i]) && !isPicked(order[i + 1])) std::swap(order[i], order[i + 1]);
            } else if (parameter == 2) {
                for (size_t i = 1; i < order.size(); ++i)
                    if (isPicked(order[i]) && !isPicked(order[i - 1])) std::swap(order[i], order[i - 1]);
            }
            selection.items.clear();
            for (size_t i = 0; i < order.size(); ++i) {
                // The place in the new order is the item's new number; pushing them in this loop
                // also keeps the selection sorted.
                if (isPicked(order[i])) selection.items.push_back(int32_t(i));
                group.AddCharacter(std::move(all[order[i]]));
            }
        });
    }
    // Alignment runs against the selection's common bounds.
    const Rect all = SelectionBounds(*edited, chosen);
    return ChangeAt(session, path, [&](EditGroup& group) {
        const size_t n = chosen.size();
        for (size_t k = 0; k < n; ++k) {
            EditCharacter& character = *group.GetCharacter(size_t(chosen[k]));
            const Rect r = ItemBounds(group, chosen[k]);
            int64_t dx = 0, dy = 0;
            switch (parameter) {
            case 0: dx = int64_t(all.left) - r.left; break;
            case 1: dx = Centre(all.left, all.right) - Centre(r.left, r.right); break;
            case 2: dx = int64_t(all.right) - r.right; break;
            case 3: dy = int64_t(all.top) - r.top; break;
            case 4: dy = Centre(all.top, all.bottom) - Centre(r.top, r.bottom); break;
            case 5: dy = int64_t(all.bottom) - r.bottom; break;
            case 6: case 7: case 8: {
                // Equal sizes take the first selected item's, growing from the left or top edge.
                const Rect first = ItemBounds(group, chosen.front());
                // Parameter 6 matches widths, 7 heights and 8 both. An item without extent in a
                // direction keeps the factor 1, which avoids a division by zero.
                const double sx = parameter != 7 && r.right > r.left ? double(first.right - first.left) / (r.right - r.left) : 1;
                const double sy = parameter != 6 && r.bottom > r.top ? double(first.bottom - first.top) / (r.bottom - r.top) : 1;
                // Scaling works from the origin, so the translation puts the left and top edges
                // back. With left 200, width 100 and a wanted width of 50, the factor is 0.5 and
                // the translation 200 - 100 = 100; the left edge lands on 200 * 0.5 + 100 = 200
                // again.
                const zelMatrix scale(float(sx), float(sy), 0, 0, ClampTwips(r.left - int64_t(r.left * sx)),
                                      ClampTwips(r.top - int64_t(r.top * sy)));
                character.matrix = character.matrix.Concat(scale);
                break;
            }
            case 9: case 10: {
                // Spreading divides by n - 1, so it needs at least two items.
                if (n < 2) break;
                const bool across = parameter == 9;
                const int64_t low = across ? all.left : all.top;
                const int64_t span = across ? int64_t(all.right) - all.left : int64_t(all.bottom) - all.top;
                // Targets are evenly spaced in selection order, not by present position. Four
                // items over a span from 0 to 900 get 0, 300, 600 and 900. The first is placed by
                // its near edge, the last by its far edge and those between by their centres, so
                // the outer items stay within the common bounds.
                const int64_t target = low + span * int64_t(k) / int64_t(n - 1);
                const int64_t now = across ? (k == 0 ? r.left : k == n - 1 ? r.right : Centre(r.left, r.right))
                                           : (k == 0 ? r.top : k == n - 1 ? r.bottom : Centre(r.top, r.bottom));
                (across ? dx : dy) = target - now;
                break;
            }
            default: break;
            }
            Translate(character, dx, dy);
        }
    });
}

// The image holds the four mark bytes, the number of copied groups, the path of each as a length
// and its indexes, and then the copies as one group. PasteItems reads the same order, so both have
// to change together.
std::vector<uint8_t> CopyItems(const EditGroup& group, const std::vector<size_t>& path,
                               const EditSelection& selection)
{
    if (selection.Empty()) return {};
    EditGroup copies;
    std::vector<std::vector<size_t>> groupPaths;
    // The main shape is copied as an ordinary character, so pasting adds it as an item and leaves
    // the target's own main shape alone.
    if (selection.Has(EditSelection::kMainShape) && group.MainShape()) copies.AddShape(group.CopyMainShape(), zelMatrix(), zelCxform());
    for (int32_t item : SelectedCharacters(group, selection)) {
        const EditCharacter& character = *group.GetCharacter(size_t(item));
        if (character.group) {
            // The full path from the clip is recorded, not just the item number: item 5 copied
            // while editing {2} is written as {2, 5}. PasteItems compares it with the path being
            // edited then.
            groupPaths.push_back(path);
            groupPaths.back().push_back(size_t(item));
        }
        copies.AddCharacter(character.Clone());
    }
    oBinStream out;
    for (const uint8_t byte : kClipboardMagic) out.WriteByte(byte);
    out.WriteInt32(int32_t(groupPaths.size()));
    for (const auto& groupPath : groupPaths) {
        out.WriteInt32(int32_t(groupPath.size()));
        for (size_t index : groupPath) out.WriteInt32(int32_t(index));
    }
    copies.WriteToBinStream(out);
    return out.Flatten();
}

// Returns 0 when pasted, 1 when the image cannot be used or the group cannot be changed, and 3
// when a copied group would end up inside itself. The selection is replaced only on success.
int32_t PasteItems(ShapeEditSession& session, const std::vector<size_t>& path, std::span<const uint8_t> image,
                   EditSelection& selection)
{
    // The size is tested first because the comparison reads four bytes, and the stream then starts
    // right behind them.
    if (image.size() < 4 || !std::equal(std::begin(kClipboardMagic), std::end(kClipboardMagic), image.begin()))
        return 1;
    iBinStream in(image.subspan(4));
    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, 4, "copied groups")) return 1;
    bool intoItself = false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        in.ReadInt32(length);
        if (length > kMaxPathLength || !in.CheckCount(length, 4, "path")) return 1;
        std::vector<size_t> copied;
        for (int32_t j = 0; j < length; ++j) {
            int32_t index = 0;
            in.ReadInt32(index);
            // Going through uint32_t keeps a negative number from being sign-extended; it becomes
            // a large index instead.
            copied.push_back(size_t(uint32_t(index)));
        }
        // The edited group is the copied group or lies inside it.
        if (copied.size() <= path.size() && std::equal(copied.begin(), copied.end(), path.begin())) intoItself = true;
    }
    if (in.Failed()) return 1;
    if (intoItself) return 3;
    EditGroup pasted;
    // The stream now stands right behind the paths, where the copied group begins, so this read
    // cannot be moved ahead of the loop.
    const bool read = session.Document().WithModel([&] { return pasted.ReadFromBinStream(in); });
    if (!read || pasted.GetCharacterCount() == 0) return 1;
    EditSelection added;
    const bool changed = ChangeAt(session, path, [&](EditGroup& group) {
        for (const auto& character : pasted.Characters()) {
            // The number is taken before the character is added, so it is the index the new
            // character will get on top of the stack.
            added.items.push_back(int32_t(group.GetCharacterCount()));
            group.AddCharacter(character->Clone());
        }
    });
    if (!changed) return 1;
    selection = added;
    return 0;
}

// Gives an empty menu for anything that is neither a group nor a frame clip. The label should hold
// no underscore, since GroupLabelToPath takes the first one as the start of the indexes.
std::vector<GroupMenuEntry> BuildGroupMenu(const EditGroup& clip, const std::u16string& groupLabel)
{
    std::vector<GroupMenuEntry> menu;
    if (clip.GetGObjType() != EditTypeGroup && clip.GetGObjType() != EditTypeFrameClip) return menu;
    int32_t nextId = kFirstGroupMenuId;
    AddMenuEntries(clip, groupLabel, menu, nextId, 0);
    return menu;
}

// Turns a menu label into a designation path: "Group_0_2" becomes "C>0>2". The text before the
// first underscore is dropped, whatever its language. A label without an underscore, or one that
// starts with it, gives an empty string, which ParseDesignationPath rejects.
std::string GroupLabelToPath(const std::u16string& label)
{
    const size_t first = label.find(u'_');
    if (first == std::u16string::npos || first == 0) return {};
    std::string path = "C";
    for (size_t at = first; at != std::u16string::npos;) {
        const size_t next = label.find(u'_', at + 1);
        path += '>';
        path += WideToUtf8String(label.substr(at + 1, next == std::u16string::npos ? next : next - at - 1));
        at = next;
    }
    return path;
}

// Accepts "C" followed by any number of ">index" parts up to the path limit: "C>0>2" gives {0, 2}
// and "C" alone an empty path, the clip itself. Whether the indexes exist is left to GroupAtPath.
std::optional<std::vector<size_t>> ParseDesignationPath(const std::string& path)
{
    if (path.empty() || path[0] != 'C') return std::nullopt;
    std::vector<size_t> indexes;
    size_t at = 1;
    while (at < path.size()) {
        if (path[at] != '>' || indexes.size() >= size_t(kMaxPathLength)) return std::nullopt;
        size_t end = at + 1;
        size_t value = 0;
        // Stops taking digits once the value reaches 100000, so it cannot overflow. A digit left
        // over then fails the test for '>' below, and the whole path is refused.
        while (end < path.size() && std::isdigit(static_cast<unsigned char>(path[end])) && value < 100000)
            value = value * 10 + size_t(path[end++] - '0');
        // Also refuses a part without digits, as in "C>" or "C>>1".
        if (end == at + 1 || (end < path.size() && path[end] != '>')) return std::nullopt;
        indexes.push_back(value);
        at = end;
    }
    return indexes;
}

bool ImportShapeFile(ShapeEditSession& session, const std::string& utf8Path, std::string* error)
{
    std::string readPath = utf8Path;
    if (HasExtension(utf8Path, "svg")) {
        const std::string folder = session.Folder();
        // Without a session folder the path stays empty, and the test below reports it as a failed
        // conversion.
        readPath = folder.empty() ? std::string() : kvx::CreateTempFile(folder, "~tmpsvgzls", ".zls");
        if (readPath.empty() || !ConvertSvgToZls(NativeUtf8ToWide(utf8Path), NativeUtf8ToWide(readPath)))
            return FailCommand(error, "the SVG file cannot be converted");
    }
    EditDocument& document = session.Document();
    std::unique_ptr<EditGroup> imported = document.ReadShapeFile(readPath, error);
    if (!imported) return false;
    // Centred where the edited character was first shown.
    int64_t toX = 0, toY = 0;
    // Without first bounds the target stays at the origin.
    if (const Rect* first = session.FirstBounds(session.EditedItem())) {
        toX = Centre(first->left, first->right);
        toY = Centre(first->top, first->bottom);
    }
    const Rect bounds = imported->GetBounds();
    // The offset takes the drawing's centre to the target: for a target of 1000 and bounds from
    // 200 to 600, whose centre is 400, it is 600.
    const zelMatrix offset(1, 1, 0, 0, ClampTwips(toX - Centre(bounds.left, bounds.right)),
                           ClampTwips(toY - Centre(bounds.top, bounds.bottom)));
    EditGroup& clip = document.FrameClip();
    EditCharacter* added = nullptr;
    // A lone character goes in directly, which spares the user a group around a single item;
    // several come in as one group.
    if (imported->GetCharacterCount() == 1) {
        auto character = imported->GetCharacter(0)->Clone();
        character->matrix = offset;
        added = &clip.AddCharacter(std::move(character));
    } else {
        added = &clip.AddGroup(std::move(imported), offset, zelCxform());
    }
    clip.CharacterToFront(added);
    // This edit did not pass through the session's Change, so the session has to be told.
    session.SetModified();
    return true;
}

bool ExportShapeFile(ShapeEditSession& session, const std::string& utf8Path, std::string* error)
{
    const EditDocument& document = session.Document();
    // Exports the whole document flattened, whichever group is being edited. A shape without
    // records counts as nothing to export, so no file is written for it.
    std::unique_ptr<zelShape> shape = document.FlattenAll();
    if (!shape || shape->records.empty()) return FailCommand(error, "there is no shape to export");
    return document.WithModel([&] { return WriteShapeAsZls(*shape, utf8Path, error); });
}

} // namespace kvx
