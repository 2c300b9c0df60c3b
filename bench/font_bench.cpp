// System glyph outlines: 5,000 GetGlyphShape calls on one installed face
// (DejaVu Sans), each one rebuilding its outline, then 5,000 cached ones;
// and a font opened and its first outline built, as every font of a movie
// is. Target: the 5,000 rebuilt outlines under 2 s.
//
//   build/release/bench/bench_font
#include "model/object/data_keeper.h"
#include "model/text/font.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;

void Time(const char* what, const char* target, const std::function<size_t()>& run)
{
    double best = 1e30;
    size_t records = 0;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        records = run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf("%-44s %9zu records in %9.3f ms (target %s)\n", what, records, best * 1e3, target);
}

// Letters, digits, Latin-1 and Greek, over and over.
uint16_t Code(int i)
{
    constexpr uint16_t kFirst[] = {0x21, 0xA1, 0x391};
    const int block = i % 3;
    return uint16_t(kFirst[block] + i / 3 % 90);
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    ModelRun run;
    zelFont font("DejaVu Sans", false, false);
    std::printf("face: %s\n", font.GetSystemFontPath().c_str());
    Time("5,000 outlines built", "< 2 s", [&] {
        size_t records = 0;
        for (int i = 0; i < 5000; ++i) records += font.GetGlyphShape(Code(i), true)->records.size();
        return records;
    });
    Time("5,000 outlines from the cache", "< 2 s", [&] {
        size_t records = 0;
        for (int i = 0; i < 5000; ++i) records += font.GetGlyphShape(Code(i), false)->records.size();
        return records;
    });
    Time("100 fonts opened, one outline each", "< 2 s", [&] {
        size_t records = 0;
        for (int i = 0; i < 100; ++i) {
            zelFont other(i % 2 ? "DejaVu Sans" : "Arial", i % 3 == 0, i % 5 == 0);
            records += other.GetGlyphShape('g', false)->records.size();
        }
        return records;
    });
    return 0;
}
