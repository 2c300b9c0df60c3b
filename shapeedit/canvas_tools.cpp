// The canvas's pointer work for the drawing tools that edit paths, paint
// strokes, erase, move fills and select or transform with handles. Each
// finished gesture is one undoable change of the session.
#include "shapeedit/shape_edit_canvas.h"

#include "modify/shapeedit/shape_edit_session.h"

#include <cmath>

#include <wx/dc.h>

namespace kvx {

namespace {

// Measured on the screen, so PointerTolerance has to convert it to group units by the zoom.
constexpr int kPointerReach = 5;  // pixels
constexpr int kTurnHandleGap = 20;  // pixels above the selection box
// A press moved less than this is a click, not a drag.
constexpr int kDragStart = 3;

// Subtracts in double, so coordinates far apart cannot overflow an int32.
double TwipDistance(TwipPoint2 a, TwipPoint2 b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

bool IsStrokeTool(int32_t tool)
{
    return tool == ToolBrush || tool == ToolEraser || tool == ToolLasso;
}

} // namespace

TwipPoint2 ShapeEditCanvas::GroupPoint(const wxPoint& at) const
{
    TwipPoint2 p;
    ClientToGroup(at, p.x, p.y);
    return p;
}

double ShapeEditCanvas::PointerTolerance() const
{
    // A pixel is 20 twips at zoom 1, so the reach is 100 twips there and 50 at zoom 2: the same
    // distance on the screen.
    return kPointerReach * 20.0 / zoom_;
}

// Looks the group up by its path on each call, so no group pointer is kept from one gesture to the
// next. Callers check for null.
EditGroup* ShapeEditCanvas::EditedGroup() const
{
    return GroupAtPath(const_cast<ShapeEditSession&>(session_).Document().FrameClip(), editPath_);
}

// Starts the tool's gesture and leaves what DragTool and ReleaseTool go on with: the pen's
// anchors, the stroke's points, or the item or handle that was hit. False means the press took
// hold of nothing: no edited group, no item near for subselect, no box handle for transform, or a
// tool not handled here.
bool ShapeEditCanvas::PressTool(const wxPoint& at)
{
    EditGroup* group = EditedGroup();
    if (!group) return false;
    const TwipPoint2 p = GroupPoint(at);
    const double reach = PointerTolerance();
    switch (tool_) {
    case ToolPen:
        // Closing needs two anchors already placed; with one, a press on it falls to the next test
        // and adds nothing.
        if (penAnchors_.size() >= 2 && TwipDistance(p, penAnchors_.front().point) <= reach) {
            FinishPen(true);
            dragging_ = false;
            return true;
        }
        // The second press of a double click lands on the anchor the first placed.
        if (!penAnchors_.empty() && TwipDistance(p, penAnchors_.back().point) <= reach) return true;
        penAnchors_.push_back({p, std::nullopt});
        // Until the release, DragTool may bend the edge that arrives at this anchor.
        penPressed_ = true;
        return true;
    case ToolAddAnchor:
    case ToolDeleteAnchor: {
        // The anchor tools do their whole edit at the press, so no drag may follow.
        dragging_ = false;
        const std::optional<int32_t> item = ShapeItemNear(*group, p, reach);
        if (!item) return true;
        const AnchorEdit edit = tool_ == ToolAddAnchor ? AnchorEdit::Insert : AnchorEdit::Remove;
        const bool changed = EditItemAnchor(session_, editPath_, *item, edit, p, p, reach);
        // A path deleted down to nothing takes its item, and the indexes after it.
        selection_.items.clear();
        // The group is looked up again after the edit, and the item is selected again only if it
        // still has edges.
        if (changed && EditedGroup() && !ItemEdges(*EditedGroup(), *item).empty()) selection_.items = {*item};
        if (changed) DataChanged();
        return true;
    }
    case ToolSubselect:
        anchorItem_ = ShapeItemNear(*group, p, reach);
        if (!anchorItem_) return false;
        selection_.items = {*anchorItem_};
        return true;
    case ToolBrush:
    case ToolEraser:
    case ToolLasso:
        curvePoints_ = {p};
        return true;
    case ToolGradientTransform: {
        fillHandle_.reset();
        if (fillItem_)
            if (const std::optional<ItemFill> fill = ItemFillOf(*group, *fillItem_)) {
                const auto handles = FillHandlePoints(fill->matrix, fill->space);
                // The first handle within reach wins, and its position in the array is taken as
                // the FillHandle value.
                for (size_t i = 0; i < handles.size() && !fillHandle_; ++i)
                    if (TwipDistance(handles[i], p) <= reach) fillHandle_ = FillHandle(i);
            }
        if (!fillHandle_) {
            // A press on another filled item shows its fill, already moving it.
            fillItem_ = ItemAtPoint(*group, p.x, p.y);
            // An item without a fill has no handles to show, so it is dropped again.
            if (fillItem_ && !ItemFillOf(*group, *fillItem_)) fillItem_.reset();
            if (fillItem_) fillHandle_ = FillHandleCentre;
        }
        return true;
    }
    case ToolTransform: {
        boxHandle_.reset();
        if (selection_.Empty()) return false;
        // The turn handle's gap is in pixels too: 400 twips at zoom 1, 200 at zoom 2.
        // PaintToolOverlay uses the same expression, and the two must agree or the handle is not
        // hit where it is drawn.
        const auto handles = BoxHandlePoints(SelectionBounds(*group, selection_), int32_t(kTurnHandleGap * 20.0 / zoom_));
        for (size_t i = 0; i < handles.size() && !boxHandle_; ++i)
            if (TwipDistance(handles[i], p) <= reach) boxHandle_ = int32_t(i);
        return boxHandle_.has_value();
    }
    default: return false;
    }
}

void ShapeEditCanvas::DragTool(const wxPoint& at)
{
    const TwipPoint2 p = GroupPoint(at);
    if (IsStrokeTool(tool_)) curvePoints_.push_back(p);
    // The first anchor has no edge arriving at it, so there is nothing to bend before the second.
    if (tool_ != ToolPen || !penPressed_ || penAnchors_.size() < 2) return;
    // Dragging away from the new anchor bends the edge arriving there: its
    // control mirrors the pointer.
    PenAnchor& last = penAnchors_.back();
    // The distance is the sum of both axes in client pixels: 1 across and 1 down is still a click,
    // 2 across and 1 down is a drag. Coming back close to the press makes the edge straight again.
    if (std::abs(at.x - dragFrom_.x) + std::abs(at.y - dragFrom_.y) < kDragStart) {
        last.control.reset();
        return;
    }
    // With the anchor at (100, 100) and the pointer at (130, 90) the control is (70, 110). The
    // doubles keep the doubling from overflowing before the cut to int32.
    last.control = TwipPoint2{TruncateToInt32(2.0 * last.point.x - p.x), TruncateToInt32(2.0 * last.point.y - p.y)};
}

// Ends the gesture begun by PressTool and applies it to the session in one go, from the press
// point p0 to the release point p1. Tools that break out of the switch share the tail, which
// clears the stroke and reports a change.
bool ShapeEditCanvas::ReleaseTool(const wxPoint& from, const wxPoint& to)
{
    EditGroup* group = EditedGroup();
    if (!group) return false;
    const TwipPoint2 p0 = GroupPoint(from), p1 = GroupPoint(to);
    bool changed = false;
    switch (tool_) {
    case ToolPen:
        // Takes in the final pointer position while penPressed_ is still set; DragTool would
        // ignore it afterwards. The session is not touched until FinishPen.
        DragTool(to);
        penPressed_ = false;
        return true;
    case ToolSubselect:
        if (!anchorItem_) return false;
        changed = EditItemAnchor(session_, editPath_, *anchorItem_, AnchorEdit::Move, p0, p1, PointerTolerance());
        anchorItem_.reset();
        break;
    case ToolBrush: {
        curvePoints_.push_back(p1);
        const std::optional<int32_t> added = AddShapeItem(
            session_, editPath_, MakeBrushShape(curvePoints_, params_.brushSize, params_.brushStyle, style_));
        if (added) selection_.items = {*added};
        changed = added.has_value();
        break;
    }
    case ToolEraser:
        curvePoints_.push_back(p1);
        changed = EraseItems(session_, editPath_, {curvePoints_, params_.eraserSize / 2.0});
        // The selected indexes were taken before the erase and may no longer fit the items.
        if (changed) selection_.items.clear();
        break;
    case ToolLasso:
        curvePoints_.push_back(p1);
        // Only the selection changes, so `changed` stays false and DataChanged is not called.
        selection_ = ItemsInLasso(*group, curvePoints_);
        break;
    case ToolGradientTransform:
        if (fillItem_ && fillHandle_)
            if (const std::optional<ItemFill> fill = ItemFillOf(*group, *fillItem_))
                changed = SetItemFillMatrix(session_, editPath_, *fillItem_,
                                            DragFillHandle(fill->matrix, fill->space, *fillHandle_, p0, p1));
        fillHandle_.reset();
        break;
    case ToolTransform: {
        if (!boxHandle_) return false;
        const Rect box = SelectionBounds(*group, selection_);
        changed = TransformItems(session_, editPath_, selection_, DragBoxHandle(box, *boxHandle_, p0, p1));
        boxHandle_.reset();
        break;
    }
    default: return false;
    }
    curvePoints_.clear();
    if (changed) DataChanged();
    return true;
}

void ShapeEditCanvas::OnDoubleClick(wxMouseEvent& event)
{
    // The first click of the pair placed the last anchor already.
    if (tool_ == ToolPen)
        FinishPen(false);
    else
        event.Skip();
}

// Turns the placed anchors into a shape item: closed when a press returns to the first anchor,
// open on a double click. The anchors are taken out before the item is added, so the pen starts
// afresh even if adding fails.
void ShapeEditCanvas::FinishPen(bool closed)
{
    std::vector<PenAnchor> anchors = std::move(penAnchors_);
    penAnchors_.clear();
    penPressed_ = false;
    const std::optional<int32_t> added = AddShapeItem(session_, editPath_, MakePenShape(anchors, closed, style_));
    if (!added) return;
    selection_.items = {*added};
    DataChanged();
    Refresh(false);
}

void ShapeEditCanvas::PaintToolOverlay(wxDC& dc)
{
    const EditGroup* group = EditedGroup();
    if (!group) return;
    // Draws a marker of fixed pixel size whatever the zoom: a circle of the pointer's reach, or a
    // 7 pixel square centred on the point.
    const auto box = [&](TwipPoint2 p, bool round) {
        const wxPoint c = GroupToClient(p.x, p.y);
        if (round)
            dc.DrawCircle(c, kPointerReach);
        else
            dc.DrawRectangle(c.x - 3, c.y - 3, 7, 7);
    };
    dc.SetPen(wxPen(wxColour(0, 120, 215)));
    dc.SetBrush(*wxWHITE_BRUSH);
    if (tool_ == ToolPen && !penAnchors_.empty()) {
        for (size_t i = 1; i < penAnchors_.size(); ++i) {
            const TwipPoint2 a = penAnchors_[i - 1].point, b = penAnchors_[i].point;
            dc.DrawLine(GroupToClient(a.x, a.y), GroupToClient(b.x, b.y));
        }
        for (const PenAnchor& anchor : penAnchors_) box(anchor.point, false);
    }
    // Edge handles are shown for a single selected item only; curved edges also get a round marker
    // at their control.
    if ((tool_ == ToolSubselect || tool_ == ToolAddAnchor || tool_ == ToolDeleteAnchor) && selection_.items.size() == 1)
        for (const PathEdge& edge : ItemEdges(*group, selection_.items[0])) {
            box(edge.from, false);
            box(edge.to, false);
            if (edge.curved) box(edge.control, true);
        }
    if (tool_ == ToolGradientTransform && fillItem_)
        if (const std::optional<ItemFill> fill = ItemFillOf(*group, *fillItem_)) {
            const auto handles = FillHandlePoints(fill->matrix, fill->space);
            // The centre and turn handles are round to tell them from the square ones.
            for (size_t i = 0; i < handles.size(); ++i) box(handles[i], i == FillHandleCentre || i == FillHandleTurn);
        }
    if (tool_ == ToolTransform && !selection_.Empty())
        for (const TwipPoint2& handle : BoxHandlePoints(SelectionBounds(*group, selection_), int32_t(kTurnHandleGap * 20.0 / zoom_)))
            box(handle, false);
    // The stroke's line shows only during the drag, and a line needs two points.
    if (dragging_ && IsStrokeTool(tool_) && curvePoints_.size() > 1)
        for (size_t i = 1; i < curvePoints_.size(); ++i)
            dc.DrawLine(GroupToClient(curvePoints_[i - 1].x, curvePoints_[i - 1].y),
                        GroupToClient(curvePoints_[i].x, curvePoints_[i].y));
}

} // namespace kvx
