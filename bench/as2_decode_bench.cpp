// ActionScript 1/2 decoding: the seeded random blocks of the robustness test
// (goal: each under 50 ms; "worst_ms" is the most CPU time one block took), a
// count operand of 2,000,000,000 for FLCmd (goal: under 100 ms, bounded
// memory; "text_KiB" is what the result holds), InitArray and InitObject with
// a count of 2^31 - 1 and Implements with one of 2^31 (goal: under 100 ms),
// a long text worked on by thousands of cheap actions (goal: under 50 ms),
// function bodies of 60 KB full of return jumps (goal: under 50 ms), and the
// test movies' blocks, decoded alone (0) and then structured too (1).
#include "as2/action_decompiler.h"
#include "support/action_asm.h"
#include "support/fixtures.h"
#include "support/random_action_blocks.h"
#include "support/movie_action_blocks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace kvx {

namespace {

// CPU time of this thread, so a busy machine does not count against a block.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void RandomBlocks(benchmark::State& state)
{
    std::mt19937 random(20240611);
    std::vector<std::vector<uint8_t>> blocks;
    for (int i = 0; i < 10000; ++i) blocks.push_back(test::RandomActionBlock(random));
    double worst = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < blocks.size(); ++i) {
            const double start = ThreadMilliseconds();
            CSWFActionDecompiler decompiler(blocks[i].data(), static_cast<uint32_t>(blocks[i].size()), 4 + i % 4);
            decompiler.Decompile(true);
            worst = std::max(worst, ThreadMilliseconds() - start);
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["blocks"] = static_cast<double>(blocks.size());
}
BENCHMARK(RandomBlocks)->Unit(benchmark::kMillisecond);

void HugeFLCmdCount(benchmark::State& state)
{
    const std::vector<uint8_t> code =
        test::ActionAsm().Push({test::PushValue::Int(2000000000)}).Op(0x2D).Op(0x17).Bytes();
    size_t textSize = 0;
    for (auto _ : state) {
        CSWFActionDecompiler decompiler(code.data(), static_cast<uint32_t>(code.size()), 6);
        decompiler.Decompile(true);
        textSize = decompiler.GetStatements().back()->text.size();
    }
    state.counters["text_KiB"] = static_cast<double>(textSize) / 1024;
}
BENCHMARK(HugeFLCmdCount)->Unit(benchmark::kMillisecond);

void HugeLiteralCounts(benchmark::State& state)
{
    const uint8_t init = state.range(0) == 0 ? 0x42 : 0x43; // InitArray, InitObject
    const std::vector<uint8_t> code = test::ActionAsm().Push({test::PushValue::Int(INT32_MAX)}).Op(init).Bytes();
    for (auto _ : state) {
        CSWFActionDecompiler decompiler(code.data(), static_cast<uint32_t>(code.size()), 6);
        decompiler.Decompile(true);
    }
}
BENCHMARK(HugeLiteralCounts)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Implements with a count of 2^31 (goal: under 100 ms).
void HugeImplementsCount(benchmark::State& state)
{
    const std::vector<uint8_t> code = test::ActionAsm()
                                          .Push({test::PushValue::Str("I"), test::PushValue::Int(INT32_MIN),
                                                 test::PushValue::Str("C")})
                                          .Op(0x2C)
                                          .Bytes();
    for (auto _ : state) {
        CSWFActionDecompiler decompiler(code.data(), static_cast<uint32_t>(code.size()), 6);
        decompiler.Decompile(false);
    }
}
BENCHMARK(HugeImplementsCount)->Unit(benchmark::kMillisecond);

// 6000 jumps into the Nop tail of their body (0), or 3000 jumps to
// epilogues, each of which clears the Return bytes up to the body's end (1).
// Every jump looks at the rest of the body; the decoder must not do that
// work again for each.
std::vector<uint8_t> ReturnJumpBody(bool epilogues)
{
    const int kJumps = epilogues ? 3000 : 6000;
    const int kTail = epilogues ? 20000 : 30000;
    test::ActionAsm code;
    code.Begin(0x9B).Str("f").U16(0).Span("body", "end").End().Label("body");
    for (int i = 0; i < kJumps; ++i) {
        if (epilogues)
            code.Raw({0x99, 0x02, 0x00, 0x04, 0x00, 0x01, 0x01, 0x01, 0x01, 0x87, 0x01, 0x00, 0x00, 0x01});
        else
            code.Jump("tail");
    }
    code.Label("tail");
    for (int i = 0; i < kTail; ++i) code.Op(i % 2 && epilogues ? 0x3E : 0x01);
    code.Label("end").Op(0x00);
    return code.Bytes();
}

void ReturnJumpBodies(benchmark::State& state)
{
    const std::vector<uint8_t> code = ReturnJumpBody(state.range(0) == 1);
    for (auto _ : state) {
        CSWFActionDecompiler decompiler(code.data(), static_cast<uint32_t>(code.size()), 6);
        decompiler.Decompile(true);
    }
}
BENCHMARK(ReturnJumpBodies)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A 393 KB text made in a few bytes, then worked on by 4 KB of one-byte actions.
std::vector<uint8_t> HeavyTextBlock(std::initializer_list<uint8_t> round)
{
    test::ActionAsm code;
    code.Push({test::PushValue::Int(2000000000)}).Op(0x2D);
    for (int i = 0; i < 4000 / static_cast<int>(round.size()); ++i)
        for (uint8_t op : round) code.Op(op);
    return code.Bytes();
}

void HeavyTextBlocks(benchmark::State& state)
{
    const std::vector<uint8_t> blocks[] = {
        HeavyTextBlock({0x12}),       // Not
        HeavyTextBlock({0x4C, 0x47}), // Dup, Add2
        HeavyTextBlock({0x46}),       // Enumerate
        HeavyTextBlock({0x4C, 0x2B}), // Dup, Cast
        HeavyTextBlock({0x4C, 0x17}), // Dup, Pop
    };
    const std::vector<uint8_t>& code = blocks[state.range(0)];
    for (auto _ : state) {
        CSWFActionDecompiler decompiler(code.data(), static_cast<uint32_t>(code.size()), 6);
        decompiler.Decompile(true);
    }
}
BENCHMARK(HeavyTextBlocks)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void CorpusBlocks(benchmark::State& state)
{
    const bool structured = state.range(0) != 0;
    std::vector<test::MovieActionBlocks> movies;
    for (const auto& path : test::CorpusMovies()) {
        test::MovieActionBlocks movie = test::ReadMovieActionBlocks(path.string());
        if (!movie.blocks.empty()) movies.push_back(std::move(movie));
    }
    size_t bytes = 0;
    for (auto _ : state) {
        for (const test::MovieActionBlocks& movie : movies) {
            for (const test::MovieActionBlock& block : movie.blocks) {
                CSWFActionDecompiler decompiler(block.actions.data(), static_cast<uint32_t>(block.actions.size()),
                                                movie.version);
                decompiler.Decompile(!structured);
                bytes += block.actions.size();
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(CorpusBlocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kvx
