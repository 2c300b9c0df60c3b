/*
 * Regroups a shape's edges by style and prints the result as SVG path data. SplitShapeIntoPaths
 * replays the records with a pen and the current style indices, and hands each edge to the
 * StylePath of every style it belongs to. StylePath grows contours edge by edge, finding them
 * through two maps from end point to contour position; a contour must leave the maps before its
 * ends change and return afterwards. BuildSvgPathData then prints the contours that were not
 * merged away.
 */
#include "web/html5/shape_paths.h"

#include "model/shape/shape.h"

namespace kvx {

// The sets are ordered, so this yields the earliest contour at that point, or SIZE_MAX for none.
// Unindex leaves empty sets behind, which count as none.
size_t StylePath::First(const std::unordered_map<uint64_t, std::set<size_t>>& index, const PathPoint& p)
{
    const auto found = index.find(Key(p));
    return found == index.end() || found->second.empty() ? SIZE_MAX : *found->second.begin();
}

// Closed and merged contours stay out of the maps, so no later edge can attach to them.
void StylePath::Index(size_t c)
{
    const Contour& contour = contours[c];
    if (contour.closed || contour.merged) return;
    byFirst_[Key(contour.points.front())].insert(c);
    byLast_[Key(contour.points.back())].insert(c);
}

// The keys come from the contour's present ends. Called after the ends have changed, it would look
// in the wrong place and leave stale entries.
void StylePath::Unindex(size_t c)
{
    const Contour& contour = contours[c];
    if (auto it = byFirst_.find(Key(contour.points.front())); it != byFirst_.end()) it->second.erase(c);
    if (auto it = byLast_.find(Key(contour.points.back())); it != byLast_.end()) it->second.erase(c);
}

void StylePath::Settle(size_t c)
{
    Contour& contour = contours[c];
    contour.closed = contour.points.front().SameSpot(contour.points.back());
}

void StylePath::AddEdge(const PathPoint& start, const PathPoint& end)
{
    const size_t appendTo = First(byLast_, start);
    const size_t prependTo = First(byFirst_, end);
    if (appendTo == SIZE_MAX && prependTo == SIZE_MAX) {
        Contour contour;
        // A point describes the segment that ends at it, so the first point carries no control
        // data. An edge that ends where it starts is closed at once and is not indexed.
        contour.points.push_back({start.x, start.y, 0, 0, false});
        contour.points.push_back(end);
        contours.push_back(std::move(contour));
        const size_t c = contours.size() - 1;
        Settle(c);
        Index(c);
        // There is nothing to join: the two lookups have just shown that no open contour meets
        // this edge.
        return;
    }
    // The earlier contour takes the edge; at one contour appending comes first.
    const size_t c = appendTo <= prependTo ? appendTo : prependTo;
    Unindex(c);
    Contour& contour = contours[c];
    // When one contour matches both ways, as A-B-C does for the edge C to A, appending closes it.
    if (c == appendTo) {
        contour.points.push_back(end);
    } else {
        // The old first point already lies at the edge's end. It now ends a segment, so it takes
        // over the edge's control data, and the edge's start becomes the new first point.
        PathPoint& first = contour.points.front();
        first.cx = end.cx;
        first.cy = end.cy;
        first.curved = end.curved;
        contour.points.push_front({start.x, start.y, 0, 0, false});
    }
    Settle(c);
    // A closed contour is finished and stays unindexed after the Unindex above.
    if (contour.closed) return;
    Index(c);
    JoinFrom(c);
}

void StylePath::JoinFrom(size_t c)
{
    // Each round merges two contours into one, so the loop ends when the contour closes or meets
    // no other. It goes on because the merged contour may have a new end that meets a third.
    for (;;) {
        Contour& a = contours[c];
        if (a.closed) return;
        // Another open contour that continues a, or that a continues.
        size_t next = SIZE_MAX;
        for (size_t candidate : byFirst_[Key(a.points.back())])
            if (candidate != c) {
                next = candidate;
                break;
            }
        size_t before = SIZE_MAX;
        if (next == SIZE_MAX)
            for (size_t candidate : byLast_[Key(a.points.front())])
                if (candidate != c) {
                    before = candidate;
                    break;
                }
        if (next == SIZE_MAX && before == SIZE_MAX) return;
        // head is drawn first, tail continues it from head's last point.
        const size_t head = next != SIZE_MAX ? c : before;
        const size_t tail = next != SIZE_MAX ? next : c;
        Unindex(head);
        Unindex(tail);
        const size_t keep = head < tail ? head : tail;
        const size_t drop = head < tail ? tail : head;
        Contour& h = contours[head];
        Contour& t = contours[tail];
        if (keep == head) {
            // The tail's first point is the head's last, so it is skipped: A-B and B-C become
            // A-B-C.
            h.points.insert(h.points.end(), t.points.begin() + 1, t.points.end());
        } else {
            // The joint keeps the segment data of head's last point.
            t.points.front() = h.points.back();
            // Here the tail is the earlier contour, so the head goes in front of it, without its
            // last point, which the joint already holds.
            t.points.insert(t.points.begin(), h.points.begin(), h.points.end() - 1);
        }
        // The dropped contour keeps its slot, because the maps refer to contours by position. A
        // single blank point stays in it so that front() and back() remain valid.
        contours[drop].merged = true;
        contours[drop].points.clear();
        contours[drop].points.push_back({});
        Settle(keep);
        Index(keep);
        c = keep;
    }
}

const zelFillStyle* StyleGroup::FillStyle(int index) const
{
    // The lower bound is tested before the cast, so a negative index cannot turn into a huge one.
    // A list of three accepts 1 to 3.
    if (!fillStyles || index < 1 || size_t(index) > fillStyles->size()) return nullptr;
    return (*fillStyles)[size_t(index) - 1].get();
}

const zelLineStyle* StyleGroup::LineStyle(int index) const
{
    if (!lineStyles || index < 1 || size_t(index) > lineStyles->size()) return nullptr;
    return (*lineStyles)[size_t(index) - 1].get();
}

namespace {

StylePath& PathOf(std::map<int, StylePath>& paths, int index, bool fill)
{
    // The map creates the path on first use. Just one of its two indices is set; the other stays
    // 0.
    StylePath& path = paths[index];
    (fill ? path.fillIndex : path.lineIndex) = index;
    return path;
}

} // namespace

std::vector<StyleGroup> SplitShapeIntoPaths(const zelShape& shape)
{
    std::vector<StyleGroup> groups(1);
    groups.back().fillStyles = &shape.fillStyles;
    groups.back().lineStyles = &shape.lineStyles;
    int32_t penX = 0, penY = 0;
    // The indices persist from record to record, also into a new group, until a change record sets
    // them; 0 means no style on that side.
    int fill0 = 0, fill1 = 0, line = 0;
    for (const auto& record : shape.records) {
        PathPoint start{penX, penY, 0, 0, false};
        PathPoint end;
        switch (record->Kind()) {
        case ShapeRecordStyleChange: {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            if (change.stateNewStyles) {
                groups.emplace_back();
                groups.back().fillStyles = &change.newFillStyles;
                groups.back().lineStyles = &change.newLineStyles;
            }
            if (change.stateFillStyle0) fill0 = change.fillStyle0;
            if (change.stateFillStyle1) fill1 = change.fillStyle1;
            if (change.stateLineStyle) line = change.lineStyle;
            if (change.stateMoveTo) {
                penX = change.moveX;
                penY = change.moveY;
            }
            // Leaves the switch and skips the drawing code below, as a change record has no edge.
            continue;
        }
        case ShapeRecordStraightEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeStraight&>(*record);
            end = {int32_t(penX + int64_t(edge.dx)), int32_t(penY + int64_t(edge.dy)), 0, 0, false};
            break;
        }
        case ShapeRecordCurvedEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeCurved&>(*record);
            // The control point is relative to the pen and the anchor to the control point. From
            // pen 0,0, a control of 10,0 and an anchor of 10,20 end at 20,20.
            const int32_t cx = int32_t(penX + int64_t(edge.controlDx));
            const int32_t cy = int32_t(penY + int64_t(edge.controlDy));
            end = {int32_t(cx + int64_t(edge.anchorDx)), int32_t(cy + int64_t(edge.anchorDy)), cx, cy, true};
            break;
        }
        default: continue;
        }
        StyleGroup& group = groups.back();
        // An edge with the same fill on both sides lies inside that fill and is no part of its
        // outline. Its line is still drawn below.
        if (fill0 != fill1) {
            if (fill0 != 0) {
                // The left fill walks the edge backwards; a curve keeps its control.
                PathPoint back = start;
                back.cx = end.cx;
                back.cy = end.cy;
                back.curved = end.curved;
                PathOf(group.fillPaths, fill0, true).AddEdge(end, back);
            }
            if (fill1 != 0) PathOf(group.fillPaths, fill1, true).AddEdge(start, end);
        }
        if (line != 0) PathOf(group.linePaths, line, false).AddEdge(start, end);
        penX = end.x;
        penY = end.y;
    }
    return groups;
}

void BuildSvgPathData(const StylePath& path, std::ostream& out)
{
    for (const Contour& contour : path.contours) {
        // A merged contour holds only its blank point, which would otherwise print as a stray move
        // to 0,0.
        if (contour.merged) continue;
        bool first = true;
        for (const PathPoint& p : contour.points) {
            // The first point only moves, and 20 twips make a pixel: 30,40 prints as M1.5,2. The
            // decimal mark follows the locale of the caller's stream.
            if (first)
                out << 'M' << p.x / 20.0 << ',' << p.y / 20.0;
            else if (p.curved)
                out << 'Q' << p.cx / 20.0 << ' ' << p.cy / 20.0 << ' ' << p.x / 20.0 << ' ' << p.y / 20.0;
            else
                out << 'L' << p.x / 20.0 << ' ' << p.y / 20.0;
            first = false;
        }
    }
}

} // namespace kvx
