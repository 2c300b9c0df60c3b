// The outlines of a shape's fill styles as chains of edges, each fill's
// edges taken the way round that keeps the fill on one side (fill style 1
// as drawn, fill style 0 backwards). A fill region is closed: where a
// chain ends away from its start, players draw the edge back to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace kvx {

class FillChains;

class FillContours {
public:
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };

    // An edge of fill `fill` (1-based) from `from` to `to`, in twips.
    void Add(int32_t fill, Point from, Point to);
    // Each edge that closes a chain left open: from its end to its start.
    void ForEachGap(const std::function<void(int32_t fill, Point from, Point to)>& gap);
    void Clear();

private:
    struct Piece {
        int32_t fill = 0;
        Point from;
        Point to;
    };

    // Whether every point of every fill is left by as many edges as reach
    // it, counting the open chains and the kept edges. Then no chain stays
    // open: chains are joined as they meet, so none starts where another
    // ends.
    bool Balanced() const;

    // The chains, joined edge by edge while few are open at once; past
    // that the edges are only kept, and joined at the end when the count
    // of their ends finds the outlines open.
    std::unique_ptr<FillChains> chains_ = std::make_unique<FillChains>();
    bool chaining_ = true;
    std::vector<Piece> pieces_;
};

// The chains of fill outlines, joined edge by edge.
class FillChains {
public:
    void Add(int32_t fill, FillContours::Point from, FillContours::Point to);
    void ForEachGap(const std::function<void(int32_t fill, FillContours::Point from, FillContours::Point to)>& gap) const;
    size_t OpenCount() const { return starts_.size(); }

private:
    using Point = FillContours::Point;
    struct Chain {
        int32_t fill = 0;
        Point start;
        Point end;
    };
    // Fill, x, y, chain: the chains that start (or end) at a point.
    using Entry = std::tuple<int32_t, int32_t, int32_t, size_t>;
    using Ends = std::set<Entry>;

    static Entry At(int32_t fill, Point p, size_t chain) { return {fill, p.x, p.y, chain}; }
    // A chain of `ends` at the point other than `other`, or SIZE_MAX.
    static size_t Find(const Ends& ends, int32_t fill, Point p, size_t other = SIZE_MAX);
    // Joins to chain `c` every chain that starts where it ends; a chain
    // that comes back to its start is done and leaves the open ones.
    void JoinAtEnd(size_t c);
    void CloseIfDone(size_t c);

    std::vector<Chain> chains_;
    Ends starts_;
    Ends ends_;
};

} // namespace kvx
