/*
 * Shows the edited drawing in a zoomable window and turns mouse gestures into edits on the
 * session. OnLeftDown starts a gesture, OnMotion extends it and OnLeftUp passes it to FinishDrag,
 * with PressTool, DragTool and ReleaseTool called along the way. Coordinates are 20 units to a
 * pixel at zoom 1, and PathMatrix followed by ViewMatrix leads from the group being edited to the
 * client area. editPath_ names that group by child indexes and selection_ holds indexes inside it,
 * so a change of path also clears the selection. Painting renders the whole document to a bitmap,
 * then draws selection and tool marks on top.
 */
#include "shapeedit/shape_edit_canvas.h"

#include "model/render/bitmap_32.h"
#include "model/render/vg_device.h"
#include "model/shape/shape.h"
#include "modify/shapeedit/drawing_flattener.h"
#include "modify/shapeedit/shape_edit_session.h"
#include "modify/shapeedit/twip_math.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/image.h>

namespace kvx {

namespace {

// SetZoom clamps to these limits. The lower one keeps the zoom above zero, which the division in
// FinishDrag and the inverted matrix in ClientToGroup depend on.
constexpr float kMinZoom = 0.05f;
constexpr float kMaxZoom = 20.0f;
// Pixels from a handle's centre to its edge, so a handle is 2 * 3 + 1 = 7 pixels wide.
constexpr int kHandle = 3;

// Sorts the corners so that a drag in any direction gives a proper rectangle. Both points lie
// inside it: (10, 10) and (4, 30) give x 4, y 10, width 7, height 21.
wxRect RectBetween(const wxPoint& a, const wxPoint& b)
{
    return wxRect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)), wxPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
}

// The tools that make a new item out of a drag. For them a press skips PressTool and hit testing,
// and painting shows a rubber band.
bool IsDrawingTool(int32_t tool)
{
    switch (tool) {
    case ToolLine: case ToolRectangle: case ToolRoundRectangle: case ToolOval: case ToolPolygon: case ToolStar:
    case ToolCurves:
        return true;
    default:
        return false;
    }
}

} // namespace

ShapeEditCanvas::ShapeEditCanvas(wxWindow* parent, ShapeEditSession& session)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxWANTS_CHARS),
      session_(session)
{
    // wxAutoBufferedPaintDC requires this style; it also keeps the background from being erased
    // before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ShapeEditCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &ShapeEditCanvas::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &ShapeEditCanvas::OnLeftDown, this);
    Bind(wxEVT_MOTION, &ShapeEditCanvas::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &ShapeEditCanvas::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &ShapeEditCanvas::OnDoubleClick, this);
    Bind(wxEVT_MOUSEWHEEL, &ShapeEditCanvas::OnWheel, this);
}

// Changing tools in the middle of a drag abandons it. The mouse capture then stays until the
// button comes up. The callback runs last, when the new tool is already in place.
void ShapeEditCanvas::StartTool(int32_t tool, int32_t)
{
    tool_ = tool;
    DropGesture();
    if (onToolChanged) onToolChanged(tool);
}

// Neither repaints nor releases the mouse; that is left to the callers.
void ShapeEditCanvas::DropGesture()
{
    dragging_ = false;
    curvePoints_.clear();
    // A pen path not finished is dropped, like every tool's half-made work.
    penAnchors_.clear();
    penPressed_ = false;
    anchorItem_.reset();
    fillItem_.reset();
    fillHandle_.reset();
    boxHandle_.reset();
}

// Only the middle of the rectangle matters and the zoom is kept. Adding as double avoids integer
// overflow at large coordinates.
void ShapeEditCanvas::SetClipRect(const Rect& rect)
{
    centreX_ = (double(rect.left) + rect.right) / 2;
    centreY_ = (double(rect.top) + rect.bottom) / 2;
    Refresh(false);
}

void ShapeEditCanvas::SetZoom(float zoom)
{
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    Refresh(false);
    // Called even when clamping left the zoom as it was.
    if (onZoomChanged) onZoomChanged();
}

// Despite its name, factor is the new zoom itself and not a multiplier. The point is in document
// units and becomes the centre of the view.
void ShapeEditCanvas::ZoomByCenter(float factor, int32_t x, int32_t y)
{
    centreX_ = x;
    centreY_ = y;
    SetZoom(factor);
}

