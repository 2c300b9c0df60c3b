// The tween analysis: splitting a span where its keys' changes stop being
// uniform, and marking the parts motion tweens or static spans.
#include "model/timeline/tween_analysis.h"

#include "model/geometry/edge_list.h"
#include "model/object/data_keeper.h"
#include "model/timeline/filter_comparison.h"
#include "model/timeline/frame_clip.h"
#include "model/timeline/layer.h"
#include "model/timeline/tween_math.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kvx {

namespace {

// Guides fitted through motion paths accept points up to 80 twips away.
constexpr double kGuideTolerance = 6400;
// A change this small from nothing counts as a start from rest.
constexpr double kFromRest = 0.001;
constexpr double kTurnStep = 0.17453333333333332;  // 10 degrees

const zelCharacter& EntryAt(const zelCharacterKey& key, size_t index)
{
    static const zelCharacter kMissing;
    const zelCharacter* entry = key.GetCharacter(index);
    return entry ? *entry : kMissing;
}

// Whether a change breaks the run: it differs from the last one by more
// than the tolerance, or starts from (nearly) nothing.
bool ChangeBreaks(double value, double reference, double tolerance)
{
    const double difference = value - reference;
    return std::fabs(difference) > tolerance || (difference > kFromRest && value * reference < kFromRest);
}

// The four changes of a step from one entry to the next that a tween must
// keep uniform: scale, rotation, colour multipliers and colour additions.
struct StepChanges {
    float values[4] = {0, 0, 0, 0};
};

StepChanges ChangesBetween(const zelCharacter& before, const zelCharacter& after)
{
    const zelMatrix& a = before.matrix;
    const zelMatrix& b = after.matrix;
    const zelCxform& c = before.cxform;
    const zelCxform& d = after.cxform;
    StepChanges step;
    step.values[0] = (b.GetHorizontalScale() - a.GetHorizontalScale()) + (b.GetVerticalScale() - a.GetVerticalScale());
    step.values[1] = (b.GetAngleX() - a.GetAngleX()) + (b.GetAngleY() - a.GetAngleY());
    step.values[2] = (d.alphaMul - c.alphaMul) + (d.redMul - c.redMul) + (d.greenMul - c.greenMul) + (d.blueMul - c.blueMul);
    const double additions = (double(d.alphaAdd) - c.alphaAdd) + (double(d.redAdd) - c.redAdd) +
                             (double(d.greenAdd) - c.greenAdd) + (double(d.blueAdd) - c.blueAdd);
    step.values[3] = float(additions / 256);
    return step;
}

// Moves the first entry of every key of the key frames so that the key's
// position lies on the guide.
void SnapOntoGuide(const std::vector<zelFrameClip*>& keyFrames, CEdgeList& guide)
{
    std::vector<zelCharacter*> entries;
    std::vector<IntPoint> positions;
    for (const zelFrameClip* keyFrame : keyFrames) {
        if (!keyFrame) continue;
        for (const auto& key : keyFrame->Keys()) {
            zelCharacter* first = key->GetCharacter(0);
            if (!first) continue;
            entries.push_back(first);
            positions.push_back(KeyPosition(*key, first->matrix));
        }
    }
    const std::vector<CEdgeList::Nearest> nearest = guide.FindNearestPoints(positions);
    for (size_t i = 0; i < entries.size(); ++i) {
        zelMatrix& m = entries[i]->matrix;
        m.translateX = TruncateToInt32(double(m.translateX) + nearest[i].point.x - positions[i].x);
        m.translateY = TruncateToInt32(double(m.translateY) + nearest[i].point.y - positions[i].y);
    }
}

std::vector<IntPoint> Translations(const zelCharacterKey& key)
{
    std::vector<IntPoint> points(key.GetCount());
    for (size_t i = 0; i < points.size(); ++i) {
        const zelMatrix& m = EntryAt(key, i).matrix;
        points[i] = {m.translateX, m.translateY};
    }
    return points;
}

} // namespace

void FitMotionPath(const zelCharacterKey& key, CEdgeList& guide) { FitMotionPoints(Translations(key), guide); }

void FitMotionPoints(std::span<const IntPoint> positions, CEdgeList& path)
{
    std::vector<IntPoint> distinct;
    for (const IntPoint& point : positions)
        if (distinct.empty() || !(distinct.back() == point)) distinct.push_back(point);
    path.Clear();
    if (distinct.size() > 1) CEdgeList::FitPoints(distinct, path, kGuideTolerance);
}

std::vector<int32_t> FindMotionBreaks(const zelCharacterKey& key, CEdgeList* guide)
{
    if (guide) FitMotionPath(key, *guide);
    const std::vector<IntPoint> points = Translations(key);
    const size_t n = points.size();
    std::vector<int32_t> breaks;
    if (n == 0) return breaks;
    const int32_t precision = zelDataKeeper::Instance().analysis.MotionAnalysePrecision;
    const double stepTolerance = 20.0 * precision + 20;
    const double turnTolerance = (precision / 2) * kTurnStep;
    if (n > 1) {
        double reference = Distance(points[0], points[1]);
        for (size_t k = 1; k + 1 < n; ++k) {
            const double step = Distance(points[k], points[k + 1]);
            const float turn = AngleBetween(ToDouble(points[k - 1]), ToDouble(points[k]), ToDouble(points[k + 1]));
            if (ChangeBreaks(step, reference, stepTolerance) || std::fabs(turn) > turnTolerance) {
                breaks.push_back(int32_t(k));
                reference = step;
            }
        }
    }
    breaks.push_back(int32_t(n - 1));
    return breaks;
}

