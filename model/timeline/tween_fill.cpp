// The tween interpolation: a motion-tween span's frames filled from its key
// frame and the next span's, along a guide when one runs between them.
#include "model/timeline/frame_clip.h"

#include "model/timeline/guide_path.h"
#include "model/timeline/layer.h"
#include "model/timeline/tween_math.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// The turn constants as 32-bit floats, as the authoring tool keeps them.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Positions that differ by no more than this (twips) in both directions do not move.
constexpr int32_t kMostStill = 20;

std::vector<float> Constant(float value, size_t count)
{
    return std::vector<float>(count, value);
}

std::vector<float> Eased(float from, float to, size_t count, int32_t ease)
{
    std::vector<float> values;
    MakeEasedValues(from, to, count, ease, values);
    return values;
}

// The target angle of a rotation tween: the turn that its mode asks for.
float TurnTarget(float from, float to, uint8_t mode, int32_t extraTurns)
{
    const float difference = to - from;
    const double turns = extraTurns;
    switch (mode) {
    case 1:
        if (difference > kPi) return to - kTwoPi;
        if (difference < -kPi) return to + kTwoPi;
        return to;
    case 2: return float(to + (difference < 0 ? turns + 1 : turns) * kTwoPi);
    default: return float(to - (difference > 0 ? turns + 1 : turns) * kTwoPi);
    }
}

// The unit vector from a to b; none for a step of no length.
bool Direction(float ax, float ay, float bx, float by, double& ux, double& uy)
{
    const double dx = double(bx) - ax, dy = double(by) - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || !std::isfinite(length)) return false;
    ux = dx / length;
    uy = dy / length;
    return true;
}

} // namespace

void zelFrameClip::ApplyTween()
{
    MakeMotionTween();
    if (!NextClipMatches()) {
        flags &= ~FrameClipNextMatches;
        return;
    }
    const int end = int(start) + int(length);
    for (const auto& clip : layer->FrameClips()) {
        if (int(clip->start) != end) continue;
        for (size_t i = 0; i < keys_.size(); ++i) BuildTween(*keys_[i], *clip->keys_[i]);
        return;
    }
}

void zelFrameClip::RefreshTween()
{
    if (IsMotionTween()) ApplyTween();
}

void zelFrameClip::BuildTween(zelCharacterKey& key, const zelCharacterKey& next)
{
    key.MakeEntriesPerFrame();
    TweenMatrices(key, next);
    if (tween.tweenColor) {
        TweenColorTransforms(key, next);
        return;
    }
    const zelCharacter* first = key.GetCharacter(0);
    for (size_t i = 1; first && i < key.GetCount(); ++i) key.GetCharacter(i)->cxform = first->cxform;
}

size_t zelFrameClip::TweenFrames(const zelCharacterKey& key, const zelCharacterKey& next) const
{
    if (!key.GetCharacter(0) || !next.GetCharacter(0)) return 0;
    return std::min<size_t>(length, key.GetCount());
}

