// newcatch opens try/catch/finally blocks; callpropvoid and callsupervoid
// print their call.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"
#include "as3/abc_file.h"

#include <utility>

namespace kvx {

void CAS3Decompiler::HandleNewCatch()
{
    const uint32_t index = ReadU30();
    PushOperand(NewOperand("new catch" + std::to_string(index), VT_OBJECT, OF_ENUMERATION | OF_CATCH_SCOPE));
    catchBindingPending_ = true;

    const AS3MethodInfo* method = context_.GetMethodInfo();
    const AS3MethodBody* body = method && !method->bodies.empty() ? method->bodies.front() : nullptr;
    if (!body || index >= body->exceptions.size()) return;
    const AS3ExceptionInfo& handler = body->exceptions[index];
    const std::string type = ResolveName(handler.type);
    const std::string variable = ResolveName(handler.varName);

    StatementList& statements = program_.Statements();
    StatementPos fromPos = FindStatementAt(statements.begin(), handler.from, true);
    // A catch closed where this try starts (two tries in a row) ends before it.
    while (fromPos != statements.end() && (*fromPos)->offset == handler.from &&
           ((*fromPos)->kind == SK_END_CATCH || (*fromPos)->kind == SK_END_FINALLY))
        ++fromPos;
    StatementPos toPos = FindStatementAt(fromPos, handler.to);
    // Some compilers end the protected range past the jump over the handlers,
    // on nops: the jump is still the try's end.
    if (toPos != fromPos && (toPos == statements.end() || (*toPos)->offset > handler.to)) {
        const StatementPos before = std::prev(toPos);
        const CSWFStatement& jump = **before;
        const size_t jumpEnd = size_t(jump.offset) + 4;
        bool nopsOnly = jump.code == kOpJump && jump.kind == SK_PLAIN && jump.target > handler.target &&
                        jumpEnd <= handler.to && handler.to <= code_.size();
        for (size_t at = jumpEnd; nopsOnly && at < handler.to; ++at) nopsOnly = code_[at] == kOpNop;
        if (nopsOnly) toPos = before;
    }
    // An inner try's catch block ending there comes before the jump.
    while (toPos != statements.end() && (*toPos)->offset == handler.to && (*toPos)->kind == SK_END_CATCH) ++toPos;
    const StatementPos targetPos = FindStatementAt(toPos, handler.target);
    CSWFStatement* atTo = toPos == statements.end() ? nullptr : toPos->get();
    auto catchStatement = [&] {
        std::string text = kvx::Keyword("catch") + " (" + variable + (type.empty() ? "" : ":" + type) + ")";
        return NewStatement(SK_CATCH, kBlockCode, handler.target, std::move(text), handler.target);
    };

    if (!variable.empty() && atTo && atTo->code == kOpJump) {
        // The first handler of a try: the jump at its end leaps over the handlers.
        statements.insert(fromPos, NewStatement(SK_TRY, kBlockCode, handler.from, kvx::Keyword("try"), handler.from));
        statements.insert(toPos,
                          NewStatement(SK_END_TRY, kBlockCode, handler.to, kvx::Comment("// end try"), handler.to));
        statements.insert(targetPos, catchStatement());
        openCatches_.push_back({&handler, atTo->target, true});
        atTo->kind = SK_HIDDEN;
        atTo->text.clear();
    } else if (!variable.empty() && atTo && atTo->kind == SK_END_TRY) {
        // A further handler of the same try closes the one before.
        if (!openCatches_.empty() && openCatches_.back().opened) {
            AddStatement(SK_END_CATCH, kBlockCode, uint32_t(Pc()), kvx::Comment("// end catch"), uint32_t(Pc()));
            openCatches_.back().handler = &handler;
        } else {
            openCatches_.push_back({&handler, -1, true});
        }
        statements.insert(targetPos, catchStatement());
    } else if (variable.empty() && handler.type == 0 && atTo && atTo->code == kOpJump && OnlyThrowsAgain(handler)) {
        // Older compilers give a try that has a finally and no catch a
        // handler that throws again: the try alone is what the source had.
        statements.insert(fromPos, NewStatement(SK_TRY, kBlockCode, handler.from, kvx::Keyword("try"), handler.from));
        statements.insert(toPos,
                          NewStatement(SK_END_TRY, kBlockCode, handler.to, kvx::Comment("// end try"), handler.to));
        openCatches_.push_back({&handler, atTo->target, false, true});
        atTo->kind = SK_HIDDEN;
        atTo->text.clear();
    } else if (variable.empty()) {
        AddStatement(SK_FINALLY, kBlockCode, handler.target, kvx::Keyword("finally"), handler.target);
        openCatches_.push_back({&handler, atTo ? int64_t(atTo->target) : -1, true});
        if (atTo) {
            atTo->kind = SK_HIDDEN;
            atTo->text.clear();
        }
    } else if (openCatches_.empty()) {
        openCatches_.push_back({&handler, -1, false});
    } else {
        openCatches_.back().handler = &handler;
    }
}

bool CAS3Decompiler::OnlyThrowsAgain(const AS3ExceptionInfo& handler) const
{
    // newcatch, dup, setlocal, pushscope, throw: the caught value is thrown as it came.
    const std::vector<As3Instruction>& instructions = body_.Instructions();
    size_t at = body_.IndexAt(instructionOffset_);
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

void CAS3Decompiler::HandleCallVoid()
{
    const uint32_t multiname = ReadU30();
    const uint32_t argumentCount = ReadU30();
    EmitVoidCall(opcode_, argumentCount, multiname, opcode_ == kOpCallSuperVoid);
}

void CAS3Decompiler::EmitVoidCall(uint8_t opcode, uint32_t argumentCount, uint32_t multiname, bool isSuper)
{
    BuildPropertyCall(argumentCount, multiname, isSuper);
    std::unique_ptr<CSWFOperand> call = PopOperand();
    CSWFStatement* statement = AddStatement(SK_PLAIN, opcode, uint32_t(instructionOffset_), call->text, uint32_t(Pc()));
    statement->children.push_back(std::move(call));
}

} // namespace kvx
