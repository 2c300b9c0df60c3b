/*
 * Checks how per-frame keys become motion tweens, along with the arithmetic and filter comparison
 * used for tweening. KeyAlong and Steps build a key from a run of x positions, and the low-level
 * tests ask FindMotionBreaks or IsKeyStatic about such a key directly. The timeline tests put keys
 * in a layer's first clip, call AnalyseFrameClips on the whole timeline, then read the result back
 * through TweenSpans and the layer's guides. Analysis settings sit in the shared zelDataKeeper
 * instance, so a test changes them after the calls that need the earlier values.
 */
#include "model/support/moving_layers.h"

#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/timeline/filter_comparison.h"
#include "model/timeline/tween_analysis.h"
#include "model/timeline/tween_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvx {

namespace {

using test::Motion;
using TweenSpanList = std::vector<std::tuple<int, int, bool>>;  // start, length, motion tween

// Flattens the clips into tuples that compare in one EXPECT_EQ. It also expects each clip to carry
// exactly one of the static and motion tween flags, so a clip with both or neither fails even if
// its span is right.
TweenSpanList TweenSpans(const zelLayer& layer)
{
    TweenSpanList spans;
    for (const auto& clip : layer.FrameClips()) {
        EXPECT_NE(bool(clip->flags & FrameClipStatic), bool(clip->flags & FrameClipMotionTween));
        spans.emplace_back(clip->start, clip->length, clip->IsMotionTween());
    }
    return spans;
}

// A key of the clip whose entries sit at the x positions.
zelCharacterKey* KeyAlong(zelFrameClip& clip, zelObj* object, const std::vector<int32_t>& xs)
{
    // The key starts with one shared placement and then gets an entry per frame, which the loop
    // moves. Surplus positions are ignored; surplus entries keep what MakeEntriesPerFrame gave
    // them.
    zelCharacterKey* key = clip.AddCharacterKey(object, zelMatrix(), zelCxform(), 0, nullptr);
    key->MakeEntriesPerFrame();
    for (size_t i = 0; i < xs.size() && i < key->GetCount(); ++i) key->GetCharacter(i)->matrix.translateX = xs[i];
    return key;
}

// Turns runs of (count, step) into positions. The starting 0 is an entry of its own, so there is
// one more position than steps: {{4, 30}, {5, 100}} gives 0, 30, 60, 90, 120, 220 and on to 620,
// ten positions.
std::vector<int32_t> Steps(std::initializer_list<std::pair<int, int32_t>> runs)
{
    std::vector<int32_t> xs = {0};
    for (const auto& [count, step] : runs)
        for (int i = 0; i < count; ++i) xs.push_back(xs.back() + step);
    return xs;
}

TEST(TweenMath, EasedValues)
{
    struct Case {
        int32_t ease;
        size_t count;
        std::vector<float> values;
    };
    // The value at index i uses t = i / count, so the end value 100 is not part of the output.
    // Ease 100 follows 2t - t * t and ease -100 follows t * t: at t = 0.25 they give 0.4375 and
    // 0.0625 of the way.
    const Case cases[] = {
        {0, 4, {0, 25, 50, 75}},
        {100, 4, {0, 43.75f, 75, 93.75f}},
        {-100, 4, {0, 6.25f, 25, 56.25f}},
        {0, 0, {}},
        // Eases beyond the bounds are taken as the bounds.
        {300, 4, {0, 43.75f, 75, 93.75f}},
        {-1000, 4, {0, 6.25f, 25, 56.25f}},
    };
    for (const Case& c : cases) {
        // The 7 must be gone afterwards: results replace the old contents, even for a count of 0.
        std::vector<float> out = {7};
        EXPECT_EQ(MakeEasedValues(0, 100, c.count, c.ease, out), c.count);
        EXPECT_EQ(out, c.values) << "ease " << c.ease;
    }
}

TEST(TweenMath, MatrixScalesAndAngles)
{
    const float pi = 3.1415927f;
    struct Case {
        zelMatrix matrix;
        float sx, sy, ax, ay;
    };
    // The constructor takes scaleX, scaleY, skew0, skew1, then the translation. Expected scales
    // are axis lengths, such as the root of scaleX squared plus skew0 squared. A half turn gives
    // pi, while a slightly negative skew0 beside a scaleX of -1 lands just above -pi.
    const Case cases[] = {
        {zelMatrix(), 1, 1, 0, 0},
        {zelMatrix(2, 3, 0, 0, 0, 0), 2, 3, 0, 0},
        // A quarter turn: the x axis points down, the y axis left.
        {zelMatrix(0, 0, 1, -1, 0, 0), 1, 1, pi / 2, pi / 2},
        {zelMatrix(-1, -1, 0, 0, 0, 0), 1, 1, pi, pi},
        {zelMatrix(-1, -1, -1e-3f, 1e-3f, 0, 0), 1.0000005f, 1.0000005f, -pi + 1e-3f, -pi + 1e-3f},
        // Terms under 1e-6 count as 0.
        {zelMatrix(1e-7f, 1e-7f, -2, 3, 0, 0), 2, 3, -pi / 2, -pi / 2},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.matrix.GetHorizontalScale(), c.sx);
        EXPECT_FLOAT_EQ(c.matrix.GetVerticalScale(), c.sy);
        EXPECT_NEAR(c.matrix.GetAngleX(), c.ax, 1e-6);
        EXPECT_NEAR(c.matrix.GetAngleY(), c.ay, 1e-6);
    }
}

