// The bar between two areas of a pane that the user drags to share the space.
// It is a rectangle in its owner's client coordinates with a range; derived
// splitters decide how a drag moves it.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace kvx {

class CSplitter : public wxRect {
public:
    CSplitter() = default;
    virtual ~CSplitter() = default;

    // The maximum is kept at least the minimum plus the bar size.
    void SetRange(int minimum, int maximum);
    void SetBarSize(int size);
    int GetBarSize() const { return barSize_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    // Follows the mouse from a press at `press` until the left button is
    // released (the bar keeps its place) or Escape or the right button cancels
    // (the bar goes back). Answers whether the bar was moved; after a cancel
    // that may be true although the bar is back where it was.
    bool TrackDrag(wxWindow* owner, const wxPoint& press);

protected:
    // Keeps the bar within the range.
    virtual void Recalc() {}
    // Moves the bar for a drag point.
    virtual void OnDrag(const wxPoint& point);

    wxPoint pressPoint_;
    wxRect pressRect_;
    bool moved_ = false;

private:
    int minimum_ = 0;
    int maximum_ = 5;
    int barSize_ = 5;
};

// A bar between two stacked areas: it moves up and down, its top within
// the range less its height.
class CVSplitter : public CSplitter {
protected:
    void Recalc() override;
    void OnDrag(const wxPoint& point) override;
};

} // namespace kvx
