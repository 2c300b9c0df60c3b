/*
 * Panel that shows and edits the line and fill style of the selected drawing items or, with
 * nothing usable selected, the canvas's tool style. The working copy is style_, with fill_ naming
 * the kind of fill and stop_ the gradient stop being edited. Change events from the view refill
 * this copy, and ShowStyle writes it into the controls. In the other direction a control's handler
 * alters the copy, passes it through CheckedStyle and calls Apply, which redraws the controls and
 * hands the edited half, line or fill, to the tool style and the selection.
 */
#include "shapeedit/style_edit_wnd.h"

#include "appui/window_translation.h"
#include "controls/flat_color_button.h"
#include "controls/number_edit.h"
#include "controls/static_text.h"
#include "modify/shapeedit/gradient_stops.h"
#include "shapeedit/gradient_stops_bar.h"
#include "shapeedit/shape_edit_window.h"

#include <cmath>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

// Styles keep the line width in twips, twenty to a pixel, while the width field works in pixels.
constexpr double kMaxWidthPixels = kMaxLineWidth / 20.0;
// SignBitmap fills its background with this colour and the buttons receive it as their key, so
// both must use the same value.
const wxColour kKey(255, 0, 255);

// The section headings' colours (background, text) of the editor's looks,
// from kDefaultWindowStyle on: pale blue, black, silver, aqua.
struct HeadingLook {
    uint32_t background;
    uint32_t text;
};
constexpr HeadingLook kHeadingLooks[] = {
    {0xC4D8F2, 0x15428B}, {0x535353, 0xFFFFFF}, {0xCDD1D8, 0x3E4A5A}, {0xBED6DB, 0x1F4E58}};

// Takes 0xRRGGBB: 0x15428B gives 21, 66, 139. wxColour's own constructor from one number expects
// red in the lowest byte, hence the split.
wxColour Rgb(uint32_t rgb)
{
    return wxColour(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// Alpha is left out and travels separately. The result is never negative, which keeps -1 free to
// mean no colour.
int32_t ButtonColour(const zelColor& c)
{
    return int32_t(c.r) << 16 | int32_t(c.g) << 8 | c.b;
}

zelColor ColourOf(const FlatColorButton& button)
{
    // A button set to no colour reports a negative value, which becomes black here; callers for
    // whom none matters must ask the button themselves, as OnFillColour does.
    const int32_t rgb = std::max(0, button.GetColor());
    return zelColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), uint8_t(button.GetAlpha()));
}

// A "+" or "-" on the key colour for the stop buttons.
wxBitmap SignBitmap(bool plus)
{
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kKey));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(3, 7, 10, 2);
    if (plus) dc.DrawRectangle(7, 3, 2, 10);
    // The bitmap has to be released from the DC before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Writes a decimal point whatever the locale; 30 twips become "1.50". Two decimals are enough, as
// one twip is 0.05 pixel.
wxString PixelText(int32_t twips)
{
    return wxString::FromCDouble(twips / 20.0, 2);
}

} // namespace

CzelDataLFStyleEditWnd::CzelDataLFStyleEditWnd(wxWindow* parent, int id)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS);
    // The pane paints its background in the highlight colour; the editor
    // covers it with a face of its own.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // Must come before ShowStyle, which writes to the controls without checking that they exist.
    BuildControls();
    Bind(wxEVT_KEY_DOWN, &CzelDataLFStyleEditWnd::OnKeyDown, this);
    ShowStyle();
}