TEST(TweenAnalysis, MotionBreaksWhereTheSpeedOrDirectionChanges)
{
    ModelRun run;
    zelShape shape;
    struct Case {
        const char* name;
        std::vector<int32_t> xs;
        std::vector<int32_t> breaks;
    };
    std::vector<int32_t> turning = Steps({{5, 30}});
    // A non-empty list ends with the index of the last entry; earlier values are entries where the
    // motion changes. A step going from 30 to 100 splits at entry 4 and one going to 80 does not,
    // yet leaving rest splits even for a step of 10.
    const Case cases[] = {
        {"uniform", Steps({{9, 10}}), {9}},
        {"30 then 100", Steps({{4, 30}, {4, 100}}), {4, 8}},
        {"30 then 80", Steps({{4, 30}, {4, 80}}), {8}},
        {"from rest", Steps({{3, 0}, {3, 10}}), {3, 6}},
        {"no entries", {}, {}},
    };
    for (const Case& c : cases) {
        zelFrameClip clip(0, uint16_t(c.xs.size()));
        const zelCharacterKey& key = *KeyAlong(clip, &shape, c.xs);
        CEdgeList guide;
        EXPECT_EQ(FindMotionBreaks(key, &guide), c.breaks) << c.name;
    }
    // A turn of more than 10 degrees.
    zelFrameClip clip(0, 4);
    zelCharacterKey& key = *KeyAlong(clip, &shape, {0, 100, 200, 300});
    // The last step becomes (100, 30), a turn of about 16.7 degrees. Its length of about 104 stays
    // close to the earlier 100, so the direction causes the break, not the speed.
    key.GetCharacter(3)->matrix.translateY = 30;
    EXPECT_EQ(FindMotionBreaks(key, nullptr), (std::vector<int32_t>{2, 3}));
    // The setting is shared, so it changes after the check that relies on the 10 degree limit. The
    // same 16.7 degree turn now fits the wider limit.
    zelDataKeeper::Instance().analysis.MotionAnalysePrecision = 4;
    EXPECT_EQ(FindMotionBreaks(key, nullptr), (std::vector<int32_t>{3})) << "20 degrees allowed";
}

