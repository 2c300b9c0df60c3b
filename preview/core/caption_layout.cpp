/*
 * Lays out a caption in steps that build on one another: SetCaption cuts and measures the text,
 * looks up an item for each segment and then hides leading segments until the rest fits. Item
 * lookup compares segment texts, so the cutting must come first. Afterwards UpdateOverflow can run
 * alone for a new width, since the measured sizes are kept. Drawing offsets and hit tests both
 * derive from the first visible segment and the overflow flag, which keeps them in step.
 */
#include "preview/core/caption_layout.h"

namespace kvx {

void CaptionLayout::SetCaption(std::u16string text, const Measure& measure, const ResourceTreeModel* tree,
                               int stripWidth)
{
    text_ = std::move(text);
    RebuildSegments(measure);
    BindSegments(measure, tree);
    UpdateOverflow(stripWidth);
}

void CaptionLayout::RebuildSegments(const Measure& measure)
{
    segments_.clear();
    tail_.clear();
    size_t start = 0;
    for (size_t at = text_.find(u'>'); at != std::u16string::npos; at = text_.find(u'>', start)) {
        const std::u16string_view prefix = std::u16string_view(text_).substr(0, start);
        // Measured with its ">", though the stored text leaves it out, so the rectangle covers the
        // sign as well.
        const CaptionTextSize whole = measure(std::u16string_view(text_).substr(start, at + 1 - start));
        CaptionSegment segment;
        segment.text = text_.substr(start, at - start);
        const int top = (kStripHeight - whole.height - 2) / 2;
        // With 6 pixels per character, "ab>cd>ef" puts the first segment at 5 to 23 and the second
        // at 5 + 18 + 10 = 33 to 51.
        int left = 5;
        // Each later segment starts after the text before it and 10 pixels
        // of separator per segment before it.
        if (!segments_.empty()) left += measure(prefix).width + 10 * int(segments_.size());
        segment.rect = {left, top, left + whole.width, top + whole.height + 2};
        segments_.push_back(std::move(segment));
        start = at + 1;
    }
    tail_ = text_.substr(start);
}

void CaptionLayout::BindSegments(const Measure& measure, const ResourceTreeModel* tree)
{
    for (size_t i = 0; i < segments_.size(); ++i) segments_[i].item = tree ? FindTreeItem(*tree, i) : kNoItem;
    overflow_ = false;
    tailWidth_ = measure(tail_).width + 5 * int(segments_.size());
}

// The first segment stands for the root without comparing texts; later ones are searched from
// level 1 down.
TreeItemId CaptionLayout::FindTreeItem(const ResourceTreeModel& tree, size_t index) const
{
    const TreeItemId root = tree.GetRootItem();
    if (index == 0) return root;
    return root == kNoItem ? kNoItem : SearchBelow(tree, root, 1, index);
}

// Children equal to the segment's text answer at once; a child equal to the
// path text of its own level leads further down, while that level comes
// before the segment.
TreeItemId CaptionLayout::SearchBelow(const ResourceTreeModel& tree, TreeItemId parent, size_t level,
                                      size_t index) const
{
    for (TreeItemId child : tree.GetChildren(parent)) {
        const std::u16string& text = tree.GetItemText(child);
        if (text == segments_[index].text) return child;
        if (!tree.HasChildren(child) || level >= segments_.size() || text != segments_[level].text) continue;
        if (level >= index) return kNoItem;
        // Siblings may share a text, so a miss below one child goes on with the next.
        if (const TreeItemId found = SearchBelow(tree, child, level + 1, index); found != kNoItem) return found;
    }
    return kNoItem;
}

void CaptionLayout::UpdateOverflow(int stripWidth)
{
    // Starts from nothing hidden, so a wider strip brings segments back.
    firstVisible_ = 0;
    overflow_ = false;
    if (segments_.empty()) return;
    // Hiding the first segment adds the button's 20 pixels to the need. In the example above, 88
    // pixels are needed at first and 85 after one step, so a strip of 85 just fits.
    while (firstVisible_ < segments_.size() && stripWidth < RequiredWidth()) {
        ++firstVisible_;
        overflow_ = true;
    }
}

int CaptionLayout::HiddenRight() const { return firstVisible_ > 0 ? segments_[firstVisible_ - 1].rect.right : 0; }

int CaptionLayout::RequiredWidth() const
{
    if (firstVisible_ >= segments_.size()) return 0;
    return segments_.back().rect.right + tailWidth_ - HiddenRight() + 15 + (overflow_ ? kButtonWidth : 0);
}

// Puts the first visible segment 5 pixels after the button: with 23 hidden the offset is 8, and a
// left edge of 33 is drawn at 25.
int CaptionLayout::ScrollOffset() const { return firstVisible_ > 0 ? HiddenRight() - kButtonWidth + 5 : 0; }

// This is 5 pixels past the drawn right edge of the last segment, or the button's width when all
// segments are hidden.
int CaptionLayout::TailOffset() const
{
    if (firstVisible_ >= segments_.size()) return overflow_ ? kButtonWidth : 0;
    return segments_.back().rect.right - HiddenRight() + (overflow_ ? kButtonWidth : 5);
}

CaptionRect CaptionLayout::DrawnRect(size_t index) const
{
    CaptionRect rect = segments_.at(index).rect;
    const int offset = ScrollOffset();
    rect.left -= offset;
    rect.right -= offset;
    return rect;
}

int CaptionLayout::HitTest(int x, int y) const
{
    for (size_t i = firstVisible_; i < segments_.size(); ++i)
        if (DrawnRect(i).Contains(x, y)) return int(i);
    return -1;
}

// A hit of -1 equals no index, so a point outside clears the flag everywhere, hidden segments
// included.
std::vector<size_t> CaptionLayout::SetHover(int x, int y)
{
    const int hit = HitTest(x, y);
    std::vector<size_t> changed;
    for (size_t i = 0; i < segments_.size(); ++i) {
        const bool hover = int(i) == hit;
        if (segments_[i].hover == hover) continue;
        segments_[i].hover = hover;
        changed.push_back(i);
    }
    return changed;
}

TreeItemId CaptionLayout::ItemOf(size_t index) const
{
    return index < segments_.size() ? segments_[index].item : kNoItem;
}

} // namespace kvx