void CzelDataLFStyleEditWnd::BuildControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const auto heading = [&](int index, const char16_t* text) {
        auto* label = new StaticText;
        label->Create(this, wxID_ANY, TranslatedText(text), wxDefaultPosition, wxDefaultSize, 0, StaticText::kBold);
        headings_[index] = label;
        sizer->Add(label, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    };
    const auto row = [&](const char16_t* text, wxWindow* control) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* label = new StaticText;
        label->Create(this, wxID_ANY, TranslatedText(text), wxDefaultPosition, FromDIP(wxSize(60, -1)));
        line->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
        line->Add(control, 1, wxALIGN_CENTER_VERTICAL);
        sizer->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    };

    heading(0, u"Line");
    lineColour_ = new FlatColorButton;
    lineColour_->Create(this, kLineColourId);
    row(u"Colour:", lineColour_);
    lineWidth_ = new NumberEdit;
    lineWidth_->Create(this, kLineWidthId);
    lineWidth_->SetRangeFloat(2, 0, kMaxWidthPixels, 1, false, false);
    row(u"Width:", lineWidth_);

    heading(1, u"Fill");
    fillKind_ = new wxChoice(this, kFillKindId);
    // The entries must follow the order of kKindOrder: ShowStyle and OnFillKind translate between
    // kind and entry by index alone.
    for (const char16_t* kind : {u"None", u"Solid colour", u"Linear gradient", u"Radial gradient"})
        fillKind_->Append(TranslatedText(kind));
    row(u"Type:", fillKind_);
    fillColour_ = new FlatColorButton;
    fillColour_->Create(this, kFillColourId);
    fillColour_->SetAllowNone(true);
    row(u"Colour:", fillColour_);
    stops_ = new GradientStopsBar;
    stops_->Create(this, kStopsId);
    auto* stopRow = new wxBoxSizer(wxHORIZONTAL);
    stopRow->Add(stops_, 1, wxALIGN_TOP);
    addStop_ = new PassiveBitmapButton;
    addStop_->Create(this, kAddStopId, SignBitmap(true), kKey);
    addStop_->SetToolTip(TranslatedText(u"Add a colour"));
    removeStop_ = new PassiveBitmapButton;
    removeStop_->Create(this, kRemoveStopId, SignBitmap(false), kKey);
    removeStop_->SetToolTip(TranslatedText(u"Remove the colour"));
    stopRow->Add(addStop_, 0, wxLEFT, FromDIP(4));
    stopRow->Add(removeStop_, 0, wxLEFT, FromDIP(2));
    sizer->Add(stopRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    // Kept so that ShowStyle can hide and show the stops bar and its two buttons together.
    stopRow_ = stopRow;
    SetSizer(sizer);

    Bind(EVT_COLOUR_BUTTON_CHANGED, [this](wxCommandEvent&) { LineChanged(); }, kLineColourId);
    Bind(EVT_SMART_EDIT_COMMIT, [this](wxCommandEvent&) { LineChanged(); }, kLineWidthId);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFillKind(); }, kFillKindId);
    Bind(EVT_COLOUR_BUTTON_CHANGED, [this](wxCommandEvent&) { OnFillColour(); }, kFillColourId);
    // Choosing a stop changes only what the colour button shows, so nothing is applied to the
    // drawing.
    Bind(EVT_GRADIENT_STOP_SELECTED, [this](wxCommandEvent&) {
        stop_ = stops_->Selected();
        ShowStyle();
    }, kStopsId);
    Bind(EVT_GRADIENT_STOPS_CHANGED, [this](wxCommandEvent&) {
        if (!style_.gradient) return;
        style_.gradient->stops = stops_->Stops();
        stop_ = stops_->Selected();
        FillChanged();
    }, kStopsId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddStop(); }, kAddStopId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveStop(); }, kRemoveStopId);
}

void CzelDataLFStyleEditWnd::SetTabStyle(int, int, int windowStyle)
{
    // A style below kDefaultWindowStyle wraps to a huge unsigned value, so the single comparison
    // below rejects both ends and the headings keep their colours.
    const size_t look = size_t(windowStyle - kDefaultWindowStyle);
    if (look >= std::size(kHeadingLooks)) return;
    for (StaticText* heading : headings_) {
        heading->SetBkColour(Rgb(kHeadingLooks[look].background));
        heading->SetTextColour(Rgb(kHeadingLooks[look].text));
    }
}

void CzelDataLFStyleEditWnd::SetDataView(wxWindow* view)
{
    // The window's own Bind takes command ids.
    if (view_) view_->wxEvtHandler::Unbind(EVT_SHAPE_EDIT_CHANGED, &CzelDataLFStyleEditWnd::OnViewChanged, this);
    // Null or a window of another kind leaves the editor without a view; it then keeps showing its
    // last style, and edits stay in its own copy.
    view_ = dynamic_cast<ShapeEditWindow*>(view);
    if (view_) view_->wxEvtHandler::Bind(EVT_SHAPE_EDIT_CHANGED, &CzelDataLFStyleEditWnd::OnViewChanged, this);
    ShowViewStyle();
}

void CzelDataLFStyleEditWnd::OnViewChanged(wxCommandEvent&)
{
    ShowViewStyle();
}

