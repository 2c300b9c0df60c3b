// Rendering ActionScript 1/2 segments: the test movies' blocks in the three
// modes, a statement list with function literals nested 10,000 deep (goal:
// under 1 s; past the depth cap the bodies are cut), and a block of 10,000
// nested DefineFunction records in every mode.
#include "as2/action_decompiler.h"
#include "as2/action_segment.h"
#include "support/fixtures.h"
#include "support/movie_action_blocks.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace kvx {

namespace {

constexpr int kNesting = 10000;

void CorpusSegments(benchmark::State& state)
{
    std::vector<test::MovieActionBlocks> movies;
    for (const auto& path : test::CorpusMovies()) {
        test::MovieActionBlocks movie = test::ReadMovieActionBlocks(path.string());
        if (!movie.blocks.empty()) movies.push_back(std::move(movie));
    }
    const auto mode = static_cast<RenderMode>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        for (const test::MovieActionBlocks& movie : movies) {
            for (const test::MovieActionBlock& block : movie.blocks) {
                const CSWFActionSegment segment(block.actions.data(), static_cast<uint32_t>(block.actions.size()),
                                                static_cast<uint8_t>(movie.version), block.kind, 0, nullptr, 0, 0, 1);
                benchmark::DoNotOptimize(segment.RenderText(mode));
                bytes += block.actions.size();
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(CorpusSegments)->DenseRange(RM_SOURCE, RM_PCODE_BYTES)->Unit(benchmark::kMillisecond);

// Literal k holds literal k + 1, as the decoder lists nested anonymous functions.
void NestedLiteralStatements(benchmark::State& state)
{
    CSWFActionDecompiler decompiler(nullptr, 0, 6);
    const auto end = [](int k) { return static_cast<uint32_t>(3 * kNesting - k); };
    auto placeholder = [](int k) { return "@%@function ()@%@" + std::to_string(k) + "@%@"; };
    for (int k = 0; k < kNesting; ++k) {
        CSWFStatement* opening =
            decompiler.AddStatement(SK_FUNCTION_LITERAL, 0x9B, static_cast<uint32_t>(k + 1), placeholder(k), 0);
        decompiler.RegisterFunctionLiteral(opening, end(k));
    }
    for (int k = kNesting - 1; k >= 0; --k) {
        decompiler.AddStatement(SK_END_FUNCTION, 0, end(k), "// End of the function", 0);
        decompiler.AddStatement(SK_PLAIN, 0x1D, end(k), "f = " + placeholder(k) + ";", 0);
    }
    for (auto _ : state) {
        CSWFActionSegment segment(nullptr, 0, 6, ASK_FRAME, 0, nullptr, 0, 0, 1);
        segment.WriteStatements(decompiler, 0, decompiler.GetCodeEnd() + 3 * kNesting, 0);
        benchmark::DoNotOptimize(segment.GetText().size());
    }
}
BENCHMARK(NestedLiteralStatements)->Unit(benchmark::kMillisecond);

// Each function's body is the next DefineFunction. The outer code sizes do
// not fit in 16 bits and are cut to 0xFFFF, as a crafted movie would have them.
std::vector<uint8_t> NestedDefineFunctions()
{
    constexpr uint32_t kRecordSize = 8;
    std::vector<uint8_t> code;
    for (uint32_t k = 0; k < kNesting; ++k) {
        const uint32_t body = std::min<uint32_t>(0xFFFF, kRecordSize * (kNesting - 1 - k));
        code.insert(code.end(), {0x9B, 5, 0, 0, 0, 0, uint8_t(body & 0xFF), uint8_t(body >> 8)});
    }
    code.push_back(0x00);
    return code;
}

void NestedDefineFunctionBlock(benchmark::State& state)
{
    const std::vector<uint8_t> code = NestedDefineFunctions();
    const auto mode = static_cast<RenderMode>(state.range(0));
    for (auto _ : state) {
        const CSWFActionSegment segment(code.data(), static_cast<uint32_t>(code.size()), 6, ASK_FRAME, 0, nullptr, 0,
                                        0, 1);
        benchmark::DoNotOptimize(segment.RenderText(mode));
    }
}
BENCHMARK(NestedDefineFunctionBlock)->DenseRange(RM_SOURCE, RM_PCODE_BYTES)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kvx