void zelFrameClip::TweenMatrices(zelCharacterKey& key, const zelCharacterKey& next)
{
    const size_t n = TweenFrames(key, next);
    if (n < 2) return;
    const zelMatrix m0 = key.GetCharacter(0)->matrix;
    const zelMatrix& m1 = next.GetCharacter(0)->matrix;

    // Position.
    const IntPoint from = KeyPosition(key, m0);
    const IntPoint to = KeyPosition(next, m1);
    std::vector<float> xs = Constant(float(from.x), n), ys = Constant(float(from.y), n);
    zelGuideSpan span;
    bool alongGuide = false;
    const bool moves = std::llabs(int64_t(to.x) - from.x) > kMostStill || std::llabs(int64_t(to.y) - from.y) > kMostStill;
    if (tween.tweenPosition && moves) {
        alongGuide = tween.snapToGuide && FindNearestEdges(from, to, span);
        if (alongGuide) {
            ResampleAlongPath(*span.guide, span.from, span.to, tween.positionEase, n, span.backwards, xs, ys);
        } else {
            xs = Eased(float(from.x), float(to.x), n, tween.positionEase);
            ys = Eased(float(from.y), float(to.y), n, tween.positionEase);
        }
    }

    // Scale.
    std::vector<float> sx = Constant(m0.GetHorizontalScale(), n), sy = Constant(m0.GetVerticalScale(), n);
    if (tween.tweenScale) {
        sx = Eased(m0.GetHorizontalScale(), m1.GetHorizontalScale(), n, tween.scaleEase);
        sy = Eased(m0.GetVerticalScale(), m1.GetVerticalScale(), n, tween.scaleEase);
    }

    // Rotation.
    const float ax0 = m0.GetAngleX(), ay0 = m0.GetAngleY();
    std::vector<float> ax = Constant(ax0, n), ay = Constant(ay0, n);
    if (tween.rotationMode != 0) {
        ax = Eased(ax0, TurnTarget(ax0, m1.GetAngleX(), tween.rotationMode, tween.extraTurns), n, tween.rotationEase);
        ay = Eased(ay0, TurnTarget(ay0, m1.GetAngleY(), tween.rotationMode, tween.extraTurns), n, tween.rotationEase);
    }

    // Orient to path: each frame turns with the path's direction since the start.
    double u0x = 0, u0y = 0;
    if (tween.orientToPath && alongGuide && Direction(xs[0], ys[0], xs[1], ys[1], u0x, u0y)) {
        for (size_t i = 1; i + 1 < n; ++i) {
            double ux = 0, uy = 0;
            if (!Direction(xs[i], ys[i], xs[i + 1], ys[i + 1], ux, uy)) continue;
            // Rounding can take the cross product of unit vectors past 1.
            float turn = float(std::asin(std::clamp(u0x * uy - u0y * ux, -1.0, 1.0)));
            if (u0x * ux + u0y * uy < 0) turn = turn > 0 ? kPi - turn : -(turn + kPi);
            ax[i] -= turn;
            ay[i] -= turn;
        }
        ax[n - 1] = m1.GetAngleX();
        ay[n - 1] = m1.GetAngleY();
    }

    const double kx = key.transformPointX, ky = key.transformPointY;
    for (size_t i = 1; i < n; ++i) {
        zelMatrix& m = key.GetCharacter(i)->matrix;
        m.scaleX = std::cos(ax[i]) * sx[i];
        m.skew0 = std::sin(ax[i]) * sx[i];
        m.skew1 = -std::sin(ay[i]) * sy[i];
        m.scaleY = std::cos(ay[i]) * sy[i];
        m.translateX = TruncateToInt32(xs[i] - kx * m.scaleX - ky * m.skew1);
        m.translateY = TruncateToInt32(ys[i] - kx * m.skew0 - ky * m.scaleY);
    }
}

void zelFrameClip::TweenColorTransforms(zelCharacterKey& key, const zelCharacterKey& next)
{
    const size_t n = TweenFrames(key, next);
    if (n < 2) return;
    const zelCxform c0 = key.GetCharacter(0)->cxform;
    const zelCxform& c1 = next.GetCharacter(0)->cxform;
    const int32_t ease = tween.colorEase;
    const auto multipliers = [&](float zelCxform::*field) {
        const std::vector<float> values = Eased(c0.*field, c1.*field, n, ease);
        for (size_t i = 1; i < n; ++i) key.GetCharacter(i)->cxform.*field = values[i];
    };
    const auto additions = [&](int32_t zelCxform::*field) {
        const std::vector<float> values = Eased(float(c0.*field), float(c1.*field), n, ease);
        for (size_t i = 1; i < n; ++i) key.GetCharacter(i)->cxform.*field = TruncateToInt32(double(values[i]) + 0.5);
    };
    multipliers(&zelCxform::alphaMul);
    multipliers(&zelCxform::redMul);
    multipliers(&zelCxform::greenMul);
    multipliers(&zelCxform::blueMul);
    additions(&zelCxform::alphaAdd);
    additions(&zelCxform::redAdd);
    additions(&zelCxform::greenAdd);
    additions(&zelCxform::blueAdd);
}

} // namespace kvx