void CzelDataLFStyleEditWnd::ShowViewStyle()
{
    if (!view_) {
        ShowStyle();
        return;
    }
    const EditGroup* group = view_->EditedGroup();
    const EditSelection& selection = view_->Canvas().Selection();
    // The edited group can be null, so it is tested before use; an empty selection likewise gives
    // a result with found unset.
    const ItemsStyle shown = group && !selection.Empty() ? StyleOfItems(*group, selection.items) : ItemsStyle{};
    if (shown.found) {
        style_ = shown.style;
        // Taken from the items rather than derived from the style, since it can be Bitmap, which
        // the derivation below never yields.
        fill_ = shown.fill;
    } else {
        style_ = view_->Canvas().Style();
        // The fill decides first: a style with a gradient but no fill counts as None. That is why
        // OnFillKind sets a fill for gradients too.
        fill_ = !style_.fill ? FillKind::None
                : style_.gradient ? (style_.gradient->radial ? FillKind::Radial : FillKind::Linear)
                                  : FillKind::Solid;
    }
    ShowStyle();
}

void CzelDataLFStyleEditWnd::ShowStyle()
{
    lineColour_->SetColor(ButtonColour(style_.lineColor), style_.lineColor.a);
    lineWidth_->SetText(PixelText(style_.lineWidth));
    int kind = wxNOT_FOUND;
    for (size_t i = 0; i < std::size(kKindOrder); ++i)
        if (kKindOrder[i] == fill_) kind = int(i);
    // A bitmap fill is named while it is shown; it is not offered as a choice.
    const unsigned choices = unsigned(std::size(kKindOrder));
    const bool bitmap = fill_ == FillKind::Bitmap;
    // The entry count tells whether the extra entry is already there, so repeated calls neither
    // add it twice nor delete a regular one.
    if (bitmap && fillKind_->GetCount() == choices) fillKind_->Append(TranslatedText(u"Bitmap"));
    if (!bitmap && fillKind_->GetCount() > choices) fillKind_->Delete(choices);
    fillKind_->SetSelection(bitmap ? int(choices) : kind);
    const bool gradient = style_.gradient.has_value() && (fill_ == FillKind::Linear || fill_ == FillKind::Radial);
    if (gradient) {
        // The index may stem from a longer gradient: 4 with three stops becomes 2. The list must
        // not be empty, or size() - 1 would wrap.
        stop_ = std::min(stop_, style_.gradient->stops.size() - 1);
        const zelColor& colour = style_.gradient->stops[stop_].color;
        fillColour_->SetColor(ButtonColour(colour), colour.a);
        stops_->SetStops(style_.gradient->stops, stop_);
    } else {
        fillColour_->SetColor(style_.fill ? ButtonColour(*style_.fill) : -1, style_.fill ? style_.fill->a : 255);
        stops_->SetStops({}, 0);
    }
    fillColour_->Enable(fill_ != FillKind::None && fill_ != FillKind::Bitmap);
    // The stops show only for a gradient.
    if (GetSizer()->IsShown(stopRow_) != gradient) {
        GetSizer()->Show(stopRow_, gradient);
        Layout();
    }
    addStop_->Enable(gradient && style_.gradient->stops.size() < kMaxGradientStops);
    removeStop_->Enable(gradient && style_.gradient->stops.size() > kMinGradientStops);
}

// Serves both line controls and reads both, whichever one changed.
void CzelDataLFStyleEditWnd::LineChanged()
{
    style_.lineColor = ColourOf(*lineColour_);
    // 1.5 pixels give 30 twips. Rounding matters because many decimal fractions are inexact in
    // binary, and truncating could lose a twip.
    style_.lineWidth = int32_t(std::lround(lineWidth_->ValidateFloatValue() * 20));
    style_ = CheckedStyle(style_);
    Apply(false);
}

// Callers set style_, fill_ and stop_ first, because Apply redraws the controls from all three.
void CzelDataLFStyleEditWnd::FillChanged()
{
    style_ = CheckedStyle(style_);
    Apply(true);
}