bool IsKeyStatic(const zelCharacterKey& key)
{
    if (!key.IsPerFrame()) return true;
    const zelObj* object = key.GetPlacedObject();
    if (!object || !(object->IsType(GObjMorphShape) || object->IsType(GObjVideo))) return false;
    const zelCharacter& first = EntryAt(key, 0);
    for (size_t i = 1; i < key.GetCount(); ++i) {
        const zelCharacter& entry = EntryAt(key, i);
        if (!entry.matrix.Compare(first.matrix) || !entry.cxform.Compare(first.cxform)) return false;
    }
    return true;
}

std::vector<int32_t> zelFrameClip::FindTweenBreaks(const zelCharacterKey& key, CEdgeList* guide) const
{
    const std::vector<int32_t> motion = FindMotionBreaks(key, guide);
    std::set<int32_t> breaks(motion.begin(), motion.end());
    const size_t n = key.GetCount();
    if (n > 1) {
        // Filters change by the same amount from frame to frame.
        std::vector<FilterVector> differences(n);
        for (size_t s = 1; s < n; ++s)
            if (!DiffFilterLists(EntryAt(key, s - 1).filters, EntryAt(key, s).filters, differences[s]))
                breaks.insert(int32_t(s));
        for (size_t s = 1; s + 2 <= n; ++s)
            if (!FiltersMatch(differences[s], differences[s + 1])) breaks.insert(int32_t(s));

        // So do scale, rotation and colour.
        const double tolerance = zelDataKeeper::Instance().analysis.MotionAnalysePrecision * 0.01;
        StepChanges reference = ChangesBetween(EntryAt(key, 0), EntryAt(key, 1));
        for (size_t s = 1; s < n; ++s) {
            const StepChanges step = ChangesBetween(EntryAt(key, s - 1), EntryAt(key, s));
            for (int i = 0; i < 4; ++i)
                if (ChangeBreaks(step.values[i], reference.values[i], tolerance)) {
                    breaks.insert(int32_t(s - 1));
                    break;
                }
            reference = step;
        }
    }
    return {breaks.begin(), breaks.end()};
}

void zelFrameClip::AnalyseTween()
{
    if (length <= 1) {
        MakeStatic();
        return;
    }
    // The first key's motion path is fitted only when it may become the
    // layer's guide: fitting a long irregular path takes long.
    std::vector<int32_t> breaks;
    bool uniform = true;
    if (keys_.empty()) {
        uniform = false;
    } else if (keys_.size() == 1) {
        if (keys_.front()->IsPerFrame())
            breaks = FindTweenBreaks(*keys_.front(), nullptr);
        else
            uniform = false;
    } else {
        breaks = FindTweenBreaks(*keys_.front(), nullptr);
        for (size_t i = 1; i < keys_.size() && uniform; ++i) uniform = FindTweenBreaks(*keys_[i], nullptr) == breaks;
    }
    // Keys of more frames than the span (only damaged streams make them)
    // cannot split it past its end.
    std::erase_if(breaks, [this](int32_t b) { return b < 0 || b >= int32_t(length); });

    // Keys that break at other frames cannot share the tween's key frames,
    // however few breaks the first key has.
    const size_t count = breaks.size();
    bool tween = uniform && count > 1;
    if (uniform && count == 1)
        tween = !std::all_of(keys_.begin(), keys_.end(), [](const auto& key) { return IsKeyStatic(*key); });
    if (!tween) {
        MakeStatic();
        return;
    }
    MakeMotionTween();
    // Key frames snap onto a curved guide only when it stays as the layer's
    // guide: the tweens follow it then. On a guide that goes they would
    // only be moved off their places.
    zelLayer* owner = layer;
    auto guide = std::make_unique<CEdgeList>();
    bool keepGuide = owner && zelDataKeeper::Instance().analysis.GenerateGuideLine && length / count > 2;
    if (keepGuide) {
        FitMotionPath(*keys_.front(), *guide);
        keepGuide = !guide->IsSmooth();
    }
    std::vector<int> frames;
    for (const int32_t b : breaks) frames.push_back(int(start) + b);
    const std::vector<zelFrameClip*> keyFrames = owner ? owner->InsertKeyFrames(frames) : std::vector<zelFrameClip*>();
    if (keepGuide) SnapOntoGuide(keyFrames, *guide);
    if (!keyFrames.empty() && keyFrames.back()) keyFrames.back()->MakeStatic();
    if (keepGuide) owner->AddGuide(std::move(guide));
}

} // namespace kvx
