// Layers of instances that move frame by frame, for the tween analysis
// tests and its benchmark: one clip over every frame, placing the object
// with one entry per frame along a motion of the kind asked.
#pragma once

#include "model/timeline/movie_clip.h"
#include "model/timeline/tween_math.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace test {

enum class Motion {
    Linear,       // 10 twips right and 5 down a frame
    Circular,     // once round a circle of radius 3000 twips
    Eased,        // 10,000 twips right, from 30 down to 10 twips a frame
    SpeedChange,  // 30 twips a frame, from the middle frame on 100
    Wrapping,     // 700 twips right and 300 down a frame, wrapping at the edges of a 550 x 400 stage
};

inline IntPoint MotionPosition(Motion motion, int frame, int frames)
{
    switch (motion) {
    case Motion::Linear: return {100 + 10 * frame, 200 + 5 * frame};
    case Motion::Circular: {
        const double angle = 6.283185307179586 * frame / frames;
        return {int32_t(3000 * std::cos(angle)), int32_t(3000 * std::sin(angle))};
    }
    case Motion::Eased: {
        std::vector<float> xs;
        MakeEasedValues(0, 10000, size_t(frames), 50, xs);
        return {int32_t(xs[size_t(frame)]), 0};
    }
    case Motion::SpeedChange: {
        const int middle = frames / 2;
        return {frame <= middle ? 30 * frame : 30 * middle + 100 * (frame - middle), 0};
    }
    case Motion::Wrapping: return {700 * frame % 11000, 300 * frame % 8000};
    }
    return {};
}

inline zelLayer& AddMovingLayer(zelMovieClip& timeline, zelObj* object, Motion motion, uint16_t frames)
{
    zelLayer& layer = *timeline.AddLayer(std::make_unique<zelLayer>(timeline.NextLayerName(), frames));
    zelCharacterKey* key = layer.FrameClips().front()->AddCharacterKey(object, zelMatrix(), zelCxform(), 0, nullptr);
    key->MakeEntriesPerFrame();
    for (int frame = 0; frame < frames; ++frame) {
        const IntPoint at = MotionPosition(motion, frame, frames);
        key->GetCharacter(size_t(frame))->matrix.translateX = at.x;
        key->GetCharacter(size_t(frame))->matrix.translateY = at.y;
    }
    return layer;
}

} // namespace test

} // namespace kvx
