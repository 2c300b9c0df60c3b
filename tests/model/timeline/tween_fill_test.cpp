/*
 * Checks how a tween span fills its frames from its own key and the key of the span after it, and
 * how guides bend that motion. TweenFixture builds the two adjoining spans; a test adjusts the
 * tween settings or adds a guide, calls ApplyTween and reads single frames with At. Settings and
 * guides have to be in place before ApplyTween, which works from them. The last tests leave the
 * fixture aside and check guide matching and path resampling on their own.
 */
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/timeline/guide_path.h"
#include "model/timeline/movie_clip.h"
#include "model/timeline/tween_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kvx {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// A rotation without scaling: skew0 is the sine and skew1 its negative, so that GetAngleX gives
// the angle back in radians. 90 degrees yields scales of 0, skew0 of 1 and skew1 of -1.
zelMatrix Turned(double degrees, int32_t x = 0, int32_t y = 0)
{
    const float c = float(std::cos(degrees * kDegree)), s = float(std::sin(degrees * kDegree));
    return zelMatrix(c, c, s, -s, x, y);
}

// A layer with a tween span of `length` frames from `from` to `to` (the
// next span's key), both placing the shape; returns the tween span.
struct TweenFixture {
    // Declared first, so it is constructed before the shape and the layer and destroyed after
    // them.
    ModelRun run;
    zelShape shape;
    zelLayer layer{"L"};
    // Both pointers are borrowed: the layer takes ownership of the clips, and the key comes from
    // the clip.
    zelFrameClip* tween = nullptr;
    zelCharacterKey* key = nullptr;

    TweenFixture(uint16_t length, const zelMatrix& from, const zelMatrix& to, const zelCxform& fromColor = {},
                 const zelCxform& toColor = {})
    {
        tween = layer.SplitFrameClip(std::make_unique<zelFrameClip>(0, length), 0, false);
        // The next span starts exactly where the tween ends. Its key is the tween's target and is
        // not among the tween's own frames.
        zelFrameClip* next = layer.SplitFrameClip(std::make_unique<zelFrameClip>(length, 1), length, false);
        key = tween->AddCharacterKey(&shape, from, fromColor, 0, nullptr);
        next->AddCharacterKey(&shape, to, toColor, 0, nullptr);
    }

    // Meant for use once the tween is filled and the key has an entry for each frame.
    const zelMatrix& At(size_t frame) const { return key->GetCharacter(frame)->matrix; }
};

TEST(TweenFill, PositionsEaseTowardsTheNextKeyFrame)
{
    TweenFixture fixture(4, zelMatrix(1, 1, 0, 0, 0, 0), zelMatrix(1, 1, 0, 0, 400, -100));
    fixture.tween->tween.positionEase = 100;
    fixture.tween->ApplyTween();
    EXPECT_TRUE(fixture.tween->IsMotionTween());
    EXPECT_TRUE(fixture.key->IsPerFrame());
    // Ease 100 puts the four frames at 0, 0.4375, 0.75 and 0.9375 of the way. Fractions are cut
    // towards zero, so -43.75 becomes -43 and -93.75 becomes -93.
    const int32_t xs[] = {0, 175, 300, 375}, ys[] = {0, -43, -75, -93};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fixture.At(i).translateX, xs[i]) << i;
        EXPECT_EQ(fixture.At(i).translateY, ys[i]) << i;
    }
}

TEST(TweenFill, SmallMovesAndSwitchedOffPositionsStayPut)
{
    for (const bool tweenPosition : {true, false}) {
        // The first pass leaves tweening on but moves by just 20 units on each axis; the second
        // moves 500 units with position tweening off. Both must hold the first key's x.
        TweenFixture fixture(3, zelMatrix(), zelMatrix(1, 1, 0, 0, tweenPosition ? 20 : 500, -20));
        fixture.tween->tween.tweenPosition = tweenPosition;
        fixture.tween->ApplyTween();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(fixture.At(i).translateX, 0);
    }
}

TEST(TweenFill, RotationsTakeTheWayTheirModeAsks)
{
    struct Case {
        uint8_t mode;
        int32_t turns;
        double from, to;
        double middle;  // the angle of frame 2 of 4
    };
    const Case cases[] = {
        {1, 0, 170, -170, 180},      // the short way: 20 degrees
        {1, 0, 10, 60, 35},
        {0, 0, 10, 60, 10},          // no rotation
        {2, 1, 0, 90, 225},          // positive, one extra turn: 450 degrees
        {3, 0, 0, 90, -135},         // negative: 270 degrees the other way
    };
    for (const Case& c : cases) {
        TweenFixture fixture(4, Turned(c.from), Turned(c.to));
        fixture.tween->tween.rotationMode = c.mode;
        fixture.tween->tween.extraTurns = c.turns;
        fixture.tween->ApplyTween();
        // Without easing, frame 2 of 4 is exactly halfway.
        const double angle = fixture.At(2).GetAngleX() / kDegree;
        // The remainder folds whole turns away, so an angle of -180 counts as equal to the
        // expected 180.
        EXPECT_NEAR(std::remainder(angle - c.middle, 360.0), 0, 0.01) << "mode " << int(c.mode) << " " << c.from;
        // Angle and scale have to be interpolated separately. Blending the matrix terms directly
        // would shrink the shape, halfway between 0 and 90 degrees to about 0.71.
        EXPECT_NEAR(fixture.At(2).GetHorizontalScale(), 1, 1e-5);
    }
}