void CzelDataLFStyleEditWnd::OnFillKind()
{
    const int index = fillKind_->GetSelection();
    // Drops both a missing selection and the extra Bitmap entry, which lies just past the end of
    // kKindOrder.
    if (index < 0 || size_t(index) >= std::size(kKindOrder)) return;
    fill_ = kKindOrder[index];
    // Picked before the switch clears anything, so the colour survives a change of kind: the
    // present fill, else the first stop, else a default blue.
    const zelColor base = style_.fill ? *style_.fill
                          : style_.gradient ? style_.gradient->stops.front().color
                                            : zelColor(0x33, 0x66, 0xCC);
    switch (fill_) {
    case FillKind::None: style_.fill.reset(); break;
    case FillKind::Solid:
        style_.fill = base;
        style_.gradient.reset();
        break;
    default: {
        style_.fill = base;
        const bool radial = fill_ == FillKind::Radial;
        // Switching between linear and radial keeps the stops; new ones are made from the base
        // colour only when there was no gradient.
        if (style_.gradient)
            style_.gradient->radial = radial;
        else
            style_.gradient = ToolGradient{radial, DefaultGradientStops(base)};
        stop_ = 0;
        break;
    }
    }
    // The None case clears only the fill. A gradient left behind would still let the Delete key
    // remove its stops.
    if (fill_ != FillKind::Linear && fill_ != FillKind::Radial) style_.gradient.reset();
    FillChanged();
}

void CzelDataLFStyleEditWnd::OnFillColour()
{
    const zelColor colour = ColourOf(*fillColour_);
    // Choosing no colour drops the whole fill, even when the button was showing a single stop of a
    // gradient.
    if (fillColour_->GetColor() < 0) {
        fill_ = FillKind::None;
        style_.fill.reset();
        style_.gradient.reset();
    } else if (style_.gradient && stop_ < style_.gradient->stops.size()) {
        style_.gradient->stops[stop_].color = colour;
    } else {
        style_.fill = colour;
    }
    FillChanged();
}

void CzelDataLFStyleEditWnd::AddStop()
{
    if (!style_.gradient) return;
    std::vector<GradientStop>& stops = style_.gradient->stops;
    // Halfway between the selected stop and the next (or the previous one).
    const size_t next = stop_ + 1 < stops.size() ? stop_ + 1 : stop_;
    // With ratios 0, 100 and 200, selecting the middle stop adds one at (100 + 200) / 2 = 150.
    // Selecting the last makes next equal stop_, so previous steps back and the result is again
    // 150.
    const size_t previous = next == stop_ && stop_ > 0 ? stop_ - 1 : stop_;
    const int32_t added = AddGradientStop(stops, (stops[previous].ratio + stops[next].ratio) / 2);
    // A negative index means no stop was added, so the style is not applied.
    if (added < 0) return;
    stop_ = size_t(added);
    FillChanged();
}

void CzelDataLFStyleEditWnd::RemoveStop()
{
    if (!style_.gradient || !RemoveGradientStop(style_.gradient->stops, stop_)) return;
    // Selects the stop before the removed one: removing index 2 selects 1, and removing the first
    // stays at 0.
    stop_ = stop_ > 0 ? stop_ - 1 : 0;
    FillChanged();
}

void CzelDataLFStyleEditWnd::OnKeyDown(wxKeyEvent& event)
{
    // Delete in an edit belongs to the edit.
    const bool inEdit = dynamic_cast<wxTextCtrl*>(FindFocus()) != nullptr;
    // Backspace counts as Delete. Without a gradient the key is passed on through Skip.
    if (!inEdit && (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_BACK) && style_.gradient) {
        RemoveStop();
        return;
    }
    event.Skip();
}

void CzelDataLFStyleEditWnd::Apply(bool fill)
{
    ShowStyle();
    if (!view_) return;
    // This is a reference, so the tools change in place. Only the edited half is copied, because
    // the other half may show a selected item's style, which must not leak into the tools.
    ToolStyle& tools = view_->Canvas().Style();
    if (fill) {
        tools.fill = style_.fill;
        tools.gradient = style_.gradient;
    } else {
        tools.lineWidth = style_.lineWidth;
        tools.lineColor = style_.lineColor;
    }
    const EditSelection& selection = view_->Canvas().Selection();
    // With nothing selected, the change affects only what is drawn next.
    if (selection.Empty()) return;
    const bool changed = fill ? SetItemsFill(view_->Session(), view_->Canvas().EditPath(), selection, style_)
                              : SetItemsLine(view_->Session(), view_->Canvas().EditPath(), selection, style_);
    // Called only after a real change; the resulting change event may come back through
    // OnViewChanged and reread the style from the items.
    if (changed) view_->DrawingChangedOutside();
}

} // namespace kvx
