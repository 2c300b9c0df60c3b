// try/finally as newer compilers lay it out: a selector local says how the
// protected code was left (0 normally, another value for the exception or
// for each return), the finally body follows a handler for any exception,
// and a lookupswitch on the selector after the finally body goes on, throws
// again or returns. Folded back into try, finally and the returns.
#include "as3/passes/structuring_passes.h"

#include "as3/lookup_switch.h"
#include "as3/opcode_codes.h"
#include "script/source_text.h"

#include <iterator>
#include <map>

namespace kvx::as3 {
namespace {

bool IsStore(const CSWFStatement& statement)
{
    return statement.code == kStoreCode && statement.children.size() >= 2;
}

// The jump to the finally body that ends the protected code or its last
// catch; a catch that ends in a throw has none, and the one before it (the
// try's, hidden once its catches opened) counts.
Pos NormalEndJump(StatementProgram& program, Pos handlerStart, const AS3ExceptionInfo& handler)
{
    for (Pos it = handlerStart; it != program.begin() && program.SpendWork(1);) {
        --it;
        const CSWFStatement& statement = **it;
        if (statement.offset < handler.from) break;
        if (statement.code != kOpJump) continue;
        if (statement.target > handler.target && (statement.kind == SK_PLAIN || statement.kind == SK_HIDDEN)) return it;
        break;
    }
    return program.end();
}

} // namespace

void StructureSelectorFinally(StatementProgram& program, const As3DecodeFacts& facts, EndedFinallyBlocks& ended)
{
    for (const AS3ExceptionInfo& handler : facts.handlers) {
        // A finally handler catches everything and names no variable.
        if (handler.varName != 0 || handler.type != 0) continue;
        if (!program.SpendWork(1)) return;
        const Pos handlerStart = program.FirstAtOrAfter(program.begin(), handler.target);
        if (handlerStart == program.begin() || handlerStart == program.end()) continue;
        const Pos normalJump = NormalEndJump(program, handlerStart, handler);
        if (normalJump == program.end()) continue;
        const uint32_t finallyStart = (*normalJump)->target;

        // The handler keeps the exception and sets the selector last.
        int32_t selector = -1;
        for (Pos it = handlerStart; it != program.end() && (*it)->offset < finallyStart; ++it)
            if (IsStore(**it)) selector = (*it)->children[0]->sourceRegister;
        if (selector < 0) continue;
        Pos dispatch = program.FirstAtOrAfter(handlerStart, finallyStart);
        while (dispatch != program.end() &&
               !((*dispatch)->code == kOpLookupSwitch && (*dispatch)->kind == SK_PLAIN &&
                 !(*dispatch)->children.empty() && (*dispatch)->children.front()->sourceRegister == selector)) {
            if (!program.SpendWork(1)) return;
            ++dispatch;
        }
        if (dispatch == program.end()) continue;
        const As3LookupSwitch operands = facts.body.SwitchAt((*dispatch)->offset);
        if (!operands.Complete()) continue;
        const int64_t base = (*dispatch)->offset;
        const int64_t continuation = base + operands.caseOffsets[0];

        // Each other case returns, or jumps on (a break or continue out of
        // the protected code): the selector value -> its exit.
        std::map<int, const CSWFStatement*> returns;
        std::map<int, uint32_t> jumps;
        // Or it sets the selector of a try around this one and goes on to its
        // finally (a return out of nested finally blocks).
        std::map<int, const CSWFStatement*> forwards;
        for (size_t i = 1; i < operands.caseOffsets.size(); ++i) {
            // A jump to where the code goes on anyway (the step of a for loop
            // a continue leaves for) goes there straight.
            if (base + operands.caseOffsets[i] == continuation) {
                jumps.emplace(int(i), uint32_t(continuation));
                continue;
            }
            const Pos at = program.FirstAtOrAfter(dispatch, base + operands.caseOffsets[i]);
            if (at == program.end()) continue;
            if ((*at)->code == kOpReturnValue || (*at)->code == kOpReturnVoid)
                returns.emplace(int(i), at->get());
            else if (IsStore(**at) && (*at)->children[0]->sourceRegister >= 0 &&
                     (*at)->children[0]->sourceRegister != selector && std::next(at) != program.end() &&
                     (*std::next(at))->code == kOpJump)
                forwards.emplace(int(i), at->get());
            else if ((*at)->code == kOpJump && (*at)->kind == SK_PLAIN && (*at)->offset == base + operands.caseOffsets[i])
                jumps.emplace(int(i), (*at)->target);
        }

        // The protected code leaves through the selector: a normal end shows
        // nothing, a return shows as the return it stands for.
        for (Pos it = program.FirstAtOrAfter(program.begin(), handler.from);
             it != program.end() && (*it)->offset < handler.target; ++it) {
            if (!IsStoreIntoRegister(**it, selector)) continue;
            // The selector's values are integer literals, coerced or not.
            const CSWFOperand& stored = *(*it)->children[1];
            const int value = stored.IsPlainValue() ? stored.GetInt() : -1;
            const Pos next = std::next(it);
            if (next != program.end() && (*next)->code == kOpJump && (*next)->target == finallyStart)
                program.MakeBlock(next, SK_HIDDEN, "");
            if (const auto forward = forwards.find(value); forward != forwards.end()) {
                // The outer try's pass reads it as its own selector's store.
                const CSWFStatement& store = *forward->second;
                (*it)->children[0] = store.children[0]->Clone();
                (*it)->children[1] = store.children[1]->Clone();
                (*it)->text = store.text;
                continue;
            }
            if (const auto jump = jumps.find(value); jump != jumps.end()) {
                // The selector's store stands for the jump the dispatch makes after the finally body.
                (*it)->code = kOpJump;
                (*it)->target = jump->second;
                (*it)->text = "// Jump to " + std::to_string(jump->second);
                (*it)->children.clear();
                continue;
            }
            const auto found = returns.find(value);
            if (found != returns.end() && it != program.begin()) {
                const CSWFStatement& exit = *found->second;
                const Pos kept = std::prev(it);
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
            program.MakeBlock(it, SK_HIDDEN, "");
        }
        // The selector's first value, set before the protected code.
        for (Pos it = program.FirstAtOrAfter(program.begin(), handler.from); it != program.begin();) {
            --it;
            if (IsStoreIntoRegister(**it, selector)) {
                program.MakeBlock(it, SK_HIDDEN, "");
                break;
            }
        }

        // try: unless a try with catches opened there already.
        const Pos from = program.FirstAtOrAfter(program.begin(), handler.from);
        bool opened = false;
        for (Pos it = from; it != program.end() && (*it)->offset == handler.from; ++it)
            opened = opened || (*it)->kind == SK_TRY;
        if (!opened) {
            program.Insert(from, SK_TRY, kBlockCode, handler.from, Keyword("try"), handler.from);
            program.Insert(normalJump, SK_END_TRY, kBlockCode, (*normalJump)->offset, Comment("// end try"),
                           (*normalJump)->offset);
        }
        program.MakeBlock(normalJump, SK_HIDDEN, "");
        for (Pos it = handlerStart; it != program.end() && (*it)->offset < finallyStart; ++it)
            if ((*it)->kind == SK_PLAIN) program.MakeBlock(it, SK_HIDDEN, "");

        // finally, after the ends of the try and its catches.
        Pos body = program.FirstAtOrAfter(handlerStart, finallyStart);
        while (body != program.end() && (*body)->offset == finallyStart &&
               ((*body)->kind == SK_END_CATCH || (*body)->kind == SK_END_TRY))
            ++body;
        const Pos opening =
            program.Insert(body, SK_FINALLY, kBlockCode, finallyStart, Keyword("finally"), finallyStart);
        ended.insert(opening->get());
        program.MakeBlock(dispatch, SK_END_FINALLY, Comment("// end finally"));
        (*dispatch)->code = kBlockCode;
        // What follows the dispatch up to the code after the try: throwing again and the returns.
        for (Pos it = std::next(dispatch); it != program.end() && (*it)->offset < continuation; ++it)
            program.MakeBlock(it, SK_HIDDEN, "");
    }
}

} // namespace kvx::as3
