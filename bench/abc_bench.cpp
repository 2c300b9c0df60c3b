// ABC reading: throughput over the test movies' blocks, and the cost of
// blocks that declare 2^30 entries in a few bytes (goal: well under 100 ms and
// 50 MB each; the "peak_MiB" counter is the heap high-water mark of one Parse).
#include "as3/abc_file.h"
#include "swf/records/tag_code.h"
#include "support/abc_hostile_blocks.h"
#include "support/fixtures.h"
#include "support/movie_abc_blocks.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace kvx {

namespace {

std::atomic<size_t> g_heapNow{0};
std::atomic<size_t> g_heapPeak{0};

} // namespace

} // namespace kvx

using namespace kvx;

// The global allocation functions count the heap; kept out of line so the
// compiler never pairs an inlined malloc/free with new/delete.
[[gnu::noinline]] void* operator new(size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const size_t now = g_heapNow += malloc_usable_size(p);
    size_t peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

[[gnu::noinline]] void operator delete(void* p) noexcept
{
    if (!p) return;
    g_heapNow -= malloc_usable_size(p);
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}

namespace kvx {

namespace {

struct Block {
    std::vector<uint8_t> bytes;
    int tag;
};

const std::vector<Block>& CorpusBlocks()
{
    static const std::vector<Block> blocks = [] {
        std::vector<Block> all;
        for (const auto& path : test::CorpusMovies())
            for (test::MovieAbcBlock& block : test::ReadMovieAbcBlocks(path.string()).blocks)
                all.push_back({std::move(block.body), block.code});
        return all;
    }();
    return blocks;
}

void BM_AbcParse_Corpus(benchmark::State& state)
{
    const auto& blocks = CorpusBlocks();
    size_t bytes = 0;
    for (auto _ : state) {
        for (const Block& b : blocks) {
            AS3AbcFile file(b.bytes.data(), b.bytes.size(), b.tag, nullptr);
            file.Parse(false);
            benchmark::DoNotOptimize(file.GetClassSources().size());
            bytes += b.bytes.size();
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["blocks"] = double(blocks.size());
}
BENCHMARK(BM_AbcParse_Corpus)->Unit(benchmark::kMillisecond);

void BM_AbcParse_HugeCount(benchmark::State& state)
{
    const auto cases = test::HugeCountAbcBlocks();
    const auto& [name, bytes] = cases.at(size_t(state.range(0)));
    state.SetLabel(name);
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = g_heapNow.load();
        g_heapPeak = before;
        AS3AbcFile file(bytes.data(), bytes.size(), TagCode::DoAbc, nullptr);
        file.Parse(false);
        benchmark::DoNotOptimize(file.IsTruncated());
        peak = std::max(peak, g_heapPeak.load() - before);
    }
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
}
BENCHMARK(BM_AbcParse_HugeCount)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kvx
