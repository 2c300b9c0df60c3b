// ActionScript 1/2 decompiling with the structuring passes: blocks of
// 100,000 actions holding 10,000 If actions in the shapes compiled and
// obfuscated code take (goal: each under 2 s and 500 MB; "peak_MiB" is the
// process's peak while the block was decompiled), the seeded random blocks
// of the robustness test (goal: each under 50 ms; "worst_ms"). The test
// movies' blocks are bench_as2_decode's, decoded alone and structured.
#include "as2/action_decompiler.h"
#include "peak_memory.h"
#include "support/action_asm.h"
#include "support/random_action_blocks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>

namespace kvx {

namespace {

using test::ActionAsm;
using V = test::PushValue;

constexpr int kIfs = 10000;
constexpr int kActionsPerIf = 10;
// An If reaches 32 KB at most; a unit is 19 bytes.
constexpr int kFarUnits = 1500;

enum class Shape {
    kSequence,   // if (c) { ... } one after the other
    kFarAhead,   // every If jumps 1,500 units on: long, overlapping bodies
    kFarBack,    // every If jumps 1,500 units back: overlapping do-while loops
    kLoops,      // while loops one after the other
    kNested,     // each if body holds the next if, 1,500 deep at a time
    kCaseTests,  // switches of four cases
    kTestRun,    // 10,000 case tests in a row that end in no switch
};

std::string Unit(int k) { return "u" + std::to_string(k); }

// 2,500 switches of four case tests, a default and a break in each case.
std::vector<uint8_t> ManySwitches()
{
    ActionAsm code;
    for (int k = 0; k < kIfs / 4; ++k) {
        const std::string name = "s" + std::to_string(k);
        for (int c = 0; c < 4; ++c)
            code.Push({V::Str("s")}).Op(0x1C).Push({V::Int(c)}).Op(0x66).If(name + "c" + std::to_string(c));
        code.Jump(name + "d");
        for (int c = 0; c < 4; ++c) {
            code.Label(name + "c" + std::to_string(c)).Op(0x06).Op(0x07).Op(0x06).Op(0x07);
            code.Jump(name + "e");
        }
        code.Label(name + "d").Op(0x06).Op(0x07).Op(0x06).Op(0x07).Label(name + "e");
    }
    code.Op(0x00);
    return code.Bytes();
}

// 10,000 units of 10 actions, each led by its If (or the If's condition).
std::vector<uint8_t> ManyIfs(Shape shape)
{
    if (shape == Shape::kCaseTests) return ManySwitches();
    ActionAsm code;
    if (shape == Shape::kTestRun) {
        // As long as an If reaches: each run ends in a play, not a default.
        constexpr int kRun = 1400;
        for (int k = 0; k < kIfs; ++k) {
            const std::string end = "end" + std::to_string(k / kRun);
            code.Push({V::Str("s")}).Op(0x1C).Push({V::Int(k)}).Op(0x66).If(end);
            if (k % kRun == kRun - 1 || k + 1 == kIfs) {
                for (int i = 0; i < kRun * (kActionsPerIf - 5); ++i) code.Op(i % 2 ? 0x06 : 0x07);
                code.Label(end);
            }
        }
        code.Op(0x00);
        return code.Bytes();
    }
    for (int k = 0; k < kIfs; ++k) {
        code.Label(Unit(k));
        int fill = kActionsPerIf - 3;
        switch (shape) {
        case Shape::kSequence: code.Push({V::Str("c")}).Op(0x1C).If(Unit(k + 1)); break;
        case Shape::kFarAhead: code.Push({V::Str("c")}).Op(0x1C).If(Unit(std::min(k + kFarUnits, kIfs))); break;
        case Shape::kFarBack: code.Push({V::Str("c")}).Op(0x1C).If(Unit(std::max(k - kFarUnits, 0))); break;
        case Shape::kLoops:
            code.Push({V::Str("c")}).Op(0x1C).If(Unit(k + 1));
            fill -= 1;
            break;
        case Shape::kNested: {
            // Blocks of 1,500 nested ifs, all ending where the block does.
            const int blockEnd = std::min((k / kFarUnits + 1) * kFarUnits, kIfs);
            code.Push({V::Str("c")}).Op(0x1C).If(Unit(blockEnd));
            break;
        }
        case Shape::kCaseTests:
        case Shape::kTestRun: break;
        }
        for (int i = 0; i < fill; ++i) code.Op(i % 2 ? 0x06 : 0x07);
        if (shape == Shape::kLoops) code.Jump(Unit(k));
    }
    code.Label(Unit(kIfs)).Op(0x00);
    return code.Bytes();
}

void ManyIfBlocks(benchmark::State& state)
{
    const std::vector<uint8_t> code = ManyIfs(static_cast<Shape>(state.range(0)));
    size_t statements = 0;
    size_t gotos = 0;
    bench::ResetPeakMemory();
    for (auto _ : state) {
        CSWFActionDecompiler decompiler(code.data(), static_cast<uint32_t>(code.size()), 6);
        decompiler.Decompile(false);
        statements = decompiler.GetStatements().size();
        gotos = static_cast<size_t>(std::count_if(
            decompiler.GetStatements().begin(), decompiler.GetStatements().end(),
            [](const auto& s) { return s->kind == SK_PLAIN && (s->code == 0x99 || s->code == 0x9D); }));
    }
    state.counters["peak_MiB"] = static_cast<double>(bench::PeakMemory()) / (1 << 20);
    state.counters["statements"] = static_cast<double>(statements);
    // Branches no pass could structure: none in these shapes.
    state.counters["gotos_left"] = static_cast<double>(gotos);
}
BENCHMARK(ManyIfBlocks)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(1);

// CPU time of this thread, so a busy machine does not count against a block.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void RandomBlocks(benchmark::State& state)
{
    std::mt19937 random(20240613);
    std::vector<std::vector<uint8_t>> blocks;
    for (int i = 0; i < 10000; ++i)
        blocks.push_back(i % 2 ? test::RandomBranchingBlock(random, 1 + random() % 120) : test::RandomActionBlock(random));
    double worst = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < blocks.size(); ++i) {
            const double start = ThreadMilliseconds();
            CSWFActionDecompiler decompiler(blocks[i].data(), static_cast<uint32_t>(blocks[i].size()), 5 + i % 4);
            decompiler.Decompile(false);
            worst = std::max(worst, ThreadMilliseconds() - start);
        }
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(RandomBlocks)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kvx
