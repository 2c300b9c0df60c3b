// Decodes assembled action code and shows the decoder's state to the tests.
#pragma once

#include "as2/action_decompiler.h"
#include "support/as2_source.h"

#include <string>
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

    using CSWFActionDecompiler::ActionCounter;
    using CSWFActionDecompiler::codeBytes;
    using CSWFActionDecompiler::ClassRecord;
    using CSWFActionDecompiler::ConditionalCandidates;
    using CSWFActionDecompiler::FunctionNameSet;
    using CSWFActionDecompiler::FunctionStack;
    using CSWFActionDecompiler::operandStack;
    using CSWFActionDecompiler::PendingConditionals;
    using CSWFActionDecompiler::PendingIfFrameLoadedCount;
    using CSWFActionDecompiler::PendingLogicalTargets;
    using CSWFActionDecompiler::PendingTryRecords;
    using CSWFActionDecompiler::PendingWithEnds;
    using CSWFActionDecompiler::registers;
    using CSWFActionDecompiler::statementProgram;
    using CSWFActionDecompiler::TellTargetDepth;
    using FunctionEntry = CSWFActionDecompiler::FunctionEntry;
    using PendingConditional = CSWFActionDecompiler::PendingConditional;
    using TryRecord = CSWFActionDecompiler::TryRecord;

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
