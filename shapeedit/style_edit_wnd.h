// The line and fill style editor of the colour mixer pane. It shows the
// style of the shape edit window's selection (or, with nothing selected,
// the style the drawing tools draw with) and changes both: every change of
// the line's colour or width, or of the fill's kind, colour or gradient
// stops, becomes the tools' style and one undoable change of the selected
// items.
//
// Design: two sections, "Line" (colour with opacity, width in pixels, 0 for
// no line) and "Fill" (none, solid colour, linear or radial gradient; a
// bitmap fill is shown, not made). For a gradient the strip shows its stops:
// a press on the strip adds a stop, a marker selects or drags one, the
// colour button sets the selected stop's colour, "+" and "-" add and remove
// one (two to fifteen), and Delete typed in the pane removes it too.
#pragma once

#include "controls/line_fill_style_editor.h"
#include "modify/shapeedit/edit_commands.h"

#include <wx/weakref.h>

namespace kvx {

class FlatColorButton;
class GradientStopsBar;
class NumberEdit;
class PassiveBitmapButton;
class ShapeEditWindow;
class StaticText;

} // namespace kvx
class wxChoice;
class wxSizer;

namespace kvx {

class CzelDataLFStyleEditWnd : public LineFillStyleEditor {
public:
    // The controls' ids.
    enum : int { kLineColourId = 100, kLineWidthId, kFillKindId, kFillColourId, kStopsId, kAddStopId, kRemoveStopId };
    // The fill kinds in the order of the kind list.
    static constexpr FillKind kKindOrder[] = {FillKind::None, FillKind::Solid, FillKind::Linear, FillKind::Radial};

    CzelDataLFStyleEditWnd(wxWindow* parent, int id);

    void SetTabStyle(int tabStyle, int location, int windowStyle) override;
    void SetDataView(wxWindow* view) override;

    // What the editor shows: the style and the kind of fill.
    const ToolStyle& ShownStyle() const { return style_; }
    FillKind ShownFill() const { return fill_; }
    size_t SelectedStop() const { return stop_; }
    ShapeEditWindow* DataView() const { return view_.get(); }

private:
    void BuildControls();
    // Reads the view's selection (or tool style) into the controls.
    void ShowViewStyle();
    void ShowStyle();
    void OnViewChanged(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void LineChanged();
    void FillChanged();
    void OnFillKind();
    void OnFillColour();
    void AddStop();
    void RemoveStop();
    // Hands the style to the view's tools and its selection.
    void Apply(bool fill);

    wxWeakRef<ShapeEditWindow> view_;
    ToolStyle style_;
    FillKind fill_ = FillKind::Solid;
    size_t stop_ = 0;
    StaticText* headings_[2] = {};
    FlatColorButton* lineColour_ = nullptr;
    NumberEdit* lineWidth_ = nullptr;
    wxChoice* fillKind_ = nullptr;
    FlatColorButton* fillColour_ = nullptr;
    GradientStopsBar* stops_ = nullptr;
    PassiveBitmapButton* addStop_ = nullptr;
    PassiveBitmapButton* removeStop_ = nullptr;
    wxSizer* stopRow_ = nullptr;
};

} // namespace kvx
