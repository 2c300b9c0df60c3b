// The caption strip as data: the path text split at '>' into clickable
// segments and a plain tail, where each segment lies, the tree item it
// stands for, and which leading segments hide behind the "<<" button when
// the strip is too narrow. Text sizes come from a measure function, so the
// rules run without a display.
#pragma once

#include "browser/core/tree_model.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

struct CaptionRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct CaptionSegment {
    std::u16string text;  // without the '>'
    CaptionRect rect;     // before scrolling
    bool hover = false;
    TreeItemId item = kNoItem;
};

struct CaptionTextSize {
    int width = 0;
    int height = 0;
};

class CaptionLayout {
public:
    static constexpr int kStripHeight = 22;
    static constexpr int kButtonWidth = 20;
    static constexpr int kButtonHeight = 16;
    // Single-line size of a text in the strip's (underlined) font.
    using Measure = std::function<CaptionTextSize(std::u16string_view)>;

    // Stores the text, lays the segments out, binds them to the tree's items
    // (none without a tree) and fits them into the width.
    void SetCaption(std::u16string text, const Measure& measure, const ResourceTreeModel* tree, int stripWidth);
    // Hides leading segments until the rest fits; on every size change.
    void UpdateOverflow(int stripWidth);

    const std::u16string& Text() const { return text_; }
    const std::u16string& Tail() const { return tail_; }
    const std::vector<CaptionSegment>& Segments() const { return segments_; }
    size_t FirstVisible() const { return firstVisible_; }
    bool IsOverflowing() const { return overflow_; }

    // The width all visible parts need.
    int RequiredWidth() const;
    // How far segments are drawn and hit-tested to the left of their place.
    int ScrollOffset() const;
    // Where the tail text starts, less its 5 pixels of margin.
    int TailOffset() const;
    // A segment's rectangle as drawn.
    CaptionRect DrawnRect(size_t index) const;

    // The first visible segment under the point; -1 when none.
    int HitTest(int x, int y) const;
    // Marks the segment under the point (or none) as hovered; the indexes
    // whose flag changed.
    std::vector<size_t> SetHover(int x, int y);
    std::vector<size_t> ClearHover() { return SetHover(-1, -1); }

    // The tree item of segment `index`, as a click selects it; kNoItem for
    // an inert segment or an index past the end.
    TreeItemId ItemOf(size_t index) const;

private:
    void RebuildSegments(const Measure& measure);
    void BindSegments(const Measure& measure, const ResourceTreeModel* tree);
    TreeItemId FindTreeItem(const ResourceTreeModel& tree, size_t index) const;
    TreeItemId SearchBelow(const ResourceTreeModel& tree, TreeItemId parent, size_t level, size_t index) const;
    int HiddenRight() const;

    std::u16string text_;
    std::u16string tail_;
    int tailWidth_ = 0;
    std::vector<CaptionSegment> segments_;
    size_t firstVisible_ = 0;
    bool overflow_ = false;
};

} // namespace kvx
