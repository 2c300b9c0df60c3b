// Structuring big generated method bodies: each body decompiled with and
// without the structuring passes, so the ratio shows what the passes cost
// (goal: a few times the decoding at most, growing with the body's length,
// not its square). Shapes: 3,000 loops holding if/else chains, breaks and
// continues and a switch each; 20,000 ifs that all skip to the body's end;
// 20,000 backward branches to one label; a cross-compiled state machine of
// 1,000 to 8,000 states (one lookupswitch on the state register, each state
// choosing its successor and jumping back to the switch), which should cost
// per byte about what the other bodies cost.
#include "as3/as3_decompiler.h"
#include "as3/opcode_codes.h"
#include "as3_opcode.h"
#include "support/abc_asm.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kvx {

namespace {

using bench::As3Opcode;

// Opcodes the decompiler has no constant for.
const uint8_t kIfLt = As3Opcode("iflt"), kIfStrictNe = As3Opcode("ifstrictne"), kGetLocal1 = As3Opcode("getlocal <1>"),
              kGetLocal2 = As3Opcode("getlocal <2>"), kSetLocal2 = As3Opcode("setlocal <2>");

void Loop(test::AbcCode& code)
{
    const auto body = code.NewLabel(), test = code.NewLabel(), end = code.NewLabel(), elsePart = code.NewLabel(),
               joined = code.NewLabel(), skip = code.NewLabel(), dispatch = code.NewLabel(), first = code.NewLabel(),
               other = code.NewLabel(), chosen = code.NewLabel(), afterSwitch = code.NewLabel();
    code.Branch(kOpJump, test).Bind(body).Op(kOpLabel);
    code.Op(kGetLocal1).Branch(kOpIfFalse, elsePart).Op(kOpIncLocal).U30(2).Branch(kOpJump, joined);
    code.Bind(elsePart).Op(kGetLocal2).Branch(kOpIfFalse, skip).Branch(kOpJump, end);
    code.Bind(skip).Op(kGetLocal2).Op(kOpPushByte).U8(3).Branch(kIfLt, joined).Branch(kOpJump, test);
    code.Bind(joined).Op(kGetLocal2).Branch(kOpJump, dispatch);
    code.Bind(first).Op(kOpLabel).Op(kOpIncLocal).U30(1).Branch(kOpJump, afterSwitch);
    code.Bind(other).Op(kOpLabel).Op(kOpIncLocal).U30(2).Branch(kOpJump, afterSwitch);
    code.Bind(dispatch).Op(kOpSetLocal).U30(4).Op(kOpPushByte).U8(1).Op(kOpGetLocal).U30(4);
    code.Branch(kIfStrictNe, chosen).Op(kOpPushByte).U8(0).Branch(kOpJump, chosen);
    code.Bind(chosen).Op(kOpKill).U30(4).LookupSwitch(other, {first, other});
    code.Bind(afterSwitch).Op(kOpIncLocal).U30(2);
    code.Bind(test).Op(kGetLocal2).Op(kOpPushByte).U8(100).Branch(kIfLt, body);
    code.Bind(end);
}

std::vector<uint8_t> Loops()
{
    test::AbcCode code;
    for (int i = 0; i < 3000; ++i) Loop(code);
    code.Op(kOpReturnVoid);
    return code.Finish();
}

std::vector<uint8_t> IfsToTheEnd()
{
    test::AbcCode code;
    const auto end = code.NewLabel();
    for (int i = 0; i < 20000; ++i) code.Op(kGetLocal1).Branch(kOpIfFalse, end).Op(kOpIncLocal).U30(2);
    code.Bind(end).Op(kOpReturnVoid);
    return code.Finish();
}

std::vector<uint8_t> BranchesBackToOneLabel()
{
    test::AbcCode code;
    const auto head = code.NewLabel(), start = code.NewLabel();
    code.Branch(kOpJump, start).Bind(head).Op(kOpLabel).Bind(start);
    for (int i = 0; i < 20000; ++i)
        code.Op(kOpIncLocal).U30(2).Op(kGetLocal2).Op(kSetLocal2).Op(kGetLocal1).Branch(kOpIfFalse, head);
    code.Op(kOpReturnVoid);
    return code.Finish();
}

// while (true) switch (state) { case i: state = flag ? next(i) : other(i); continue; ... default: return; }
// where every tenth state's test branches into the middle of another state,
// a goto that leaves the body as p-code, as cross-compilers' gotos do.
std::vector<uint8_t> StateMachine(int states)
{
    test::AbcCode code;
    const auto dispatch = code.NewLabel(), end = code.NewLabel();
    std::vector<test::AbcCode::Label> cases, others;
    for (int i = 0; i < states; ++i) {
        cases.push_back(code.NewLabel());
        others.push_back(code.NewLabel());
    }
    code.Op(kOpPushByte).U8(0).Op(kSetLocal2);
    code.Bind(dispatch).Op(kOpLabel).Op(kGetLocal2).LookupSwitch(end, cases);
    for (int i = 0; i < states; ++i) {
        // Every 50th state leaves the machine through the default case.
        const int next = i % 50 == 49 ? states : (i * 7 + 1) % states;
        const auto other = others[size_t(i % 10 == 9 ? (i * 13 + 5) % states : i)];
        code.Bind(cases[size_t(i)]).Op(kGetLocal1).Branch(kOpIfFalse, other);
        code.Op(kOpPushShort).U30(uint32_t(next)).Op(kSetLocal2).Branch(kOpJump, dispatch);
        code.Bind(others[size_t(i)]).Op(kOpPushShort).U30(uint32_t((i * 3 + 2) % states)).Op(kSetLocal2);
        code.Branch(kOpJump, dispatch);
    }
    code.Bind(end).Op(kOpReturnVoid);
    return code.Finish();
}

void Decompile(benchmark::State& state, const std::vector<uint8_t>& code, bool structure)
{
    std::string unstructured;
    for (auto _ : state) {
        CAS3Decompiler decompiler(nullptr, nullptr, code);
        decompiler.Decompile(!structure);
        benchmark::DoNotOptimize(decompiler.GetStatements().size());
        if (structure) unstructured = decompiler.UnstructuredReason();
    }
    // A body the passes leave with gotos is written as its p-code.
    if (!unstructured.empty()) state.SetLabel("p-code: " + unstructured.substr(0, 48));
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

void BM_As3Structure_StateMachine(benchmark::State& state)
{
    Decompile(state, StateMachine(int(state.range(0))), state.range(1));
}
BENCHMARK(BM_As3Structure_StateMachine)
    ->ArgsProduct({{1000, 2000, 4000, 8000, 16000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kvx
