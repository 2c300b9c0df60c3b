// Decodes assembled action code and shows the decoder's state to the tests.
#pragma once

#include "as2/action_decompiler.h"
#include "as2/expression_builders.h"
#include "support/as2_source.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvx {

namespace test {

// The decoder with its block stacks open to the tests, so the loop's
// closing rules can be shown before the handlers that fill them exist.
class DecompilerProbe : public CSWFActionDecompiler {
public:
    explicit DecompilerProbe(const std::vector<uint8_t>& code, int swfVersion = 6)
        : CSWFActionDecompiler(code.data(), static_cast<uint32_t>(code.size()), swfVersion)
    {
    }

    using FunctionEntry = ActionContext::FunctionEntry;
    using PendingConditional = ActionContext::PendingConditional;
    using TryRecord = ActionContext::TryRecord;

    int& ActionCounter = context_.ActionCounter;
    std::vector<uint8_t>& codeBytes = context_.codeBytes;
    As2ClassRecord& ClassRecord = context_.ClassRecord;
    ActionContext::ConditionalCandidateStacks& ConditionalCandidates = context_.ConditionalCandidates;
    std::vector<std::string>& FunctionNameSet = context_.FunctionNameSet;
    std::deque<FunctionEntry>& FunctionStack = context_.FunctionStack;
    std::deque<std::unique_ptr<CSWFOperand>>& operandStack = context_.operandStack;
    std::vector<PendingConditional>& PendingConditionals = context_.PendingConditionals;
    int& PendingIfFrameLoadedCount = context_.PendingIfFrameLoadedCount;
    std::vector<uint32_t>& PendingLogicalTargets = context_.PendingLogicalTargets;
    std::vector<TryRecord>& PendingTryRecords = context_.PendingTryRecords;
    std::vector<uint32_t>& PendingWithEnds = context_.PendingWithEnds;
    RegisterSet& registers = context_.registers;
    StatementProgram& statementProgram = context_.statementProgram;
    int& TellTargetDepth = context_.TellTargetDepth;

    void PushOperand(std::unique_ptr<CSWFOperand> operand) { context_.PushOperand(std::move(operand)); }
    CSWFStatement* AddCallStatement(uint16_t code, std::string_view name, uint32_t count)
    {
        return as2::AddCallStatement(context_, code, name, count);
    }
    StatementList::iterator FindStatementAtOrAfter(StatementList::iterator from, uint32_t offset)
    {
        return context_.FindStatementAtOrAfter(from, offset);
    }
    StatementList::iterator FindStatementBackward(StatementList::iterator from, uint32_t offset)
    {
        return context_.FindStatementBackward(from, offset);
    }

    // Opens a function body as a function definition does: the operands
    // on the stack now belong to the caller.
    FunctionEntry& OpenFunctionBody(uint32_t endOffset)
    {
        FunctionEntry entry;
        entry.endOffset = endOffset;
        entry.stackFloor = operandStack.size();
        entry.tellTargetDepth = TellTargetDepth;
        FunctionStack.push_back(std::move(entry));
        return FunctionStack.back();
    }

    std::vector<std::string> StackTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& operand : operandStack) texts.push_back(operand->text);
        return texts;
    }
};

inline std::vector<std::string> Texts(const StatementList& statements)
{
    std::vector<std::string> texts;
    for (const auto& statement : statements) texts.push_back(statement->text);
    return texts;
}

// The raw statement texts of the code.
inline std::vector<std::string> DecodeTexts(const std::vector<uint8_t>& code, int swfVersion = 6)
{
    CSWFActionDecompiler decompiler(code.data(), static_cast<uint32_t>(code.size()), swfVersion);
    decompiler.Decompile(true);
    return Texts(decompiler.GetStatements());
}

} // namespace test

} // namespace kvx
