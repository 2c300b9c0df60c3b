#include "as3/as3_decompiler.h"
#include "as3/stack_handlers.h"
#include "as3/property_handlers.h"
#include "as3/call_handlers.h"
#include "as3/branch_handlers.h"
#include "as3/catch_and_call_handlers.h"
#include "as3/conditional_expressions.h"
#include "as3/local_declarations.h"
#include "as3/operator_handlers.h"

#include "as3/opcode_codes.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/as3_operand.h"
#include "as3/source_writer.h"
#include "script/operand_copy.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <utility>

namespace kvx {

CAS3Decompiler::CAS3Decompiler(AS3SourceWriter* writer, std::ostream* out, std::vector<uint8_t> code)
    : writer_(writer), out_(out), context_(writer, std::move(code))
{
}

CAS3Decompiler::~CAS3Decompiler() = default;

bool CAS3Decompiler::WriteListing(bool withRawBytes)
{
    As3PcodePrinter(writer_, context_.GetMethodInfo(), context_.code, context_.body).Print(withRawBytes, listing_, labels_);
    return true;
}

// The kvx:: prefix is needed here and below: an unqualified call would find the member of the same
// name and not the free function.
void CAS3Decompiler::StoreLocal(uint32_t index) { kvx::StoreLocal(context_, index); }

void CAS3Decompiler::BuildUnary(OperatorCode op, bool prefix) { kvx::BuildUnary(context_, op, prefix); }

void CAS3Decompiler::BuildBinary(OperatorCode op) { kvx::BuildBinary(context_, op); }

std::string CAS3Decompiler::FormatPropertyName(const AS3Multiname& multiname, bool hasObject, bool isSuper,
                                              As3PropertyParts* parts)
{
    return kvx::FormatPropertyName(context_, multiname, hasObject, isSuper, parts);
}

std::string CAS3Decompiler::BuildArgumentList(uint32_t count, bool popOrder,
                                              std::vector<std::unique_ptr<CSWFOperand>>* keep)
{
    return kvx::BuildArgumentList(context_, count, popOrder, keep);
}

void CAS3Decompiler::BuildPropertyCall(uint32_t argumentCount, uint32_t multiname, bool isSuper)
{
    kvx::BuildPropertyCall(context_, argumentCount, multiname, isSuper);
}

void CAS3Decompiler::EmitVoidCall(uint8_t opcode, uint32_t argumentCount, uint32_t multiname, bool isSuper)
{
    kvx::EmitVoidCall(context_, opcode, argumentCount, multiname, isSuper);
}

void CAS3Decompiler::BuildConditionalBranch(OperatorCode op, bool negate, uint8_t code, int32_t offset)
{
    kvx::BuildConditionalBranch(context_, op, negate, code, offset);
}

void CAS3Decompiler::WriteText(std::string_view text)
{
    // With no output stream the text is dropped.
    if (out_) out_->write(text.data(), std::streamsize(text.size()));
}

bool CAS3Decompiler::Decompile(bool stopAfterDecoding)
{
    // Named so that it lives until the function returns; an unnamed object would be gone after
    // this line.
    const kvx::ExpressionTextBudget textBudget(context_.code.size());
    // A handler starts with the scope stack the method started with and the
    // exception alone on the operand stack.
    ScanLocalTypes(context_);
    std::span<const AS3ExceptionInfo> handlers;
    if (const AS3MethodInfo* method = context_.GetMethodInfo(); method && !method->bodies.empty())
        handlers = method->bodies.front()->exceptions;
    context_.branchTargets = context_.body.BranchTargets(handlers);
    // Known before decoding: super() asks whether anything shown precedes it.
    if (const AS3MethodInfo* method = context_.GetMethodInfo()) context_.entryStores = kvx::ReadEntryStores(*method);
    bool fallsOff = false;
    // Operand count at the point where unreachable code began; empty while the code can be
    // reached.
    std::optional<size_t> unreachableDepth;
    std::map<uint32_t, const AS3ExceptionInfo*> handlerStarts;
    // If two handlers share a target, emplace keeps the first.
    for (const AS3ExceptionInfo& handler : handlers) handlerStarts.emplace(handler.target, &handler);
    const std::vector<As3Instruction>& instructions = context_.body.Instructions();
    for (size_t next = 0; next < instructions.size();) {
        const As3Instruction& instruction = instructions[next];
        const uint32_t at = instruction.offset;
        if (const auto start = handlerStarts.find(at); start != handlerStarts.end()) {
            context_.ClearScopeStack();
            context_.operands.clear();
            const std::string variable = context_.names.ResolveName(start->second->varName);
            // The exception is the one value a handler finds on the stack, so something is pushed
            // even when it has no name.
            context_.PushOperand(variable.empty() ? kvx::MakeAs3Null() : MakeCappedAs3Operand(variable, VT_OBJECT, OF_ENUMERATION));
        }
        // At the first instruction at or past the end: an end inside an instruction still ends the block.
        while (!context_.openCatches.empty() && context_.openCatches.back().end >= 0 && context_.openCatches.back().end <= int64_t(at))
            CloseCatch(context_, at);
        CloseExpressionsEndingAt(context_, int64_t(at));

        context_.BeginInstruction(instruction);
        // Code nothing continues at never runs: the values it leaves are not
        // on the stack of the code that is reached next.
        if (context_.branchTargets[context_.instructionOffset]) {
            // With 2 values on the stack when the unreachable stretch began and 3 now, one is
            // popped.
            if (unreachableDepth) while (context_.operands.size() > *unreachableDepth) context_.operands.pop_back();
            // A catch handler's scopes, popped before its jump out, are not
            // those of the code after it.
            if ((fallsOff || unreachableDepth) && !handlerStarts.contains(at)) TakeScopesKeptFor(at);
            unreachableDepth.reset();
        } else if (fallsOff && !unreachableDepth) {
            // Recorded at the first instruction only. fallsOff goes back to false inside the
            // stretch, for example at a push after a return, and this value then keeps marking it
            // until a branch target clears it.
            unreachableDepth = context_.operands.size();
        }
        fallsOff = EndsStraightLine(context_.opcode);
        // Taken before the handler reads its operands, because jumpAdjustment counts from here:
        // position 10 with an adjustment of 6 resumes at offset 16.
        const size_t afterOpcode = context_.Pc();
        As3OpcodeTable[context_.opcode].handler(context_);
        // Done after the handler, so that the scopes kept include what this instruction did to
        // them.
        KeepScopesForTargets(instruction);
        // Every handler reads its instruction's operands: the next one follows.
        ++next;
        if (context_.jumpAdjustment != 0) {
            next = context_.body.IndexAt(std::min(context_.code.size(), afterOpcode + size_t(context_.jumpAdjustment)));
            context_.jumpAdjustment = 0;
        }
    }
    context_.EndInstructions();
    // A block whose end lies past the code ends with it.
    while (!context_.openCatches.empty()) CloseCatch(context_, uint32_t(context_.code.size()));
    // These three passes run even when decoding alone was asked for.
    UntypeRedeclaredLocals(context_);
    HideEntryStores(context_);
    DeclareNestedFunctions(context_);
    // A body listed as p-code needs no structure.
    if (!stopAfterDecoding && context_.withoutSource < 0) {
        RunStructuringPasses();
        OrderLocalDeclarations(context_);
        DeclareHoistedLocals(context_);
    } else if (!stopAfterDecoding) {
        RepairListedNesting();
    }
    return true;
}

// Saves the scope state for each place this instruction can jump forward to. A jump back goes to
// code the walk has already passed, so an instruction at 20 with targets 8 and 44 keeps a state
// for 44 alone.
void CAS3Decompiler::KeepScopesForTargets(const As3Instruction& instruction)
{
    context_.body.VisitTargets(instruction, [&](int64_t target) {
        if (target <= int64_t(instruction.offset) || target > int64_t(context_.code.size())) return;
        const auto order = uint32_t(scopesAtTargets_.size());
        scopesAtTargets_.emplace_back(uint32_t(target), order, context_.KeepScopes());
        // std::greater makes this a min-heap with the offset compared first, so the nearest target
        // is at the front.
        std::push_heap(scopesAtTargets_.begin(), scopesAtTargets_.end(), std::greater<>());
    });
}

// Restores the scopes saved for this offset and discards entries at or below it. With entries for
// 40, 60 and 60, offset 60 drops the first, restores the state of the front 60 and removes both;
// with none for the offset the current scopes stay.
void CAS3Decompiler::TakeScopesKeptFor(uint32_t offset)
{
    // Targets are reached in rising order: those passed are done with.
    std::optional<uint64_t> version;
    while (!scopesAtTargets_.empty() && std::get<0>(scopesAtTargets_.front()) <= offset) {
        if (std::get<0>(scopesAtTargets_.front()) == offset && !version)
            version = std::get<2>(scopesAtTargets_.front());
        std::pop_heap(scopesAtTargets_.begin(), scopesAtTargets_.end(), std::greater<>());
        scopesAtTargets_.pop_back();
    }
    if (version) context_.RestoreScopes(*version);
}

} // namespace kvx
