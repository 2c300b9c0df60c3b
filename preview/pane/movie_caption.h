// The 22-pixel strip at the top of the preview: the selected item's tree
// path as underlined segments that select their item when clicked, the last
// part as plain text, and a "<<" button listing the segments that do not fit.
#pragma once

#include "preview/core/caption_layout.h"

#include <memory>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/window.h>

namespace kvx {

class FlatBitmapButton;

class CMovieCaption : public wxWindow {
public:
    static constexpr int kOverflowCommand = 128;
    static constexpr int kFirstMenuId = 1000;
    static constexpr int kLastMenuId = 1100;
    static constexpr int kHoverTimerId = 111;

    CMovieCaption();
    ~CMovieCaption() override;
    bool Create(wxWindow* parent);

    // The tree whose items the segments select; may be null.
    void SetTree(kvx::ResourceTreeModel* tree) { tree_ = tree; }
    void SetCaption(const std::u16string& text);
    void SetActive(bool active);

    const kvx::CaptionLayout& Layout() const { return layout_; }
    FlatBitmapButton* OverflowButton() const { return button_; }
    // One item per hidden segment, ids from kFirstMenuId.
    std::unique_ptr<wxMenu> CreateOverflowMenu() const;
    // Selects the segment's tree item as a click does.
    void SelectSegment(size_t index);

private:
    kvx::CaptionTextSize Measure(std::u16string_view text) const;
    void PlaceButton();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnHoverTimer(wxTimerEvent& event);
    void OnOverflowButton(wxCommandEvent& event);
    void OnOverflowMenu(wxCommandEvent& event);

    kvx::CaptionLayout layout_;
    kvx::ResourceTreeModel* tree_ = nullptr;
    FlatBitmapButton* button_ = nullptr;
    wxTimer hoverTimer_;
    bool active_ = false;
};

} // namespace kvx
