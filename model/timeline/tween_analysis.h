// The parts of the tween analysis that look at one key: where its motion
// stops being uniform, and whether it changes at all.
#pragma once

#include "model/geometry/points.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kvx {

class CEdgeList;
class zelCharacterKey;

// The frames (offsets in the key's span, ascending) at which the motion of
// the key's translation stops being uniform: its step length changes by
// more than 20 P + 20 twips, it starts from rest, or it turns by more than
// (P / 2) * 10 degrees, P being the run's MotionAnalysePrecision; the last
// frame always ends the motion. The distinct positions are fitted into the
// guide when one is given.
std::vector<int32_t> FindMotionBreaks(const zelCharacterKey& key, CEdgeList* guide);
// Fits the key's distinct translations into the guide (points within 80
// twips of it).
void FitMotionPath(const zelCharacterKey& key, CEdgeList& guide);
// Fits the positions, each that repeats the one before dropped, into the
// path as a motion's guide is fitted; fewer than two distinct positions
// leave it empty.
void FitMotionPoints(std::span<const IntPoint> positions, CEdgeList& path);
// A key that shows the same on every frame: one shared entry, or a morph
// shape or video whose every entry has the first one's matrix and colour
// transform. A key placing any other object counts as changing.
bool IsKeyStatic(const zelCharacterKey& key);

} // namespace kvx
