/*
 * Finds, queries and edits the shape items of one group for the drawing tools. An item is named by
 * its character index or by `kMainShape`, and `ItemShape` turns that into a shape and the matrix
 * placing it. Points and tolerances arrive in the group's coordinates, so they are taken through
 * the inverse placement before they meet an item's edges. Edits do this inside `ChangeAt`, rebuild
 * the shape from the changed edges and hand it to `ReplaceItemShape`; queries read the group
 * directly.
 */
#include "modify/shapeedit/tool_commands.h"

#include "model/shape/shape.h"
#include "modify/shapeedit/shape_edit_session.h"
#include "modify/shapeedit/twip_math.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// The item's shape and the matrix placing it in the group; null for a
// group item or no item.
zelShape* ItemShape(const EditGroup& group, int32_t item, zelMatrix& placement)
{
    placement = zelMatrix();
    // The cast lets const queries and edits share this lookup; the callers that write through the
    // result got their group from `ChangeAt`.
    if (item == EditSelection::kMainShape) return const_cast<zelShape*>(group.MainShape());
    const EditCharacter* character = item >= 0 ? group.GetCharacter(size_t(item)) : nullptr;
    if (!character || !character->shape) return nullptr;
    placement = character->matrix;
    return character->shape.get();
}

// The group-to-item mapping and how it scales lengths; false for a
// placement that flattens the item.
bool IntoItem(const zelMatrix& placement, zelMatrix& inverse, double& lengthScale)
{
    inverse = placement;
    // The determinant is the factor by which areas grow, so its root is the mean growth of
    // lengths. A placement of scale 2 gives 4 and a length scale of 0.5, so a tolerance of 40 in
    // the group is 20 in the item. Taking the absolute value keeps mirrored placements usable.
    const double det = std::fabs(double(placement.scaleX) * placement.scaleY - double(placement.skew0) * placement.skew1);
    // Written as a negated comparison so that a NaN determinant fails too.
    if (!(det > 1e-9) || !inverse.Invert()) return false;
    lengthScale = 1 / std::sqrt(det);
    return true;
}

// Puts the item's new shape in place; a shape with no edge removes the item.
void ReplaceItemShape(EditGroup& group, int32_t item, std::unique_ptr<zelShape> shape)
{
    // A shape without records counts as having no edge; the pointer itself must not be null.
    const bool empty = shape->records.empty();
    if (item == EditSelection::kMainShape) {
        group.SetMainShape(empty ? nullptr : std::move(shape));
        return;
    }
    EditCharacter* character = group.GetCharacter(size_t(item));
    if (empty)
        group.TakeCharacter(character);
    else
        character->shape = std::move(shape);
}

// Looks through the shape's own styles first, then those brought in by style change records.
// `ItemFillOf` and `SetItemFillMatrix` both come here, so the matrix read and the matrix written
// belong to the same fill. The pointer leads into the shape and lasts only as long as its style
// lists stay unchanged.
zelFillStyle* FirstMatrixFill(zelShape& shape, FillSpace& space)
{
    for (auto& fill : shape.fillStyles)
        if (FillSpaceOf(*fill, space)) return fill.get();
    for (auto& record : shape.records)
        if (record->Kind() == ShapeRecordStyleChange)
            for (auto& fill : static_cast<zelShapeRecordChange&>(*record).newFillStyles)
                if (FillSpaceOf(*fill, space)) return fill.get();
    return nullptr;
}

// Even-odd test: counts the polygon's edges crossed to the right of the point. In a square from 0
// to 10, the point (5, 5) has only the right side beyond it, one crossing, so it is inside.
bool InsidePolygon(const std::vector<TwipPoint2>& polygon, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double xi = polygon[i].x, yi = polygon[i].y, xj = polygon[j].x, yj = polygon[j].y;
        // The first test is false for a level edge, which keeps the division from meeting zero,
        // and it counts a corner shared by two edges going the same way once.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

} // namespace

// The shape is placed without a transform, so its coordinates must already be the group's. Returns
// the new item's index, or none for a null shape.
std::optional<int32_t> AddShapeItem(ShapeEditSession& session, const std::vector<size_t>& path,
                                    std::unique_ptr<zelShape> shape)
{
    if (!shape) return std::nullopt;
    std::optional<int32_t> added;
    // The change runs once; undo and redo work from snapshots.
    ChangeAt(session, path, [&](EditGroup& group) {
        group.AddShape(std::move(shape), zelMatrix(), zelCxform());
        added = int32_t(group.GetCharacterCount()) - 1;
    });
    return added;
}

// Returns the topmost item within the tolerance, not the closest one; the main shape is tried
// last. Items without a shape of their own are passed over.
std::optional<int32_t> ShapeItemNear(const EditGroup& group, TwipPoint2 at, double tolerance)
{
    const auto near = [&](int32_t item) {
        zelMatrix placement, inverse;
        double scale = 1;
        const zelShape* shape = ItemShape(group, item, placement);
        if (!shape || !IntoItem(placement, inverse, scale)) return false;
        return DistanceToEdges(ShapeEdges(*shape), MapPoint(inverse, at)) <= tolerance * scale;
    };
    for (size_t i = group.GetCharacterCount(); i-- > 0;)
        if (near(int32_t(i))) return int32_t(i);
    if (near(EditSelection::kMainShape)) return EditSelection::kMainShape;
    return std::nullopt;
}