TEST(TweenFill, ScalesAndColoursEase)
{
    zelCxform from, to;
    to.alphaMul = 0;
    from.redAdd = -10;
    to.redAdd = 7;
    TweenFixture fixture(4, zelMatrix(1, 2, 0, 0, 0, 0), zelMatrix(3, 2, 0, 0, 0, 0), from, to);
    fixture.tween->ApplyTween();
    EXPECT_FLOAT_EQ(fixture.At(2).scaleX, 2);
    EXPECT_FLOAT_EQ(fixture.At(2).scaleY, 2);
    const zelCxform& middle = fixture.key->GetCharacter(2)->cxform;
    EXPECT_FLOAT_EQ(middle.alphaMul, 0.5f);
    // -10 + 17 / 2 = -1.5, and trunc(-1.5 + 0.5) = -1.
    EXPECT_EQ(middle.redAdd, -1);
    EXPECT_EQ(fixture.key->GetCharacter(1)->cxform.redAdd, -5);  // trunc(-5.75 + 0.5)

    // With scale and colour switched off, even the last frame still has the first key's values.
    TweenFixture steady(4, zelMatrix(), zelMatrix(3, 3, 0, 0, 0, 0), from, to);
    steady.tween->tween.tweenScale = false;
    steady.tween->tween.tweenColor = false;
    steady.tween->ApplyTween();
    EXPECT_FLOAT_EQ(steady.At(3).scaleX, 1);
    EXPECT_EQ(steady.key->GetCharacter(3)->cxform.redAdd, -10);
}

TEST(TweenFill, ANextSpanOfOtherCharactersEndsTheTween)
{
    TweenFixture fixture(3, zelMatrix(), zelMatrix(1, 1, 0, 0, 300, 0));
    zelShape other;
    // The next span now places another shape, so the two keys no longer pair up.
    fixture.layer.FindFrameClip(3)->Keys().front()->SetCharacter(&other);
    fixture.tween->ApplyTween();
    // The span stays marked as a motion tween, but without a matching next key nothing is filled
    // in and the key keeps its shared entry.
    EXPECT_TRUE(fixture.tween->IsMotionTween());
    EXPECT_FALSE(fixture.tween->flags & FrameClipNextMatches);
    EXPECT_FALSE(fixture.key->IsPerFrame());
}

TEST(TweenFill, NewLengthsRefillTweens)
{
    TweenFixture fixture(2, zelMatrix(), zelMatrix(1, 1, 0, 0, 300, 0));
    fixture.tween->MakeMotionTween();
    // Lengthening pushes the next span to frame 3 and fills the tween again: 300 units over 3
    // frames make 100 a frame, where 2 frames made 150.
    fixture.tween->SetLength(3);
    EXPECT_EQ(fixture.layer.FindFrameClip(3)->start, 3);
    EXPECT_EQ(fixture.At(1).translateX, 100);
    EXPECT_EQ(fixture.At(2).translateX, 200);
}

// A guide from (0, 0) through a quarter circle to (1000, 1000).
std::unique_ptr<CEdgeList> QuarterGuide()
{
    // Anchor, control and anchor form one quadratic curve. Its middle is (750, 250), far from the
    // straight line's (500, 500), which lets a test tell guided motion from straight motion.
    auto guide = std::make_unique<CEdgeList>();
    guide->Append(0, 0, EdgeNodeAnchor);
    guide->Append(1000, 0, EdgeNodeControl);
    guide->Append(1000, 1000, EdgeNodeAnchor);
    return guide;
}

