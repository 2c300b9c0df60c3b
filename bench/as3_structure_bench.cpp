// Structuring big generated method bodies: each body decompiled with and
// without the structuring passes, so the ratio shows what the passes cost
// (goal: a few times the decoding at most, growing with the body's length,
// not its square). Shapes: 3,000 loops holding if/else chains, breaks and
// continues and a switch each; 20,000 ifs that all skip to the body's end;
// 20,000 backward branches to one label.
#include "as3/as3_decompiler.h"
#include "as3_opcode.h"
#include "support/abc_asm.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using bench::As3Opcode;

const uint8_t kLabel = As3Opcode("label"), kJump = As3Opcode("jump"), kIfFalse = As3Opcode("iffalse"),
              kIfLt = As3Opcode("iflt"), kIfStrictNe = As3Opcode("ifstrictne"), kPushByte = As3Opcode("pushbyte"),
              kReturnVoid = As3Opcode("returnvoid"), kGetLocal1 = As3Opcode("getlocal <1>"),
              kGetLocal2 = As3Opcode("getlocal <2>"), kSetLocal2 = As3Opcode("setlocal <2>"),
              kIncLocal = As3Opcode("inclocal"), kKill = As3Opcode("kill"), kSetLocal = As3Opcode("setlocal"),
              kGetLocal = As3Opcode("getlocal");

void Loop(test::AbcCode& code)
{
    const auto body = code.NewLabel(), test = code.NewLabel(), end = code.NewLabel(), elsePart = code.NewLabel(),
               joined = code.NewLabel(), skip = code.NewLabel(), dispatch = code.NewLabel(), first = code.NewLabel(),
               other = code.NewLabel(), chosen = code.NewLabel(), afterSwitch = code.NewLabel();
    code.Branch(kJump, test).Bind(body).Op(kLabel);
    code.Op(kGetLocal1).Branch(kIfFalse, elsePart).Op(kIncLocal).U30(2).Branch(kJump, joined);
    code.Bind(elsePart).Op(kGetLocal2).Branch(kIfFalse, skip).Branch(kJump, end);
    code.Bind(skip).Op(kGetLocal2).Op(kPushByte).U8(3).Branch(kIfLt, joined).Branch(kJump, test);
    code.Bind(joined).Op(kGetLocal2).Branch(kJump, dispatch);
    code.Bind(first).Op(kLabel).Op(kIncLocal).U30(1).Branch(kJump, afterSwitch);
    code.Bind(other).Op(kLabel).Op(kIncLocal).U30(2).Branch(kJump, afterSwitch);
    code.Bind(dispatch).Op(kSetLocal).U30(4).Op(kPushByte).U8(1).Op(kGetLocal).U30(4);
    code.Branch(kIfStrictNe, chosen).Op(kPushByte).U8(0).Branch(kJump, chosen);
    code.Bind(chosen).Op(kKill).U30(4).LookupSwitch(other, {first, other});
    code.Bind(afterSwitch).Op(kIncLocal).U30(2);
    code.Bind(test).Op(kGetLocal2).Op(kPushByte).U8(100).Branch(kIfLt, body);
    code.Bind(end);
}

std::vector<uint8_t> Loops()
{
    test::AbcCode code;
    for (int i = 0; i < 3000; ++i) Loop(code);
    code.Op(kReturnVoid);
    return code.Finish();
}

std::vector<uint8_t> IfsToTheEnd()
{
    test::AbcCode code;
    const auto end = code.NewLabel();
    for (int i = 0; i < 20000; ++i) code.Op(kGetLocal1).Branch(kIfFalse, end).Op(kIncLocal).U30(2);
    code.Bind(end).Op(kReturnVoid);
    return code.Finish();
}

std::vector<uint8_t> BranchesBackToOneLabel()
{
    test::AbcCode code;
    const auto head = code.NewLabel(), start = code.NewLabel();
    code.Branch(kJump, start).Bind(head).Op(kLabel).Bind(start);
    for (int i = 0; i < 20000; ++i) code.Op(kIncLocal).U30(2).Op(kGetLocal2).Op(kSetLocal2).Op(kGetLocal1).Branch(kIfFalse, head);
    code.Op(kReturnVoid);
    return code.Finish();
}

void Decompile(benchmark::State& state, const std::vector<uint8_t>& code, bool structure)
{
    for (auto _ : state) {
        CAS3Decompiler decompiler(nullptr, nullptr, code);
        decompiler.Decompile(!structure);
        benchmark::DoNotOptimize(decompiler.GetStatements().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * code.size()));
}

void BM_As3Structure_Loops(benchmark::State& state) { Decompile(state, Loops(), state.range(0)); }
BENCHMARK(BM_As3Structure_Loops)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_As3Structure_IfsToTheEnd(benchmark::State& state) { Decompile(state, IfsToTheEnd(), state.range(0)); }
BENCHMARK(BM_As3Structure_IfsToTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_As3Structure_BranchesBackToOneLabel(benchmark::State& state)
{
    Decompile(state, BranchesBackToOneLabel(), state.range(0));
}
BENCHMARK(BM_As3Structure_BranchesBackToOneLabel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
