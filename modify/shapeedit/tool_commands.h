// The drawing tools' changes of the edited group, each one undoable step of
// the session: a drawn shape added as an item, an item's path edited (add,
// delete and move anchors), the eraser, the gradient transform of an item's
// fill, the lasso's selection and the Transform tool's scaling and turning.
// Points are in the edited group's twips; the path names the edited group.
#pragma once

#include "modify/shapeedit/edit_commands.h"
#include "modify/shapeedit/fill_transform.h"
#include "modify/shapeedit/shape_paths.h"

#include <memory>
#include <optional>
#include <vector>

// The new item's index; none when the path names no group or there is no shape.
namespace kvx {

std::optional<int32_t> AddShapeItem(ShapeEditSession& session, const std::vector<size_t>& path,
                                    std::unique_ptr<zelShape> shape);

// The topmost shape item (a shape character, else the main shape) whose
// outline passes within `tolerance` of the point; groups are not entered.
std::optional<int32_t> ShapeItemNear(const EditGroup& group, TwipPoint2 at, double tolerance);

// A shape item's edges placed in the group (for showing its anchors);
// empty for a group item.
std::vector<PathEdge> ItemEdges(const EditGroup& group, int32_t item);

enum class AnchorEdit { Insert, Remove, Move };
// Add Anchor Point, Delete Anchor Point and Subselect's drag (to `to`) on a
// shape item's path, the point mapped into the item through its placement.
// An item left with no edge is removed. False when nothing changed.
bool EditItemAnchor(ShapeEditSession& session, const std::vector<size_t>& path, int32_t item, AnchorEdit edit,
                    TwipPoint2 at, TwipPoint2 to, double tolerance);

// The eraser's stroke over every shape item of the edited group (not over
// nested groups); items left with no edge are removed. False when it
// covered nothing.
bool EraseItems(ShapeEditSession& session, const std::vector<size_t>& path, const EraserStroke& stroke);

// The first gradient or bitmap fill of a shape item: its matrix from its own
// space into the group, and that space.
struct ItemFill {
    zelMatrix matrix;
    FillSpace space;
};
std::optional<ItemFill> ItemFillOf(const EditGroup& group, int32_t item);
// Gives that fill the matrix (into the group). False when nothing changed.
bool SetItemFillMatrix(ShapeEditSession& session, const std::vector<size_t>& path, int32_t item,
                       const zelMatrix& matrix);

// Lasso: the items whose bounds lie wholly inside the polygon.
EditSelection ItemsInLasso(const EditGroup& group, const std::vector<TwipPoint2>& polygon);

} // namespace kvx