// Leaves a margin of a tenth of the window and takes the smaller scale so both directions fit. A
// drawing 8000 units wide in an 800 pixel window gives 800 * 20 * 0.9 / 8000 = 1.8.
void ShapeEditCanvas::FitClipRectToWindow()
{
    Rect bounds = session_.Document().FrameClip().GetBounds();
    bounds.Normalize();
    const wxSize size = GetClientSize();
    SetClipRect(bounds);
    // With an empty drawing or a window without size there is no scale to work out; the view is
    // centred but keeps its zoom.
    if (bounds.Width() <= 0 || bounds.Height() <= 0 || size.x <= 0 || size.y <= 0) return;
    const float sx = float(size.x * 20.0 * 0.9 / bounds.Width());
    const float sy = float(size.y * 20.0 * 0.9 / bounds.Height());
    SetZoom(std::min(sx, sy));
}

void ShapeEditCanvas::SetBackColor(uint8_t red, uint8_t green, uint8_t blue)
{
    // Packed as 0xRRGGBB, so 255, 128, 0 becomes 0xFF8000; RenderDrawing and OnPaint unpack it.
    background_ = uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
    Refresh(false);
}

bool ShapeEditCanvas::EditDesignationData(const std::vector<size_t>& path)
{
    // The path is checked before anything changes, so a failed call leaves the current group and
    // selection as they were.
    if (!GroupAtPath(session_.Document().FrameClip(), path)) return false;
    editPath_ = path;
    selection_.items.clear();
    Refresh(false);
    return true;
}

void ShapeEditCanvas::ExitComponentEdit()
{
    editPath_.clear();
    selection_.items.clear();
    Refresh(false);
}

bool ShapeEditCanvas::EditSelComponent()
{
    EditGroup* group = GroupAtPath(session_.Document().FrameClip(), editPath_);
    // Needs exactly one selected item. A negative index must be refused before the cast to size_t,
    // which would turn it into a huge number.
    if (!group || selection_.items.size() != 1 || selection_.items[0] < 0) return false;
    const EditCharacter* character = group->GetCharacter(size_t(selection_.items[0]));
    if (!character || !character->group) return false;
    // Works on a copy, so editPath_ changes only if EditDesignationData accepts the longer path.
    // With path {2} and item 0 selected it tries {2, 0}.
    std::vector<size_t> path = editPath_;
    path.push_back(size_t(selection_.items[0]));
    return EditDesignationData(path);
}

// The preview has a path of its own, so looking at a group does not disturb the one being edited.
// A path that leads to no group leaves the present preview standing.
void ShapeEditCanvas::QuestViewData(const std::vector<size_t>& path)
{
    if (!GroupAtPath(session_.Document().FrameClip(), path)) return;
    questView_ = true;
    questPath_ = path;
    Refresh(false);
}

// Does not repaint; the caller has to.
void ShapeEditCanvas::ExitQuestView()
{
    questView_ = false;
    questPath_.clear();
}

void ShapeEditCanvas::ResetView()
{
    ExitQuestView();
    editPath_.clear();
    selection_.items.clear();
    dragging_ = false;
    Refresh(false);
}

// Puts the view's centre in the middle of the window; size * 10 is half the size at 20 units a
// pixel. With 800 pixels, centre 4000 and zoom 2 the shift is 8000 - 8000 = 0, and 4000 lands on
// 8000 units, pixel 400.
zelMatrix ShapeEditCanvas::ViewMatrix() const
{
    const wxSize size = GetClientSize();
    return zelMatrix(zoom_, zoom_, 0, 0, TruncateToInt32(size.x * 10.0 - centreX_ * zoom_),
                     TruncateToInt32(size.y * 10.0 - centreY_ * zoom_));
}

// Leads from the edited group's coordinates to the frame clip's. For path {2, 0} the placement of
// child 0 is applied before that of child 2. If the path breaks off, the placements found so far
// are used.
zelMatrix ShapeEditCanvas::PathMatrix() const
{
    zelMatrix matrix;
    EditGroup* group = &const_cast<ShapeEditSession&>(session_).Document().FrameClip();
    std::vector<zelMatrix> chain;
    for (size_t index : editPath_) {
        EditCharacter* character = group ? group->GetCharacter(index) : nullptr;
        if (!character || !character->group) break;
        chain.push_back(character->matrix);
        group = character->group.get();
    }
    // The innermost placement applies first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) matrix = matrix.Concat(*it);
    return matrix;
}

wxPoint ShapeEditCanvas::GroupToClient(int32_t x, int32_t y) const
{
    const zelMatrix m = PathMatrix().Concat(ViewMatrix());
    return wxPoint(int(std::lround((m.scaleX * x + m.skew1 * y + m.translateX) / 20.0)),
                   int(std::lround((m.skew0 * x + m.scaleY * y + m.translateY) / 20.0)));
}

