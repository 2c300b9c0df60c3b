// The tween analysis of a timeline of 10 layers of 500 frames each (linear,
// circular, eased and speed-changing motion; target under 1 s); of one
// 65,535-frame span whose every frame breaks (the key frames are made in one
// walk over the clips, and a path that no guide is kept for is not fitted);
// of one 65,535-frame circle whose speed jumps every 4 frames (16,384 key
// frames snapped onto its guide through a grid of its segments); and the
// stream read of a damaged timeline that claims 10^9 layers (refused before
// anything is made).
//
//   build/release/bench/bench_timeline
#include "model/support/moving_layers.h"

#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/stream/i_bin_stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;

// Runs three times; prints the best time and what the last run made.
void Time(const char* what, double targetMs, const std::function<std::string()>& setUpAndRun)
{
    double best = 1e30;
    std::string made;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        made = setUpAndRun();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf("%-56s %-22s in %9.3f ms (target < %.0f ms)\n", what, made.c_str(), best * 1e3, targetMs);
}

std::string Made(const zelMovieClip& timeline)
{
    size_t clips = 0, guides = 0;
    for (const auto& layer : timeline.Layers()) {
        clips += layer->FrameClips().size();
        guides += layer->Guides().size();
    }
    return std::to_string(clips) + " clips, " + std::to_string(guides) + " guides";
}

// A layer of one 65,535-frame clip placing the object at the positions.
zelLayer& LongMotion(zelMovieClip& timeline, zelObj* object, const std::function<IntPoint(size_t)>& position)
{
    zelLayer& layer = *timeline.AddLayer(std::make_unique<zelLayer>("L", 65535));
    zelCharacterKey* key = layer.FrameClips().front()->AddCharacterKey(object, zelMatrix(), zelCxform(), 0, nullptr);
    key->MakeEntriesPerFrame();
    for (size_t i = 0; i < 65535; ++i) {
        const IntPoint at = position(i);
        key->GetCharacter(i)->matrix.translateX = at.x;
        key->GetCharacter(i)->matrix.translateY = at.y;
    }
    return layer;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    ModelRun run;
    zelShape shape;
    Time("10 layers x 500 frames, building and analysing", 1000, [&] {
        const test::Motion kinds[] = {test::Motion::Linear, test::Motion::Circular, test::Motion::Eased,
                                      test::Motion::SpeedChange};
        zelMovieClip timeline;
        for (int i = 0; i < 10; ++i) test::AddMovingLayer(timeline, &shape, kinds[i % 4], 500);
        timeline.AnalyseFrameClips();
        return Made(timeline);
    });
    Time("a 65,535-frame zigzag that breaks on every frame", 1000, [&] {
        zelMovieClip timeline;
        LongMotion(timeline, &shape, [](size_t i) { return IntPoint{int32_t(i % 2 ? 0 : i * 3), 0}; });
        timeline.AnalyseFrameClips();
        return Made(timeline);
    });
    Time("a 65,535-frame circle whose speed jumps every 4 frames", 1000, [&] {
        zelMovieClip timeline;
        double travelled = 0;
        LongMotion(timeline, &shape, [&](size_t i) {
            const double angle = travelled / 1000000;
            travelled += i / 4 % 2 ? 100 : 30;
            return IntPoint{int32_t(1000000 * std::cos(angle)), int32_t(1000000 * std::sin(angle))};
        });
        timeline.AnalyseFrameClips();
        return Made(timeline);
    });
    Time("a timeline stream claiming 10^9 layers", 1, [&] {
        const uint8_t bytes[] = {0x00, 0xCA, 0x9A, 0x3B, 0, 0, 0, 0};
        iBinStream in(bytes);
        zelMovieClip timeline;
        return std::string(timeline.ReadFromBinStream(in) ? "read" : "refused");
    });
    return 0;
}
