// The structuring passes in the order they run, over the statements and what
// decoding learnt, and what the statements say when they do not mean what
// the code does.
#include "as3/as3_decompiler.h"
#include "as3/conditional_expressions.h"

#include "as3/passes/structuring_passes.h"
#include "script/block_repair.h"
#include "script/code_formatter.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

namespace {

// The last step over any body's statements, structured or not.
void RepairNesting(StatementProgram& program, size_t codeEnd)
{
    RepairBlockNesting(program.Statements(), program.Index(), uint32_t(codeEnd), FinallyEnd::kCatchEndToo);
}

} // namespace

As3DecodeFacts CAS3Decompiler::DecodeFacts() const
{
    std::span<const AS3ExceptionInfo> handlers;
    const AS3MethodInfo* method = context_.GetMethodInfo();
    if (method && !method->bodies.empty() && method->bodies.front()) handlers = method->bodies.front()->exceptions;
    return {context_.body, context_.branchTargets, context_.localTypes, handlers, context_.filterSources};
}

void CAS3Decompiler::RunStructuringPasses()
{
    context_.program.StartPasses();
    const As3DecodeFacts facts = DecodeFacts();
    kvx::as3::SwitchOpenings switchOpenings;
    kvx::as3::EndedFinallyBlocks endedFinally;
    // Once the work is spent the body is written as p-code: the passes left would only walk it.
    const auto run = [&](auto&& pass) {
        if (!context_.program.WorkSpent()) pass();
    };
    run([&] { kvx::as3::StructureSelectorFinally(context_.program, facts, endedFinally); });
    // Before the loops: its comparisons branch back like a loop's test.
    run([&] { kvx::as3::StructureCompareChainSwitch(context_.program); });
    run([&] { StructureLoops(); });
    run([&] { StructureForIn(); });
    run([&] { StructureSwitch(switchOpenings); });
    run([&] { StructureFinally(switchOpenings, endedFinally); });
    // After the finally pass, which reads the lookupswitch that ends a finally block.
    run([&] { kvx::as3::StructureJumpTableSwitch(context_.program, facts); });
    run([&] { kvx::as3::StructureLabelledBlocks(context_.program, facts); });
    run([&] { kvx::as3::StructureLoopExits(context_.program); });
    run([&] { StructureBreakContinue(); });
    run([&] { StructureIfElse(); });
    run([&] { JoinElseIf(); });
    run([&] { kvx::as3::JoinFallThroughCases(context_.program); });
    run([&] { kvx::as3::StructureXmlFilters(context_.program, facts, context_.localDeclarations); });
    // After the filters, whose result a kept return may hold.
    run([&] { kvx::as3::FoldKeptReturns(context_.program, facts, context_.localDeclarations); });
    run([&] { kvx::as3::StructureForLoops(context_.program); });
    RepairNesting(context_.program, context_.code.size());
    context_.program.EndPasses();
}

void CAS3Decompiler::RepairListedNesting()
{
    context_.program.StartPasses();
    RepairNesting(context_.program, context_.code.size());
    context_.program.EndPasses();
}

void CAS3Decompiler::StructureLoops() { kvx::as3::StructureLoops(context_.program); }

void CAS3Decompiler::StructureForIn() { kvx::as3::StructureForIn(context_.program, context_.localDeclarations); }

void CAS3Decompiler::StructureSwitch(kvx::as3::SwitchOpenings& openings)
{
    kvx::as3::StructureSwitch(context_.program, DecodeFacts(), openings);
}

void CAS3Decompiler::StructureFinally(const kvx::as3::SwitchOpenings& openings, kvx::as3::EndedFinallyBlocks& ended)
{
    kvx::as3::StructureFinally(context_.program, openings, ended);
}

void CAS3Decompiler::StructureBreakContinue() { kvx::as3::StructureBreakContinue(context_.program); }

void CAS3Decompiler::StructureIfElse() { kvx::as3::StructureIfElse(context_.program); }

void CAS3Decompiler::JoinElseIf() { kvx::as3::JoinElseIf(context_.program); }