// The inverse of GroupToClient: pixels become units first, then go back through the inverted
// matrix and are rounded to whole units.
void ShapeEditCanvas::ClientToGroup(const wxPoint& point, int32_t& x, int32_t& y) const
{
    zelMatrix m = PathMatrix().Concat(ViewMatrix());
    m.Invert();
    const double px = point.x * 20.0, py = point.y * 20.0;
    const TwipPoint2 p = RoundPoint(MapXY(m, px, py));
    x = p.x;
    y = p.y;
}

// Returns null when the window has no area or the device cannot be created; OnPaint then fills in
// the plain background.
std::unique_ptr<Bitmap32> ShapeEditCanvas::RenderDrawing() const
{
    const wxSize size = GetClientSize();
    CVGDevice device;
    if (size.x <= 0 || size.y <= 0 || !device.Create(size.x, size.y)) return nullptr;
    device.background = zelColor(uint8_t(background_ >> 16), uint8_t(background_ >> 8), uint8_t(background_), 255);
    device.Clear();
    // The same single shape the queueing writes, so the canvas shows what the movie will.
    std::unique_ptr<zelShape> flat = session_.Document().FlattenAll();
    if (flat && !flat->records.empty()) device.DrawCharacter(flat.get(), 0, ViewMatrix(), zelCxform());
    // The previewed group is drawn over the full drawing, not in its place. Its path is looked up
    // at each render, so one that no longer leads to a group just shows nothing extra.
    if (questView_) {
        std::vector<PlacedShape> shown;
        if (const EditGroup* group = GroupAtPath(const_cast<ShapeEditSession&>(session_).Document().FrameClip(), questPath_)) {
            group->GetDrawing(shown);
            std::unique_ptr<zelShape> preview = FlattenDrawing(shown);
            if (preview && !preview->records.empty()) device.DrawCharacter(preview.get(), 0, ViewMatrix(), zelCxform());
        }
    }
    return device.TakeBitmap();
}

void ShapeEditCanvas::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    std::unique_ptr<Bitmap32> picture = RenderDrawing();
    if (picture) {
        // The image memory is left uncleared because the loop writes every byte. This relies on
        // the bitmap holding exactly width * height pixels; their top byte is dropped.
        wxImage image(picture->width, picture->height, false);
        unsigned char* rgb = image.GetData();
        for (uint32_t pixel : picture->pixels) {
            *rgb++ = uint8_t(pixel >> 16);
            *rgb++ = uint8_t(pixel >> 8);
            *rgb++ = uint8_t(pixel);
        }
        dc.DrawBitmap(wxBitmap(image), 0, 0);
    } else {
        dc.SetBackground(wxBrush(wxColour(background_ >> 16 & 0xFF, background_ >> 8 & 0xFF, background_ & 0xFF)));
        dc.Clear();
    }
    // The selection's boxes with their handles.
    const EditGroup* group = GroupAtPath(session_.Document().FrameClip(), editPath_);
    // Without a brush the rectangles below leave the drawing visible inside them.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(0, 120, 215), 1, wxPENSTYLE_SHORT_DASH));
    if (group) {
        for (int32_t item : selection_.items) {
            const Rect r = ItemBounds(*group, item);
            const wxRect box = RectBetween(GroupToClient(r.left, r.top), GroupToClient(r.right, r.bottom));
            dc.DrawRectangle(box);
            // Handles are sized in client pixels, so they look the same at every zoom.
            for (const wxPoint& corner : {box.GetTopLeft(), box.GetTopRight(), box.GetBottomLeft(), box.GetBottomRight()})
                dc.DrawRectangle(corner.x - kHandle, corner.y - kHandle, 2 * kHandle + 1, 2 * kHandle + 1);
        }
    }
    if (dragging_ && IsDrawingTool(tool_)) dc.DrawRectangle(RectBetween(dragFrom_, dragTo_));
    PaintToolOverlay(dc);
}

void ShapeEditCanvas::OnSize(wxSizeEvent& event)
{
    Refresh(false);
    event.Skip();
}

