// Memory per record of movies that hold little but placements and frames:
// n, 2n and 4n records of each kind, compressed as a hostile movie would be.
// Time and peak memory should double with the records, and the bytes per
// record stay a small constant (a frame is one object, a placement a few
// words in its frame, a shown character one shared entry).
//
//   build/release/bench/bench_record_flood [N]
#include "bench/peak_memory.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"
#include "util/limits.h"
#include "support/swf_fixture_builder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::SwfFixtureBuilder;

ByteVector Concat(const ByteVector& a, const ByteVector& b)
{
    ByteVector joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

// Shape 1 at depths 1 to `shown`: every frame shows that many characters.
SwfFixtureBuilder ShapesOnStage(uint16_t shown)
{
    SwfFixtureBuilder head;
    head.Tag(TagCode::DefineShape, Bytes().U16(1).Raw(test::RectBytes(0, 20, 0, 20)).U8(0).U8(0).U8(0));
    for (uint16_t depth = 1; depth <= shown; ++depth)
        head.Tag(TagCode::PlaceObject2, Bytes().U8(0x02).U16(depth).U16(1));
    return head;
}

struct Flood {
    const char* name;
    uint16_t shown;     // characters on the stage
    ByteVector record;  // repeated
    uint64_t recordsPerRepeat;
};

// Bytes the heap hands out now: what a parsed movie keeps, whatever the
// process held before.
uint64_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return uint64_t(info.uordblks) + uint64_t(info.hblkhd);
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    const uint64_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
    const kvx::ScopedLimit<uint64_t> records(kvx::GetLimits().movieRecords, 16 * n + 1000);
    const kvx::ScopedLimit<uint64_t> shown(kvx::GetLimits().shownCharacters, 64 * n);

    const ByteVector move = test::TagRecord(TagCode::PlaceObject2, Bytes().U8(0x01).U16(1));
    const ByteVector showFrame = test::TagRecord(1, {});
    const Flood floods[] = {
        {"moves in one frame", 1, move, 1},
        {"empty frames", 1, showFrame, 1},
        {"frames of one move", 1, Concat(move, showFrame), 2},
        {"frames showing 8", 8, showFrame, 1},
    };
    for (const Flood& flood : floods) {
        double previous = 0;
        for (const uint64_t count : {n, 2 * n, 4 * n}) {
            const ByteVector file =
                test::CwsFlood(ShapesOnStage(flood.shown), flood.record, count, test::TagRecord(0, {}));
            bench::ResetPeakMemory();
            const uint64_t heapBefore = HeapInUse();
            const auto start = Clock::now();
            uint64_t kept = 0;
            {
                CMySWFParse parse;
                if (!parse.ParseBytes(file, false)) {
                    std::fprintf(stderr, "%s: %s\n", flood.name, parse.GetLoadError().c_str());
                    return 1;
                }
                // The inflated movie is counted apart.
                kept = HeapInUse() - heapBefore - parse.GetBufferSize();
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            const uint64_t walked = count * flood.recordsPerRepeat;
            std::printf("%-20s %9llu records: parse %8.1f ms, peak %7.1f MiB, %6.1f bytes per record kept",
                        flood.name, static_cast<unsigned long long>(walked), seconds * 1e3,
                        double(bench::PeakMemory()) / (1 << 20), double(kept) / double(walked));
            if (previous > 0) std::printf(", %.2fx the time of half as many", seconds / previous);
            std::printf("\n");
            previous = seconds;
        }
    }
    return 0;
}
