// newcatch opens try/catch/finally blocks and their ends close them;
// callpropvoid and callsupervoid print their call; what only moves pc.
#include "as3/catch_and_call_handlers.h"

#include "as3/stack_handlers.h"
#include "as3/as3_operand.h"
#include "as3/call_handlers.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"
#include "as3/abc_file.h"

#include <algorithm>
#include <utility>

namespace kvx {

namespace {

// The handler being decoded (at its newcatch) only throws the caught value again.
bool OnlyThrowsAgain(const AS3MethodContext& m, const AS3ExceptionInfo& handler)
{
    // newcatch, dup, setlocal, pushscope, throw: the caught value is thrown as it came.
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    size_t at = m.body.IndexAt(m.instructionOffset);
    if (at >= instructions.size() || instructions[at].offset < handler.target) return false;
    constexpr uint8_t kRest[] = {kOpDup, kOpSetLocal, kOpPushScope, kOpThrow};
    for (const uint8_t expected : kRest) {
        if (++at >= instructions.size()) return false;
        const uint8_t opcode = instructions[at].opcode;
        const bool store = expected == kOpSetLocal && opcode >= kOpSetLocal0 && opcode <= kOpSetLocal3;
        if (opcode != expected && !store) return false;
    }
    return true;
}

// The try's protected range ends in a throw or a return, with at most nops
// after it: the compiler wrote no jump over the handlers.
bool EndsWithoutJump(const AS3MethodContext& m, const CSWFStatement& last, uint32_t to)
{
    if (last.code != kOpThrow && last.code != kOpReturnValue && last.code != kOpReturnVoid) return false;
    if (last.target > to || to > m.code.size()) return false;
    for (size_t at = last.target; at < to; ++at)
        if (m.code[at] != kOpNop) return false;
    return true;
}

// Where the handlers of a try with no jump over them end, told by the catch
// being decoded (at its newcatch). When further handlers follow (another
// catch, the finally), the jump before the next one leaps past them all, as
// the try's own jump would; else the catch falls through after the kill of
// the register holding its scope, or after the popscope that closes it.
// -1 when the catch is not laid out so.
int64_t HandlersEnd(const AS3MethodContext& m, const AS3MethodBody& body, const AS3ExceptionInfo& handler)
{
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    int64_t next = -1, last = -1;
    for (const AS3ExceptionInfo& other : body.exceptions) {
        if (other.from != handler.from || other.target <= handler.target) continue;
        if (next < 0 || other.target < next) next = other.target;
        last = std::max<int64_t>(last, other.target);
    }
    if (next >= 0) {
        size_t before = m.body.IndexAt(uint64_t(next));
        while (before > 0 && instructions[before - 1].opcode == kOpNop) --before;
        if (before == 0 || instructions[before - 1].opcode != kOpJump) return -1;
        int64_t target = -1;
        m.body.VisitTargets(instructions[before - 1], [&](int64_t t) { target = t; });
        return target > last ? target : -1;
    }
    const size_t at = m.body.IndexAt(m.instructionOffset);
    if (at + 4 >= instructions.size() || instructions[at + 1].opcode != kOpDup ||
        instructions[at + 3].opcode != kOpDup || instructions[at + 4].opcode != kOpPushScope)
        return -1;
    const int64_t scope = m.body.LocalStoreOf(instructions[at + 2]);
    int depth = 1;
    for (size_t i = at + 5; i < instructions.size(); ++i) {
        const As3Instruction& instruction = instructions[i];
        if (instruction.opcode == kOpKill && instruction.operandCount > 0 &&
            int64_t(m.body.OperandsOf(instruction)[0].value) == scope)
            return instruction.end;
        if (instruction.opcode == kOpPushScope || instruction.opcode == kOpPushWith) ++depth;
        if (instruction.opcode == kOpPopScope && --depth == 0) {
            const bool killed = i + 1 < instructions.size() && instructions[i + 1].opcode == kOpKill;
            return instructions[killed ? i + 1 : i].end;
        }
    }
    return -1;
}

} // namespace

void HandleNewCatch(AS3MethodContext& m)
{
    const uint32_t index = m.ReadU30();
    m.PushOperand(MakeCappedAs3Operand("new catch" + std::to_string(index), VT_OBJECT, OF_ENUMERATION | OF_CATCH_SCOPE));
    m.catchBindingPending = true;

    const AS3MethodInfo* method = m.GetMethodInfo();
    const AS3MethodBody* body = method && !method->bodies.empty() ? method->bodies.front() : nullptr;
    if (!body || index >= body->exceptions.size()) return;
    const AS3ExceptionInfo& handler = body->exceptions[index];
    const std::string type = m.names.ResolveName(handler.type);
    const std::string variable = m.names.ResolveName(handler.varName);

    StatementList& statements = m.program.Statements();
    StatementProgram::Pos fromPos = m.FindStatementAt(statements.begin(), handler.from, true);
    // A catch closed where this try starts (two tries in a row) ends before it.
    while (fromPos != statements.end() && (*fromPos)->offset == handler.from &&
           ((*fromPos)->kind == SK_END_CATCH || (*fromPos)->kind == SK_END_FINALLY))
        ++fromPos;
    StatementProgram::Pos toPos = m.FindStatementAt(fromPos, handler.to);
    // Some compilers end the protected range past the jump over the handlers,
    // on nops: the jump is still the try's end.
    if (toPos != fromPos && (toPos == statements.end() || (*toPos)->offset > handler.to)) {
        const StatementProgram::Pos before = std::prev(toPos);
        const CSWFStatement& jump = **before;
        const size_t jumpEnd = size_t(jump.offset) + 4;
        bool nopsOnly = jump.code == kOpJump && jump.kind == SK_PLAIN && jump.target > handler.target &&
                        jumpEnd <= handler.to && handler.to <= m.code.size();
        for (size_t at = jumpEnd; nopsOnly && at < handler.to; ++at) nopsOnly = m.code[at] == kOpNop;
        if (nopsOnly) toPos = before;
    }
    // An inner try's catch block ending there comes before the jump.
    while (toPos != statements.end() && (*toPos)->offset == handler.to && (*toPos)->kind == SK_END_CATCH) ++toPos;
    const StatementProgram::Pos targetPos = m.FindStatementAt(toPos, handler.target);
    CSWFStatement* atTo = toPos == statements.end() ? nullptr : toPos->get();
    auto catchStatement = [&] {
        std::string text = kvx::Keyword("catch") + " (" + variable + (type.empty() ? "" : ":" + type) + ")";
        return m.NewStatement(SK_CATCH, kBlockCode, handler.target, std::move(text), handler.target);
    };

    auto openTry = [&] {
        statements.insert(fromPos, m.NewStatement(SK_TRY, kBlockCode, handler.from, kvx::Keyword("try"), handler.from));
        statements.insert(toPos,
                          m.NewStatement(SK_END_TRY, kBlockCode, handler.to, kvx::Comment("// end try"), handler.to));
    };
    // The first handler of a try that ends in a throw or a return: where
    // the handlers end, as a jump over them would tell.
    const int64_t endWithoutJump =
        !variable.empty() && toPos != fromPos && !(atTo && (atTo->code == kOpJump || atTo->kind == SK_END_TRY)) &&
                EndsWithoutJump(m, **std::prev(toPos), handler.to)
            ? HandlersEnd(m, *body, handler)
            : -1;

    if (!variable.empty() && atTo && atTo->code == kOpJump) {
        // The first handler of a try: the jump at its end leaps over the handlers.
        openTry();
        statements.insert(targetPos, catchStatement());
        m.openCatches.push_back({&handler, atTo->target, true});
        atTo->kind = SK_HIDDEN;
        atTo->text.clear();
    } else if (endWithoutJump >= 0) {
        openTry();
        statements.insert(targetPos, catchStatement());
        m.openCatches.push_back({&handler, endWithoutJump, true});
    } else if (!variable.empty() && atTo && atTo->kind == SK_END_TRY) {
        // A further handler of the same try closes the one before.
        if (!m.openCatches.empty() && m.openCatches.back().opened) {
            m.AddStatement(SK_END_CATCH, kBlockCode, uint32_t(m.Pc()), kvx::Comment("// end catch"), uint32_t(m.Pc()));
            m.openCatches.back().handler = &handler;
        } else {
            m.openCatches.push_back({&handler, -1, true});
        }
        statements.insert(targetPos, catchStatement());
    } else if (variable.empty() && handler.type == 0 && atTo && atTo->code == kOpJump && OnlyThrowsAgain(m, handler)) {
        // Older compilers give a try that has a finally and no catch a
        // handler that throws again: the try alone is what the source had.
        openTry();
        m.openCatches.push_back({&handler, atTo->target, false, true});
        atTo->kind = SK_HIDDEN;
        atTo->text.clear();
    } else if (variable.empty()) {
        m.AddStatement(SK_FINALLY, kBlockCode, handler.target, kvx::Keyword("finally"), handler.target);
        m.openCatches.push_back({&handler, atTo ? int64_t(atTo->target) : -1, true});
        if (atTo) {
            atTo->kind = SK_HIDDEN;
            atTo->text.clear();
        }
    } else if (m.openCatches.empty()) {
        m.openCatches.push_back({&handler, -1, false});
    } else {
        m.openCatches.back().handler = &handler;
    }
}

void HandleCallVoid(AS3MethodContext& m)
{
    const uint32_t multiname = m.ReadU30();
    const uint32_t argumentCount = m.ReadU30();
    EmitVoidCall(m, m.opcode, argumentCount, multiname, m.opcode == kOpCallSuperVoid);
}

void EmitVoidCall(AS3MethodContext& m, uint8_t opcode, uint32_t argumentCount, uint32_t multiname, bool isSuper)
{
    BuildPropertyCall(m, argumentCount, multiname, isSuper);
    std::unique_ptr<CSWFOperand> call = m.PopOperand();
    KeepWaitingValuesFirst(m);
    CSWFStatement* statement = m.AddStatement(SK_PLAIN, opcode, uint32_t(m.instructionOffset), call->text, uint32_t(m.Pc()));
    statement->children.push_back(std::move(call));
}

void CloseCatch(AS3MethodContext& m, uint32_t offset)
{
    if (m.openCatches.back().hidden)
        for (auto it = m.program.Statements().rbegin();
             it != m.program.Statements().rend() && (*it)->offset >= m.openCatches.back().handler->target; ++it)
            (*it)->kind = SK_HIDDEN;
    if (m.openCatches.back().opened)
        m.AddStatement(SK_END_CATCH, kBlockCode, offset, kvx::Comment("// end catch"), offset);
    m.openCatches.pop_back();
}

void HandleSkipOperands(AS3MethodContext& m) { m.SkipOperands(); }

void HandleWithoutSource(AS3MethodContext& m)
{
    m.SkipOperands();
    if (m.withoutSource < 0) m.withoutSource = int64_t(m.instructionOffset);
}

} // namespace kvx
