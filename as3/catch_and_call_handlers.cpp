// newcatch opens try/catch/finally blocks and their ends close them;
// callpropvoid and callsupervoid print their call; what only moves pc.
#include "as3/catch_and_call_handlers.h"
#include "as3/as3_operand.h"
#include "as3/call_handlers.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"
#include "as3/abc_file.h"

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

    if (!variable.empty() && atTo && atTo->code == kOpJump) {
        // The first handler of a try: the jump at its end leaps over the handlers.
        statements.insert(fromPos, m.NewStatement(SK_TRY, kBlockCode, handler.from, kvx::Keyword("try"), handler.from));
        statements.insert(toPos,
                          m.NewStatement(SK_END_TRY, kBlockCode, handler.to, kvx::Comment("// end try"), handler.to));
        statements.insert(targetPos, catchStatement());
        m.openCatches.push_back({&handler, atTo->target, true});
        atTo->kind = SK_HIDDEN;
        atTo->text.clear();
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
        statements.insert(fromPos, m.NewStatement(SK_TRY, kBlockCode, handler.from, kvx::Keyword("try"), handler.from));
        statements.insert(toPos,
                          m.NewStatement(SK_END_TRY, kBlockCode, handler.to, kvx::Comment("// end try"), handler.to));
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
