// The movie player: frames of a real movie drawn at stage size one after
// another as the clock plays it (the goal: faster than the movie's frame
// rate on one core, so that playing keeps up in real time).
//
//   build/release/bench/bench_player [MOVIE.swf] [FRAMES]
#include "preview/core/movie_player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kvx;

int main(int argc, char** argv)
{
    const std::string movie = argc > 1 ? argv[1] : std::string(KORVEX_FIXTURES) + "/swf/e2guardian__blockedflash.swf";
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    kvx::MoviePlayer player;
    if (!player.PutMovie(movie)) {
        std::fprintf(stderr, "cannot play %s\n", movie.c_str());
        return 1;
    }
    const int width = (player.StageRight() - player.StageLeft() + 19) / 20;
    const int height = (player.StageBottom() - player.StageTop() + 19) / 20;
    const double tick = 1000.0 / player.FrameRate();
    uint64_t checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        const auto picture = player.RenderTo(width, height);
        checksum += picture ? picture->pixels[picture->pixels.size() / 2] : 0;
        player.AdvanceClock(tick);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = frames / seconds;
    std::printf("%d frames of %d x %d in %.3f s: %.1f a second, %.1f times the movie's %.1f (checksum %llu)\n", frames,
                width, height, seconds, rate, rate / player.FrameRate(), player.FrameRate(),
                static_cast<unsigned long long>(checksum));
    return 0;
}