TEST(TweenFill, MotionFollowsAGuideBetweenItsEnds)
{
    struct Case {
        const char* name;
        IntPoint from, to;
        bool alongGuide;
    };
    // (437, 62) is the curve's point at a quarter of its parameter, (437.5, 62.5), with the
    // fractions cut. (0, 30) lies too far from the curve to count as on it, so that motion stays
    // straight.
    const Case cases[] = {
        {"forwards", {0, 0}, {1000, 1000}, true},
        {"backwards", {1000, 1000}, {0, 0}, true},
        {"from inside a segment", {437, 62}, {1000, 1000}, true},
        {"ends off the guide", {0, 30}, {1000, 1000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenFixture fixture(5, zelMatrix(1, 1, 0, 0, c.from.x, c.from.y), zelMatrix(1, 1, 0, 0, c.to.x, c.to.y));
        fixture.layer.AddGuide(QuarterGuide());
        fixture.tween->ApplyTween();
        const zelMatrix& middle = fixture.At(2);
        CEdgeList::Node segment;
        IntPoint nearest;
        const double off = fixture.layer.Guides().front()->FindNearestPoint({middle.translateX, middle.translateY},
                                                                             segment, nearest);
        if (c.alongGuide) {
            EXPECT_LE(off, 2) << middle.translateX << ", " << middle.translateY;
        } else {
            EXPECT_GT(off, 100);
        }
        EXPECT_EQ(fixture.layer.Guides().front()->Count(), 3) << "the layer's guide is left as it was";
    }
}

TEST(TweenFill, OrientedMotionTurnsWithThePath)
{
    // Both keys have an angle of 0, so any turning between them comes from the path.
    TweenFixture fixture(5, zelMatrix(1, 1, 0, 0, 0, 0), zelMatrix(1, 1, 0, 0, 1000, 1000));
    fixture.layer.AddGuide(QuarterGuide());
    fixture.tween->tween.orientToPath = true;
    fixture.tween->ApplyTween();
    // The path turns a quarter clockwise (y grows downwards) over the tween.
    double last = 0;
    for (size_t i = 1; i < 4; ++i) {
        const double angle = fixture.At(i).GetAngleX();
        EXPECT_LT(angle, last) << i;
        last = angle;
    }
    EXPECT_GT(last, -std::numbers::pi / 2 - 0.01);
    EXPECT_NEAR(fixture.At(4).GetAngleX(), 0, 1e-6) << "the last frame takes the next key frame's angle";
}

// The tweens of a long motion are checked against its guide by a walk
// along it; the answer is the one the nearest guides of their ends give,
// for ends on the path in its order or not, close together or off it, on
// a layer of one guide or of two.
TEST(GuidePath, FollowOneGuideAnswersAsTheEndsNearestGuides)
{
    std::vector<IntPoint> motion;
    for (int i = 0; i < 400; ++i) motion.push_back({700 * i % 11000, 300 * i % 8000});
    auto fitted = std::make_unique<CEdgeList>();
    CEdgeList::FitPoints(motion, *fitted, 6400);
    std::vector<IntPoint> points;
    // Each motion point is replaced by its nearest point on the fitted path, so these ends really
    // lie on it.
    for (const CEdgeList::Nearest& n : fitted->FindNearestPoints(motion)) points.push_back(n.point);
    // Ends off the path, and ends on it close together.
    points.push_back({points[7].x + 15, points[7].y + 15});
    points.push_back({points[9].x + 40, points[9].y});
    points.push_back(points[11]);
    points.push_back(points[11]);
    std::vector<std::pair<size_t, size_t>> tweens;
    for (size_t i = 0; i + 1 < motion.size(); ++i) tweens.emplace_back(i, i + 1);
    const size_t n = motion.size();
    // Indices from n on are the four extra points. They are paired with points 0, 50, 100 and 150,
    // then the two identical ones with each other, and last comes a pair that runs against the
    // path's order.
    for (size_t i = 0; i < 4; ++i) tweens.emplace_back(n + i, i * 50);
    tweens.emplace_back(n + 2, n + 3);
    tweens.emplace_back(300, 20);
    ModelRun run;
    for (const bool twoGuides : {false, true}) {
        SCOPED_TRACE(twoGuides);
        zelLayer layer("L");
        // The layer takes ownership of its guide, so each pass hands over a fresh copy of the
        // fitted one.
        auto copy = std::make_unique<CEdgeList>();
        CEdgeList::Copy(*copy, *fitted);
        layer.AddGuide(std::move(copy));
        if (twoGuides) layer.AddGuide(QuarterGuide());
        // The reference answer: match each point on its own, then compare the matches of a tween's
        // two ends.
        const std::vector<zelGuideMatch> matches = FindNearestGuides(layer, points);
        const std::vector<bool> follows = FollowOneGuide(layer, points, tweens);
        ASSERT_EQ(follows.size(), tweens.size());
        size_t count = 0;
        for (size_t t = 0; t < tweens.size(); ++t) {
            EXPECT_EQ(follows[t], FollowsOneGuide(matches[tweens[t].first], matches[tweens[t].second])) << t;
            count += follows[t];
        }
        // Guards against an empty success: two functions that always answered false would agree as
        // well.
        EXPECT_GT(count, motion.size() / 2);
    }
}

TEST(GuidePath, ResamplingHoldsAtTheStartOfAPathWithoutLength)
{
    // All three nodes coincide, so there is no distance to spread the samples over. The three
    // samples asked for must still come out, each at (5, 6).
    CEdgeList guide;
    guide.Append(5, 6, EdgeNodeAnchor);
    guide.Append(5, 6, EdgeNodeControl);
    guide.Append(5, 6, EdgeNodeAnchor);
    std::vector<float> xs, ys;
    ResampleAlongPath(guide, guide.begin(), std::prev(guide.end()), 0, 3, false, xs, ys);
    EXPECT_EQ(xs, (std::vector<float>{5, 5, 5}));
    EXPECT_EQ(ys, (std::vector<float>{6, 6, 6}));
}

} // namespace

} // namespace kvx