void ShapeEditCanvas::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    // Capture keeps motion and the button release coming when the pointer leaves the window.
    CaptureMouse();
    dragging_ = true;
    dragFrom_ = dragTo_ = event.GetPosition();
    curvePoints_.clear();
    // Panning wins over whatever tool is set. The pressed point is stored at once so that a curve
    // begins there and not at the first motion.
    if (panning_ || IsDrawingTool(tool_)) {
        int32_t x = 0, y = 0;
        ClientToGroup(dragFrom_, x, y);
        curvePoints_.push_back({x, y});
        return;
    }
    if (PressTool(dragFrom_)) {
        Refresh(false);
        return;
    }
    const EditGroup* group = GroupAtPath(session_.Document().FrameClip(), editPath_);
    if (!group) return;
    int32_t x = 0, y = 0;
    ClientToGroup(dragFrom_, x, y);
    const std::optional<int32_t> hit = ItemAtPoint(*group, x, y);
    if (tool_ == ToolFill || tool_ == ToolStroke || tool_ == ToolEyedropper) {
        // These tools do their work on the press. Ending the drag here keeps the release from
        // running FinishDrag, while OnLeftUp still frees the mouse.
        dragging_ = false;
        if (!hit) return;
        if (tool_ == ToolEyedropper) {
            // Picking changes only the current style, so no data change is reported.
            PickItemStyle(*group, *hit, style_);
        } else if ((tool_ == ToolFill ? FillItem : StrokeItem)(session_, editPath_, *hit, style_) && onDataChanged) {
            onDataChanged();
        }
        Refresh(false);
        return;
    }
    if (tool_ != ToolSelect && tool_ != ToolTransform && tool_ != ToolSubselect) return;
    // Shift adds or removes the item, and a click on nothing clears the selection. A click on an
    // item already selected changes nothing, so several items can be dragged together.
    if (event.ShiftDown()) {
        if (hit) selection_.Toggle(*hit);
    } else if (!hit) {
        selection_.items.clear();
    } else if (!selection_.Has(*hit)) {
        selection_.items = {*hit};
    }
    Refresh(false);
}

void ShapeEditCanvas::OnMotion(wxMouseEvent& event)
{
    if (!dragging_ || !event.LeftIsDown()) return;
    dragTo_ = event.GetPosition();
    if (tool_ == ToolCurves) {
        int32_t x = 0, y = 0;
        ClientToGroup(dragTo_, x, y);
        curvePoints_.push_back({x, y});
    }
    DragTool(dragTo_);
    Refresh(false);
}

void ShapeEditCanvas::OnLeftUp(wxMouseEvent& event)
{
    // Released before the test below, because a press that ended at once, or a change of tool, has
    // already cleared dragging_.
    if (HasCapture()) ReleaseMouse();
    if (!dragging_) return;
    dragging_ = false;
    FinishDrag(event.GetPosition());
    Refresh(false);
}

// Takes a plain key code from its caller; the constructor binds no key event to it.
void ShapeEditCanvas::OnKeyDown(int keyCode)
{
    // Escape drops the drag under way: nothing moves and nothing is drawn.
    if (keyCode != WXK_ESCAPE || !dragging_) return;
    DropGesture();
    if (HasCapture()) ReleaseMouse();
    Refresh(false);
}

// Panning comes first, then ReleaseTool, and only a release it does not claim goes on to draw a
// shape or move the selection.
void ShapeEditCanvas::FinishDrag(const wxPoint& at)
{
    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    ClientToGroup(dragFrom_, fromX, fromY);
    ClientToGroup(at, toX, toY);
    if (panning_) {
        // Subtracted so the drawing follows the pointer: 50 pixels to the right at zoom 2 moves
        // the centre 50 * 20 / 2 = 500 units to the left.
        centreX_ -= (at.x - dragFrom_.x) * 20.0 / zoom_;
        centreY_ -= (at.y - dragFrom_.y) * 20.0 / zoom_;
        return;
    }
    if (ReleaseTool(dragFrom_, at)) return;
    bool changed = false;
    if (IsDrawingTool(tool_)) {
        std::unique_ptr<zelShape> shape;
        if (tool_ == ToolCurves) {
            curvePoints_.push_back({toX, toY});
            shape = MakeCurveShape(curvePoints_, style_);
        } else {
            shape = MakePrimitiveShape(tool_, params_, style_, {fromX, fromY}, {toX, toY});
        }
        const std::optional<int32_t> added = AddShapeItem(session_, editPath_, std::move(shape));
        // Nothing was added, so the old selection stays and no change is reported.
        if (!added) return;
        selection_.items = {*added};
        changed = true;
    } else if (tool_ == ToolSelect || tool_ == ToolTransform) {
        // Both ends were converted to group coordinates above, so the distance is right at any
        // zoom and inside a scaled group.
        changed = MoveItems(session_, editPath_, selection_, toX - fromX, toY - fromY);
    }
    if (changed) DataChanged();
}

void ShapeEditCanvas::DataChanged()
{
    if (onDataChanged) onDataChanged();
}

void ShapeEditCanvas::OnWheel(wxMouseEvent& event)
{
    if (!event.ControlDown()) return;
    // The two factors are reciprocal, so a step in and a step out cancel, apart from rounding and
    // the limits. Only the direction of the wheel counts, and the view's centre stays put.
    SetZoom(zoom_ * (event.GetWheelRotation() > 0 ? 1.25f : 0.8f));
}

} // namespace kvx
