// A model shape in the movie's edge form (each edge with a fill on either
// side and a line) regrouped as one outline per fill style and one polyline
// per line style, each a list of joined contours, and the path data text of
// such a path. The HTML5 definitions, the morph frames and the SVG writer
// draw from these.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <unordered_map>
#include <vector>

namespace kvx {

class zelFillStyle;
class zelLineStyle;
class zelShape;

struct PathPoint {
    int32_t x = 0;  // twips, absolute
    int32_t y = 0;
    // The control point of the segment that ends here, when it is curved.
    int32_t cx = 0;
    int32_t cy = 0;
    bool curved = false;

    bool SameSpot(const PathPoint& other) const { return x == other.x && y == other.y; }
};

struct Contour {
    std::deque<PathPoint> points;
    bool closed = false;
    // Joined into another contour; written no more.
    bool merged = false;
};

// The edges of one fill style (lineIndex 0) or one line style (fillIndex 0).
class StylePath {
public:
    int fillIndex = 0;
    int lineIndex = 0;
    std::vector<Contour> contours;

    // Attaches the edge to the first open contour that ends at its start or
    // begins at its end, else starts a contour; then joins that contour with
    // any other open contour it now meets. Contours are found by their end
    // points, so a path of n edges costs about n log n however they come.
    void AddEdge(const PathPoint& start, const PathPoint& end);

private:
    static uint64_t Key(const PathPoint& p) { return uint64_t(uint32_t(p.x)) << 32 | uint32_t(p.y); }
    static size_t First(const std::unordered_map<uint64_t, std::set<size_t>>& index, const PathPoint& p);
    void Index(size_t c);
    void Unindex(size_t c);
    void Settle(size_t c);
    // Joins the open contours that meet contour c into the earlier of the two.
    void JoinFrom(size_t c);

    // Open contours by their first and by their last point.
    std::unordered_map<uint64_t, std::set<size_t>> byFirst_;
    std::unordered_map<uint64_t, std::set<size_t>> byLast_;
};

// The styles in force over a run of records and the paths drawn with them.
struct StyleGroup {
    const std::vector<std::unique_ptr<zelFillStyle>>* fillStyles = nullptr;
    const std::vector<std::unique_ptr<zelLineStyle>>* lineStyles = nullptr;
    // By 1-based style index, in ascending order.
    std::map<int, StylePath> fillPaths;
    std::map<int, StylePath> linePaths;

    // Null for an index beyond the group's lists.
    const zelFillStyle* FillStyle(int index) const;
    const zelLineStyle* LineStyle(int index) const;
};

// One group for the shape's own styles and one more for every style change
// that brings new styles. The groups point into the shape's style lists.
std::vector<StyleGroup> SplitShapeIntoPaths(const zelShape& shape);

// "M" x "," y, then "L" x " " y or "Q" cx " " cy " " x " " y per further
// point, in pixels with six significant digits; no close command.
void BuildSvgPathData(const StylePath& path, std::ostream& out);

} // namespace kvx
