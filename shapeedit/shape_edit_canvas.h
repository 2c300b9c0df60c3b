// The drawing window of the shape edit window: shows the session's drawing
// through the renderer at a zoom and position of its own, with the
// selection's boxes and handles over it, and turns pointer input into the
// current tool's work (selecting and moving items, drawing primitive shapes,
// panning).
#pragma once

#include "model/value/matrix.h"
#include "model/value/rect.h"
#include "modify/shapeedit/edit_commands.h"
#include "modify/shapeedit/shape_tools.h"
#include "modify/shapeedit/tool_commands.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <wx/window.h>

namespace kvx {

struct Bitmap32;
class ShapeEditSession;

} // namespace kvx
class wxDC;

namespace kvx {

class ShapeEditCanvas : public wxWindow {
public:
    ShapeEditCanvas(wxWindow* parent, ShapeEditSession& session);

    // `StartTool`: a tool the pointer then works with (the codes of
    // ShapeToolCode). Tells onToolChanged.
    void StartTool(int32_t tool, int32_t parameter);
    int32_t Tool() const { return tool_; }
    void Pan(bool on) { panning_ = on; }
    ShapeToolParams& Params() { return params_; }
    ToolStyle& Style() { return style_; }

    // The view: the part of the drawing shown (twips), a zoom factor around
    // a point, the clip rectangle fitted to the window.
    void SetClipRect(const Rect& rect);
    void ZoomByCenter(float factor, int32_t x, int32_t y);
    void FitClipRectToWindow();
    float Zoom() const { return zoom_; }
    void SetBackColor(uint8_t red, uint8_t green, uint8_t blue);

    // The group being edited (designation path from the frame clip) and the
    // one shown read-only over the drawing.
    const std::vector<size_t>& EditPath() const { return editPath_; }
    bool EditDesignationData(const std::vector<size_t>& path);
    void ExitComponentEdit();
    bool EditingComponent() const { return !editPath_.empty(); }
    // Edits the selected group, when one is selected alone.
    bool EditSelComponent();
    void QuestViewData(const std::vector<size_t>& path);
    void ExitQuestView();
    // The group shown read-only; none outside a preview.
    std::optional<std::vector<size_t>> QuestPath() const
    {
        return questView_ ? std::optional(questPath_) : std::nullopt;
    }

    // A key pressed while the left button is down (the drag under way).
    void OnKeyDown(int keyCode);

    EditSelection& Selection() { return selection_; }
    // Drops the selection and any group editing (the data changed under them).
    void ResetView();
    void RefreshWnd() { Refresh(false); }

    // The drawing as it is painted, without the overlays.
    std::unique_ptr<Bitmap32> RenderDrawing() const;
    // Client pixel of a point of the edited group, and back.
    wxPoint GroupToClient(int32_t x, int32_t y) const;
    void ClientToGroup(const wxPoint& point, int32_t& x, int32_t& y) const;

    // The pen's anchors so far, and the item whose fill the gradient
    // transform shows handles for.
    const std::vector<PenAnchor>& PenAnchors() const { return penAnchors_; }
    std::optional<int32_t> GradientItem() const { return fillItem_; }
    // How near the pointer must come to a handle, an anchor or an edge: five
    // pixels, in the edited group's twips.
    double PointerTolerance() const;

    std::function<void(int32_t tool)> onToolChanged;   // message 3028
    std::function<void()> onZoomChanged;               // message 3029
    std::function<void()> onDataChanged;               // an undoable change

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    // Document twips to device twips (pixels x 20).
    zelMatrix ViewMatrix() const;
    // The edited group's placement in the frame clip.
    zelMatrix PathMatrix() const;
    // Forgets the gesture under way: drag, curve, pen path and grabbed handles.
    void DropGesture();
    void FinishDrag(const wxPoint& at);
    void SetZoom(float zoom);
    void DataChanged();

    // The drawing tools' pointer work (canvas_tools.cpp): true when the
    // tool took the press or the release.
    bool PressTool(const wxPoint& at);
    void DragTool(const wxPoint& at);
    bool ReleaseTool(const wxPoint& from, const wxPoint& to);
    void OnDoubleClick(wxMouseEvent& event);
    void FinishPen(bool closed);
    void PaintToolOverlay(wxDC& dc);
    TwipPoint2 GroupPoint(const wxPoint& at) const;
    EditGroup* EditedGroup() const;

    ShapeEditSession& session_;
    int32_t tool_ = ToolSelect;
    bool panning_ = false;
    ShapeToolParams params_;
    ToolStyle style_;
    float zoom_ = 1.0f;
    // The document point at the window's centre, in twips.
    double centreX_ = 0, centreY_ = 0;
    uint32_t background_ = 0xFFFFFF;
    std::vector<size_t> editPath_;
    bool questView_ = false;
    std::vector<size_t> questPath_;
    EditSelection selection_;
    bool dragging_ = false;
    wxPoint dragFrom_, dragTo_;
    std::vector<TwipPoint2> curvePoints_;
    std::vector<PenAnchor> penAnchors_;
    bool penPressed_ = false;
    std::optional<int32_t> anchorItem_;
    std::optional<int32_t> fillItem_;
    std::optional<FillHandle> fillHandle_;
    std::optional<int32_t> boxHandle_;
};

} // namespace kvx