std::vector<PathEdge> ItemEdges(const EditGroup& group, int32_t item)
{
    zelMatrix placement;
    const zelShape* shape = ItemShape(group, item, placement);
    if (!shape) return {};
    std::vector<PathEdge> edges = ShapeEdges(*shape);
    for (PathEdge& edge : edges) {
        edge.from = MapPoint(placement, edge.from);
        // Mapping the control along with the ends is enough, as a quadratic curve keeps its form
        // under a matrix.
        edge.control = MapPoint(placement, edge.control);
        edge.to = MapPoint(placement, edge.to);
    }
    return edges;
}

bool EditItemAnchor(ShapeEditSession& session, const std::vector<size_t>& path, int32_t item, AnchorEdit edit,
                    TwipPoint2 at, TwipPoint2 to, double tolerance)
{
    return ChangeAt(session, path, [&](EditGroup& group) {
        zelMatrix placement, inverse;
        double scale = 1;
        zelShape* shape = ItemShape(group, item, placement);
        if (!shape || !IntoItem(placement, inverse, scale)) return;
        std::vector<PathEdge> edges = ShapeEdges(*shape);
        const TwipPoint2 inside = MapPoint(inverse, at);
        bool changed = false;
        switch (edit) {
        case AnchorEdit::Insert: changed = InsertAnchor(edges, inside, tolerance * scale); break;
        case AnchorEdit::Remove: changed = RemoveAnchor(edges, inside, tolerance * scale); break;
        case AnchorEdit::Move: changed = MoveAnchor(edges, inside, MapPoint(inverse, to), tolerance * scale); break;
        }
        // The old shape is still needed to build the new one, and `shape` must not be used after
        // the replacement.
        if (changed) ReplaceItemShape(group, item, ShapeFromEdges(*shape, edges));
    });
}

bool EraseItems(ShapeEditSession& session, const std::vector<size_t>& path, const EraserStroke& stroke)
{
    return ChangeAt(session, path, [&](EditGroup& group) {
        // From the top down, so removing an item leaves the indexes still to visit.
        for (int32_t item = int32_t(group.GetCharacterCount()) - 1; item >= EditSelection::kMainShape; --item) {
            zelMatrix placement, inverse;
            double scale = 1;
            zelShape* shape = ItemShape(group, item, placement);
            if (!shape || !IntoItem(placement, inverse, scale)) continue;
            EraserStroke inside{{}, stroke.radius * scale};
            for (TwipPoint2 p : stroke.points) inside.points.push_back(MapPoint(inverse, p));
            // In the item's own space, as a stretched placement stretches the cover too.
            Rect own = shape->bounds;
            own.Normalize();
            // Compares boxes first, so an item the stroke stays clear of is left untouched without
            // working through its edges.
            if (!StrokeReaches(inside, {double(own.left), double(own.top)}, {double(own.right), double(own.bottom)}))
                continue;
            std::vector<PathEdge> edges = ShapeEdges(*shape);
            if (EraseEdges(edges, inside)) ReplaceItemShape(group, item, ShapeFromEdges(*shape, edges));
        }
    });
}

std::optional<ItemFill> ItemFillOf(const EditGroup& group, int32_t item)
{
    zelMatrix placement;
    zelShape* shape = ItemShape(group, item, placement);
    FillSpace space;
    const zelFillStyle* fill = shape ? FirstMatrixFill(*shape, space) : nullptr;
    if (!fill) return std::nullopt;
    const zelMatrix& own = IsGradientFill(fill->type) ? fill->gradientMatrix : fill->bitmapMatrix;
    // The fill's matrix leads into the item and the placement on into the group, so the result is
    // in group coordinates.
    return ItemFill{own.Concat(placement), space};
}

// Takes the matrix in group coordinates, as `ItemFillOf` gives it.
bool SetItemFillMatrix(ShapeEditSession& session, const std::vector<size_t>& path, int32_t item,
                       const zelMatrix& matrix)
{
    return ChangeAt(session, path, [&](EditGroup& group) {
        zelMatrix placement, inverse;
        double scale = 1;
        zelShape* shape = ItemShape(group, item, placement);
        FillSpace space;
        zelFillStyle* fill = shape ? FirstMatrixFill(*shape, space) : nullptr;
        if (!fill || !IntoItem(placement, inverse, scale)) return;
        // Undoes the placement: with a placement of scale 2, a group matrix of scale 6 is stored
        // as 3, which `ItemFillOf` reads back as 6.
        const zelMatrix own = matrix.Concat(inverse);
        if (!IsGradientFill(fill->type)) {
            fill->bitmapMatrix = own;
            return;
        }
        // The gradient keeps a copy of its matrix too.
        fill->gradientMatrix = own;
        if (fill->gradient) fill->gradient->matrix = own;
    });
}

// Chooses items whose bounding box has all four corners inside the lasso; the outline itself is
// not looked at. The main shape comes first, then the characters in ascending order.
EditSelection ItemsInLasso(const EditGroup& group, const std::vector<TwipPoint2>& polygon)
{
    EditSelection chosen;
    if (polygon.size() < 3) return chosen;
    const auto enclosed = [&](int32_t item) {
        const Rect r = ItemBounds(group, item);
        return InsidePolygon(polygon, r.left, r.top) && InsidePolygon(polygon, r.right, r.top) &&
               InsidePolygon(polygon, r.right, r.bottom) && InsidePolygon(polygon, r.left, r.bottom);
    };
    if (group.MainShape() && enclosed(EditSelection::kMainShape)) chosen.items.push_back(EditSelection::kMainShape);
    for (size_t i = 0; i < group.GetCharacterCount(); ++i)
        if (enclosed(int32_t(i))) chosen.items.push_back(int32_t(i));
    return chosen;
}

} // namespace kvx