TEST(TweenAnalysis, SpansBecomeTweensUpToTheirLastFrame)
{
    ModelRun run;
    zelShape shape;
    zelMorphShape morph;
    struct Case {
        const char* name;
        std::function<void(zelFrameClip&)> fill;
        TweenSpanList spans;
    };
    // The clips are ten frames long. A break ends one tween and starts the next on the same frame,
    // and the last frame becomes a static clip: breaks at 4 and 9 give (0, 4), (4, 5) and (9, 1).
    // A clip that cannot be tweened stays whole as (0, 10).
    const Case cases[] = {
        {"moving 10 twips a frame", [&](zelFrameClip& c) { KeyAlong(c, &shape, Steps({{9, 10}})); },
         {{0, 9, true}, {9, 1, false}}},
        {"speeding up", [&](zelFrameClip& c) { KeyAlong(c, &shape, Steps({{4, 30}, {5, 100}})); },
         {{0, 4, true}, {4, 5, true}, {9, 1, false}}},
        {"a shared key", [&](zelFrameClip& c) { c.AddCharacterKey(&shape, zelMatrix(), zelCxform(), 0, nullptr); },
         {{0, 10, false}}},
        {"no keys", [](zelFrameClip&) {}, {{0, 10, false}}},
        {"keys breaking at other frames",
         [&](zelFrameClip& c) {
             // This key breaks at 4 and 9, the next one at 9 alone. The keys of a clip share its
             // spans, so differing breaks leave the clip static.
             KeyAlong(c, &shape, Steps({{4, 30}, {5, 100}}));
             KeyAlong(c, &shape, Steps({{9, 10}}));
         },
         {{0, 10, false}}},
        {"a first key without breaks before its last frame",
         [&](zelFrameClip& c) {
             // The same keys in the other order: the result must not depend on which one comes
             // first.
             KeyAlong(c, &shape, Steps({{9, 10}}));
             KeyAlong(c, &shape, Steps({{4, 30}, {5, 100}}));
         },
         {{0, 10, false}}},
        {"keys breaking together",
         [&](zelFrameClip& c) {
             // Step sizes and directions differ, but both keys change speed at frame 4, which is
             // enough for a common split.
             KeyAlong(c, &shape, Steps({{4, 30}, {5, 100}}));
             KeyAlong(c, &shape, Steps({{4, -10}, {5, 200}}));
         },
         {{0, 4, true}, {4, 5, true}, {9, 1, false}}},
        {"a still morph shape", [&](zelFrameClip& c) { KeyAlong(c, &morph, std::vector<int32_t>(10, 5)); },
         {{0, 10, false}}},
        {"a still shape", [&](zelFrameClip& c) { KeyAlong(c, &shape, std::vector<int32_t>(10, 5)); },
         {{0, 9, true}, {9, 1, false}}},
        {"fading out, then holding",
         [&](zelFrameClip& c) {
             zelCharacterKey* key = KeyAlong(c, &shape, Steps({{9, 10}}));
             // Alpha runs 1.0, 0.9, 0.8, 0.7 and then holds. The position moves evenly, so the
             // break at frame 3 comes from the colour transform.
             for (size_t i = 0; i < 10; ++i) key->GetCharacter(i)->cxform.alphaMul = 1.0f - 0.1f * float(std::min<size_t>(i, 3));
         },
         {{0, 3, true}, {3, 6, true}, {9, 1, false}}},
        // A blur growing by a pixel a frame, then by four, then gone.
        {"blurring",
         [&](zelFrameClip& c) {
             zelCharacterKey* key = KeyAlong(c, &shape, Steps({{9, 10}}));
             // Growth is 1 up to entry 3 and 4 from there to entry 8. Entry 9 gets no filter, so
             // its list differs in length from entry 8's; that forces a break at 8 and a tween of
             // one frame.
             const int32_t blurs[] = {1, 2, 3, 4, 8, 12, 16, 20, 24};
             for (size_t i = 0; i < 9; ++i) {
                 auto blur = std::make_unique<CSWFFilterBlur>();
                 // Blur sizes are 16.16 fixed point, hence the shift from whole pixels.
                 blur->blurX = blur->blurY = blurs[i] << 16;
                 key->GetCharacter(i)->filters.push_back(std::move(blur));
             }
         },
         {{0, 3, true}, {3, 5, true}, {8, 1, true}, {9, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelMovieClip timeline;
        zelLayer& layer = *timeline.AddLayer(std::make_unique<zelLayer>("L", 10));
        c.fill(*layer.FrameClips().front());
        timeline.AnalyseFrameClips();
        EXPECT_EQ(TweenSpans(layer), c.spans);
        // None of these motions leaves a straight line, so no guide is wanted.
        EXPECT_TRUE(layer.Guides().empty());
    }
}

TEST(TweenAnalysis, CurvedMotionGetsAGuideWhenItsSpansAreLongEnough)
{
    ModelRun run;
    zelShape shape;
    zelMovieClip timeline;
    zelLayer& circle = test::AddMovingLayer(timeline, &shape, Motion::Circular, 100);
    // Three frames that turn twice: each span is one frame long.
    zelLayer& corner = *timeline.AddLayer(std::make_unique<zelLayer>("corner", 3));
    // The path (0, 0), (400, 0), (400, 400) has a right angle at frame 1, so each tween covers a
    // single step and is too short for a guide.
    zelCharacterKey& key = *KeyAlong(*corner.FrameClips().front(), &shape, {0, 400, 400});
    key.GetCharacter(2)->matrix.translateY = 400;
    timeline.AnalyseFrameClips();

    // Steady turning does not break the motion: 99 frames form one tween.
    EXPECT_EQ(TweenSpans(circle), (TweenSpanList{{0, 99, true}, {99, 1, false}}));
    ASSERT_EQ(circle.Guides().size(), 1u);
    EXPECT_FALSE(circle.Guides().front()->IsSmooth());
    // The key frames lie on the guide.
    for (const auto& clip : circle.FrameClips()) {
        const zelCharacterKey& placed = *clip->Keys().front();
        const IntPoint at = KeyPosition(placed, placed.GetCharacter(0)->matrix);
        CEdgeList::Node segment;
        IntPoint nearest;
        EXPECT_LE(circle.Guides().front()->FindNearestPoint(at, segment, nearest), 1.5);
    }
    EXPECT_EQ(TweenSpans(corner), (TweenSpanList{{0, 1, true}, {1, 1, true}, {2, 1, false}}));
    EXPECT_TRUE(corner.Guides().empty());

    zelMovieClip without;
    // Switched off after the first analysis, because the circle above needs its guide.
    zelDataKeeper::Instance().analysis.GenerateGuideLine = false;
    zelLayer& unguided = test::AddMovingLayer(without, &shape, Motion::Circular, 100);
    without.AnalyseFrameClips();
    EXPECT_TRUE(unguided.Guides().empty());
    // Without a guide to follow, key frames keep their places.
    const zelMatrix& last = unguided.FindFrameClip(99)->Keys().front()->GetCharacter(0)->matrix;
    const IntPoint placed = test::MotionPosition(Motion::Circular, 99, 100);
    EXPECT_EQ(last.translateX, placed.x);
    EXPECT_EQ(last.translateY, placed.y);
}

// 10 layers of 500 frames: each motion is one tween, split where its speed
// jumps, and only the circle gets a guide. Its speed is a benchmark's
// (bench_timeline), not this test's.
TEST(TweenAnalysis, ATimelineOfManyMotionsIsClassifiedByKind)
{
    ModelRun run;
    zelShape shape;
    zelMovieClip timeline;
    const Motion kinds[] = {Motion::Linear, Motion::Circular, Motion::Eased, Motion::SpeedChange};
    for (int i = 0; i < 10; ++i) test::AddMovingLayer(timeline, &shape, kinds[i % 4], 500);
    timeline.AnalyseFrameClips();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("layer " + std::to_string(i));
        const zelLayer& layer = *timeline.GetLayer(size_t(i));
        const Motion kind = kinds[i % 4];
        // The speed jumps at frame 250, leaving 249 frames for the second tween before the static
        // last frame. Eased motion changes speed gradually and must stay one tween.
        if (kind == Motion::SpeedChange)
            EXPECT_EQ(TweenSpans(layer), (TweenSpanList{{0, 250, true}, {250, 249, true}, {499, 1, false}}));
        else
            EXPECT_EQ(TweenSpans(layer), (TweenSpanList{{0, 499, true}, {499, 1, false}}));
        EXPECT_EQ(layer.Guides().size(), kind == Motion::Circular ? 1u : 0u);
    }
}

TEST(FilterComparison, DifferencesTooSmallToSee)
{
    // The fields hold differences between two filters, not settings. Unsigned fields express a
    // decrease by wrapping, so a strength of 0xFFFF means -1. Blur and angle are zeroed to let the
    // arguments alone decide the answer.
    const auto shadow = [](uint32_t color, int32_t distance, uint16_t strength) {
        auto filter = std::make_unique<CSWFFilterShadow>();
        filter->color = color;
        filter->blurX = filter->blurY = filter->angle = 0;
        filter->distance = distance;
        filter->strength = strength;
        return filter;
    };
    auto gradient = std::make_unique<CSWFFilterGradientBevel>();
    gradient->blurX = gradient->blurY = gradient->angle = gradient->distance = 0;
    gradient->strength = 0;
    gradient->colors = {0x00000001, 0};
    gradient->ratios = {10, uint8_t(-10)};
    auto adjust = std::make_unique<CSWFFilterAdjustColor>();
    adjust->matrix[4] = 100;  // a brightness of 100
    struct Case {
        const char* name;
        std::unique_ptr<CSWFFilter> difference;
        bool negligible;
    };
    // Distance is 16.16 fixed point, and 655 and 656 lie on either side of 0.01 pixel (655.36
    // units). For colours, a channel total of +2 or -2 passes and +3 does not.
    Case cases[] = {
        {"colour +1 on two channels", shadow(0x00000101, 0, 0), true},
        {"colour +1 on three channels", shadow(0x00010101, 0, 0), false},
        {"colour -1 on two channels", shadow(0x0000FFFF, 0, 0), true},
        {"distance of 655", shadow(0, 655, 0), true},
        {"distance of -656", shadow(0, -656, 0), false},
        {"strength down by one step", shadow(0, 0, 0xFFFF), true},
        {"gradient within its bounds", std::move(gradient), true},
        {"brightness", std::move(adjust), false},
        {"identity colour matrix", std::make_unique<CSWFFilterAdjustColor>(), true},
        {"convolution", std::make_unique<CSWFConvolutionFilter>(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsFilterNegligible(*c.difference), c.negligible) << c.name;
    // Bytes count as signed, giving -1; read as unsigned they would add up to 511.
    EXPECT_EQ(SumColorBytes(0x80FF7F01), -128 - 1 + 127 + 1);
}

TEST(FilterComparison, ListsOfOtherLengthsOrKindsDoNotCompare)
{
    FilterVector blur, glow, two, out;
    blur.push_back(std::make_unique<CSWFFilterBlur>());
    glow.push_back(std::make_unique<CSWFFilterGlow>());
    two.push_back(std::make_unique<CSWFFilterBlur>());
    two.push_back(std::make_unique<CSWFFilterBlur>());
    EXPECT_TRUE(DiffFilterLists({}, {}, out));
    EXPECT_TRUE(DiffFilterLists(blur, blur, out));
    EXPECT_EQ(out.size(), 1u);
    // The vector still holds an entry from the comparison before, so finding it empty shows that a
    // failed comparison clears it.
    EXPECT_FALSE(DiffFilterLists(blur, glow, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(DiffFilterLists(blur, two, out));
    EXPECT_TRUE(FiltersMatch(blur, blur));
    EXPECT_FALSE(FiltersMatch(blur, two));
}

TEST(TweenAnalysis, StaticKeys)
{
    ModelRun run;
    zelShape shape;
    zelMorphShape morph;
    zelFrameClip clip(0, 3);
    const zelCharacterKey& shared = *clip.AddCharacterKey(&shape, zelMatrix(), zelCxform(), 0, nullptr);
    EXPECT_TRUE(IsKeyStatic(shared));
    // A plain shape with per-frame entries is not static even when it stands still, whereas a
    // morph shape is while its entries are equal. The span cases for a still shape and a still
    // morph shape depend on this difference.
    EXPECT_FALSE(IsKeyStatic(*KeyAlong(clip, &shape, {0, 0, 0})));
    zelCharacterKey& still = *KeyAlong(clip, &morph, {0, 0, 0});
    EXPECT_TRUE(IsKeyStatic(still));
    still.GetCharacter(2)->cxform.redAdd = 1;
    EXPECT_FALSE(IsKeyStatic(still));
}

} // namespace

} // namespace kvx
