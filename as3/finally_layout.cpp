// try/finally as newer compilers lay it out: a selector local says how the
// protected code was left (0 normally, another value for the exception or
// for each return), the finally body follows a handler for any exception,
// and a lookupswitch on the selector after the finally body goes on, throws
// again or returns. Folded back into try, finally and the returns.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"
#include "as3/abc_file.h"

#include <iterator>
#include <map>

namespace {

using kvx::Comment;
using kvx::Keyword;

bool IsStore(const CSWFStatement& statement)
{
    return statement.code == kStoreCode && statement.children.size() >= 2;
}

} // namespace

void CAS3Decompiler::StructureSelectorFinally()
{
    const AS3MethodInfo* method = context_.GetMethodInfo();
    if (!method || method->bodies.empty() || !method->bodies.front()) return;
    for (const AS3ExceptionInfo& handler : method->bodies.front()->exceptions) {
        // A finally handler catches everything and names no variable.
        if (handler.varName != 0 || handler.type != 0) continue;
        if (!program_.SpendWork(1)) return;
        const StatementPos handlerStart = FindStatementAt(program_.begin(), handler.target);
        if (handlerStart == program_.begin() || handlerStart == program_.end()) continue;
        const StatementPos normalJump = std::prev(handlerStart);
        if ((*normalJump)->code != kOpJump || (*normalJump)->target <= handler.target) continue;
        const uint32_t finallyStart = (*normalJump)->target;

        // The handler keeps the exception and sets the selector last.
        int32_t selector = -1;
        for (StatementPos it = handlerStart; it != program_.end() && (*it)->offset < finallyStart; ++it)
            if (IsStore(**it)) selector = (*it)->children[0]->sourceRegister;
        if (selector < 0) continue;
        StatementPos dispatch = FindStatementAt(handlerStart, finallyStart);
        while (dispatch != program_.end() &&
               !((*dispatch)->code == kOpLookupSwitch && (*dispatch)->kind == SK_PLAIN &&
                 !(*dispatch)->children.empty() && (*dispatch)->children.front()->sourceRegister == selector)) {
            if (!program_.SpendWork(1)) return;
            ++dispatch;
        }
        if (dispatch == program_.end()) continue;
        const As3LookupSwitch operands = ReadLookupSwitchOperands(code_, size_t((*dispatch)->offset) + 1);
        if (!operands.Complete()) continue;
        const int64_t base = (*dispatch)->offset;
        const int64_t continuation = base + operands.caseOffsets[0];

        // Each other case returns: the selector value -> its return.
        std::map<int, const CSWFStatement*> returns;
        for (size_t i = 1; i < operands.caseOffsets.size(); ++i) {
            const StatementPos at = FindStatementAt(dispatch, base + operands.caseOffsets[i]);
            if (at != program_.end() && ((*at)->code == kOpReturnValue || (*at)->code == kOpReturnVoid))
                returns.emplace(int(i), at->get());
        }

        // The protected code leaves through the selector: a normal end shows
        // nothing, a return shows as the return it stands for.
        for (StatementPos it = FindStatementAt(program_.begin(), handler.from);
             it != program_.end() && (*it)->offset < handler.target; ++it) {
            if (!IsStoreIntoRegister(**it, selector)) continue;
            // The selector's values are integer literals, coerced or not.
            const CSWFOperand& stored = *(*it)->children[1];
            const int value = stored.IsPlainValue() ? stored.GetInt() : -1;
            const StatementPos next = std::next(it);
            if (next != program_.end() && (*next)->code == kOpJump && (*next)->target == finallyStart)
                program_.MakeBlock(next, SK_HIDDEN, "");
            const auto found = returns.find(value);
            if (found != returns.end() && it != program_.begin()) {
                const CSWFStatement& exit = *found->second;
                const StatementPos kept = std::prev(it);
                if (exit.code == kOpReturnVoid) {
                    (*it)->text = Keyword("return");
                    (*it)->code = kOpReturnVoid;
                    (*it)->children.clear();
                    continue;
                }
                // The value to return was kept in a local just before.
                if (IsStore(**kept)) {
                    (*kept)->text = Keyword("return") + " " + (*kept)->children[1]->text;
                    (*kept)->code = kOpReturnValue;
                }
            }
            program_.MakeBlock(it, SK_HIDDEN, "");
        }
        // The selector's first value, set before the protected code.
        for (StatementPos it = FindStatementAt(program_.begin(), handler.from); it != program_.begin();) {
            --it;
            if (IsStoreIntoRegister(**it, selector)) {
                program_.MakeBlock(it, SK_HIDDEN, "");
                break;
            }
        }

        // try: unless a try with catches opened there already.
        const StatementPos from = FindStatementAt(program_.begin(), handler.from);
        bool opened = false;
        for (StatementPos it = from; it != program_.end() && (*it)->offset == handler.from; ++it)
            opened = opened || (*it)->kind == SK_TRY;
        if (!opened) {
            program_.Insert(from, SK_TRY, kBlockCode, handler.from, Keyword("try"), handler.from);
            program_.Insert(normalJump, SK_END_TRY, kBlockCode, (*normalJump)->offset, Comment("// end try"),
                            (*normalJump)->offset);
        }
        program_.MakeBlock(normalJump, SK_HIDDEN, "");
        for (StatementPos it = handlerStart; it != program_.end() && (*it)->offset < finallyStart; ++it)
            if ((*it)->kind == SK_PLAIN) program_.MakeBlock(it, SK_HIDDEN, "");

        // finally, after the ends of the try and its catches.
        StatementPos body = FindStatementAt(handlerStart, finallyStart);
        while (body != program_.end() && (*body)->offset == finallyStart &&
               ((*body)->kind == SK_END_CATCH || (*body)->kind == SK_END_TRY))
            ++body;
        const StatementPos opening =
            program_.Insert(body, SK_FINALLY, kBlockCode, finallyStart, Keyword("finally"), finallyStart);
        endedFinally_.insert(opening->get());
        program_.MakeBlock(dispatch, SK_END_FINALLY, Comment("// end finally"));
        (*dispatch)->code = kBlockCode;
        // What follows the dispatch up to the code after the try: throwing again and the returns.
        for (StatementPos it = std::next(dispatch); it != program_.end() && (*it)->offset < continuation; ++it)
            program_.MakeBlock(it, SK_HIDDEN, "");
    }
}