// "break label1;" gives "label1", "labelN:" too; "" for a text without one.
static std::string LabelOf(const std::string& text)
{
    const std::string plain = CCodeFormatter::GetInstance()->StripColorSpans(text);
    const size_t start = plain.starts_with("break ") ? 6 : plain.starts_with("continue ") ? 9 : 0;
    const size_t end = plain.find_first_of(";:", start);
    if (end == std::string::npos || !plain.substr(start).starts_with("label")) return {};
    return plain.substr(start, end - start);
}

// The offset of the first break or continue that no loop, switch or
// labelled block around it can take, or case outside its switch: passes that
// gave up part way leave them, and the compiler refuses them.
static std::optional<uint32_t> StrayJumpOffset(const StatementList& statements)
{
    // Most bodies hold none of them: no walk over their blocks.
    const auto jumps = [](const auto& statement) {
        const uint16_t kind = statement->kind;
        return kind == SK_BREAK || kind == SK_CONTINUE || kind == SK_CASE || kind == SK_DEFAULT;
    };
    if (std::none_of(statements.begin(), statements.end(), jumps)) return std::nullopt;
    struct Open {
        uint16_t kind;
        std::string label;
    };
    std::vector<Open> open;
    std::string pendingLabel;
    const auto takes = [&](bool isBreak, const std::string& label) {
        for (auto block = open.rbegin(); block != open.rend(); ++block) {
            if (block->kind == SK_FUNCTION || block->kind == SK_FUNCTION_LITERAL) return false;
            const bool loop =
                block->kind == SK_DO || block->kind == SK_WHILE || block->kind == SK_FOR || block->kind == SK_FOR_IN;
            const bool kind = loop || (isBreak && (block->kind == SK_SWITCH || block->kind == SK_BLOCK));
            if (kind && (label.empty() ? block->kind != SK_BLOCK : block->label == label)) return true;
        }
        return false;
    };
    for (const auto& statement : statements) {
        const uint16_t kind = statement->kind;
        const bool stray = ((kind == SK_BREAK || kind == SK_CONTINUE) && !takes(kind == SK_BREAK, LabelOf(statement->text))) ||
                           ((kind == SK_CASE || kind == SK_DEFAULT) && (open.empty() || open.back().kind != SK_SWITCH));
        if (stray) return statement->offset;
        const bool closes = statement->IsBlockClose();
        if (closes && !open.empty()) open.pop_back();
        if (statement->IsBlockOpen() || kind == SK_ELSE || kind == SK_ELSE_IF) {
            open.push_back({kind, kind == SK_BLOCK ? LabelOf(statement->text) : std::move(pendingLabel)});
            pendingLabel.clear();
        } else if (closes) {
            pendingLabel.clear();
        } else if (kind == SK_PLAIN && statement->code == kOpLabel) {
            // A loop's label may stand before the statements that set up its first pass.
            pendingLabel = LabelOf(statement->text);
        }
    }
    return std::nullopt;
}

std::string CAS3Decompiler::UnstructuredReason() const
{
    if (context_.withoutSource >= 0) {
        std::string name;
        AppendAs3OpcodeName(name, context_.code[size_t(context_.withoutSource)]);
        name.erase(0, std::string_view("_as3_").size());
        return "the instruction " + name + " at " + std::to_string(context_.withoutSource) +
               " has no source form that compiles back to it";
    }
    // The passes stopped part way: what they left may not mean what the code does.
    if (context_.program.WorkSpent()) return "structuring it takes more work than a body of its length may";
    if (context_.branchInExpression >= 0)
        return "the branch at " + std::to_string(context_.branchInExpression) + " lies inside an expression";
    for (const auto& statement : context_.program.Statements()) {
        if (statement->kind == SK_PLAIN && statement->code == kOpLookupSwitch)
            return "the jump table at " + std::to_string(statement->offset) + " is not laid out as a switch";
        // A jump left over is a comment: the passes decided it falls through.
        if (IsConditionalBranch(*statement))
            return "the branch at " + std::to_string(statement->offset) + " to " + std::to_string(statement->target) +
                   " is not structured";
    }
    if (const std::optional<uint32_t> stray = StrayJumpOffset(context_.program.Statements()))
        return "the jump at " + std::to_string(*stray) + " leaves no loop or switch";
    return {};
}

} // namespace kvx
