// Method decompiling: throughput over every method body of the test movies,
// a body that doubles one expression 3,000 times (bounded by the
// expression-text budget; goal: well under 100 ms), and calls, literals and
// constructions that claim 0x3FFFFFFF values of an empty stack (goal: under
// 100 ms, as they take only what the stack holds), and a chain of 20,000
// string concatenations (goal: memory that grows with the chain, a few MiB,
// not with its square).
#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "as3/opcode_codes.h"
#include "as3/source_writer.h"
#include "as3_opcode.h"
#include "peak_memory.h"
#include "support/fixtures.h"
#include "support/movie_abc_blocks.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace kvx {

namespace {

using bench::As3Opcode;

const std::vector<std::unique_ptr<AS3AbcFile>>& CorpusFiles()
{
    static const std::vector<std::unique_ptr<AS3AbcFile>> files = [] {
        std::vector<std::unique_ptr<AS3AbcFile>> all;
        for (const auto& path : test::CorpusMovies())
            for (const test::MovieAbcBlock& block : test::ReadMovieAbcBlocks(path.string()).blocks) {
                all.push_back(std::make_unique<AS3AbcFile>(block.body.data(), block.body.size(), block.code, nullptr));
                all.back()->Parse(false);
            }
        return all;
    }();
    return files;
}

void BM_As3Decompile_Corpus(benchmark::State& state)
{
    const auto& files = CorpusFiles();  // read before the clock starts
    size_t bytes = 0, bodies = 0;
    for (auto _ : state) {
        for (const auto& file : files) {
            AS3SourceWriter writer(*file);
            for (const AS3MethodBody& body : file->GetMethodBodies()) {
                CAS3Decompiler decompiler(&writer, nullptr, body.code);
                decompiler.GetContext().InitMethod(nullptr, file->GetMethodInfo(body.method), "f");
                decompiler.Decompile();
                benchmark::DoNotOptimize(decompiler.GetStatements().size());
                bytes += body.code.size();
                ++bodies;
            }
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.SetItemsProcessed(int64_t(bodies));
}
BENCHMARK(BM_As3Decompile_Corpus)->Unit(benchmark::kMillisecond);

void BM_As3Decompile_DoublingExpression(benchmark::State& state)
{
    // pushstring 0, then dup and add 3,000 times.
    std::vector<uint8_t> code = {As3Opcode("pushstring"), 0x00};
    for (int i = 0; i < 3000; ++i) code.insert(code.end(), {kOpDup, As3Opcode("add")});
    for (auto _ : state) {
        CAS3Decompiler decompiler(nullptr, nullptr, code);
        decompiler.Decompile();
        benchmark::DoNotOptimize(decompiler.GetStatements().size());
    }
}
BENCHMARK(BM_As3Decompile_DoublingExpression)->Unit(benchmark::kMillisecond);

void BM_As3Decompile_HugeCounts(benchmark::State& state)
{
    const std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0x03};  // u30 0x3FFFFFFF
    std::vector<uint8_t> code;
    for (const char* mnemonic : {"callproperty", "constructprop", "callpropvoid"}) {  // of multiname 1
        code.insert(code.end(), {As3Opcode(mnemonic), 0x01});
        code.insert(code.end(), huge.begin(), huge.end());
    }
    for (const char* mnemonic : {"call", "construct", "constructsuper", "applytype", "newobject", "newarray"}) {
        code.push_back(As3Opcode(mnemonic));
        code.insert(code.end(), huge.begin(), huge.end());
    }
    for (auto _ : state) {
        CAS3Decompiler decompiler(nullptr, nullptr, code);
        decompiler.Decompile();
        benchmark::DoNotOptimize(decompiler.GetStatements().size());
    }
}
BENCHMARK(BM_As3Decompile_HugeCounts)->Unit(benchmark::kMillisecond);

void BM_As3Decompile_ConcatenationChain(benchmark::State& state)
{
    // pushstring 0, then 20,000 times pushstring 0 and add: "" + "" + ...
    const uint8_t pushString = As3Opcode("pushstring");
    std::vector<uint8_t> code = {pushString, 0x00};
    for (int i = 0; i < 20000; ++i) code.insert(code.end(), {pushString, 0x00, As3Opcode("add")});
    bench::ResetPeakMemory();
    const uint64_t before = bench::PeakMemory();
    for (auto _ : state) {
        CAS3Decompiler decompiler(nullptr, nullptr, code);
        decompiler.Decompile();
        benchmark::DoNotOptimize(decompiler.GetStatements().size());
    }
    state.counters["peak_MiB"] = double(bench::PeakMemory() - before) / (1 << 20);
}
BENCHMARK(BM_As3Decompile_ConcatenationChain)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kvx
