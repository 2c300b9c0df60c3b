#include "model/render/fill_contours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace kvx {

namespace {

using Point = FillContours::Point;
using Gap = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;

// `count` outlines of fill 1 (squares, or squares missing their last side)
// and, reversed, of fill 2, their edges added in a shuffled order; the gaps
// sorted.
std::vector<Gap> GapsOfSquares(int count, bool open, bool shuffled)
{
    struct Edge {
        int32_t fill;
        Point from, to;
    };
    std::vector<Edge> edges;
    for (int i = 0; i < count; ++i) {
        const int32_t x = i * 100, y = (i % 7) * 100;
        const Point corners[] = {{x, y}, {x + 50, y}, {x + 50, y + 50}, {x, y + 50}};
        for (int side = 0; side < (open ? 3 : 4); ++side) {
            edges.push_back({1, corners[side], corners[(side + 1) % 4]});
            edges.push_back({2, corners[(side + 1) % 4], corners[side]});
        }
    }
    if (shuffled) std::shuffle(edges.begin(), edges.end(), std::mt19937(7));
    FillContours contours;
    for (const Edge& e : edges) contours.Add(e.fill, e.from, e.to);
    std::vector<Gap> gaps;
    contours.ForEachGap([&](int32_t fill, Point from, Point to) { gaps.emplace_back(fill, from.x, from.y, to.x, to.y); });
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

// Few outlines open at once are joined edge by edge; many (shuffled) are
// counted at the end first: either way each open outline gets the one
// edge back to its start, and closed ones none.
TEST(FillContours, EachOutlineLeftOpenGetsOneEdgeBackToItsStart)
{
    for (const int count : {3, 600}) {
        for (const bool shuffled : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << (shuffled ? " shuffled" : " in order"));
            EXPECT_TRUE(GapsOfSquares(count, false, shuffled).empty());
            const std::vector<Gap> gaps = GapsOfSquares(count, true, shuffled);
            ASSERT_EQ(gaps.size(), size_t(2 * count));
            for (int i = 0; i < count; ++i) {
                const int32_t x = i * 100, y = (i % 7) * 100;
                EXPECT_TRUE(std::binary_search(gaps.begin(), gaps.end(), Gap{1, x, y + 50, x, y}));
                EXPECT_TRUE(std::binary_search(gaps.begin(), gaps.end(), Gap{2, x, y, x, y + 50}));
            }
        }
    }
}

} // namespace

} // namespace kvx
