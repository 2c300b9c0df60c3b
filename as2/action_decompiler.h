// Decompiles one block of ActionScript 1/2 action records (a frame's,
// button condition's, clip event's or init clip's actions) into statements.
//
// The decode loop hands each action to its handler through one table
// (action_table.h); the handlers (action_handlers.h) simulate the player's
// operand stack with expression nodes in the decoding context and append
// statements. Block ends that the action format gives only as byte offsets
// are closed by the loop when it reaches them; the structuring passes then
// turn the flat statements into blocks. Malformed code is never an error:
// missing operands read as "null", lengths past the end are cut, unknown
// actions are skipped.
#pragma once

#include "as2/action_context.h"
#include "as2/init_assignment.h"
#include "as2/pcode_listing.h"
#include "script/statement.h"
#include "script/statement_program.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class CSWFActionDecompiler {
public:
    CSWFActionDecompiler(const uint8_t* bytes, uint32_t length, int swfVersion);
    virtual ~CSWFActionDecompiler();

    CSWFActionDecompiler(const CSWFActionDecompiler&) = delete;
    CSWFActionDecompiler& operator=(const CSWFActionDecompiler&) = delete;

    // Called once per instance. With stopAfterDecoding the list keeps the
    // handlers' statements in code order; otherwise the structuring passes
    // run over it.
    void Decompile(bool stopAfterDecoding);
    // Called instead of Decompile: the plain assignments of a component
    // clip's initial actions, in code order. Only Push, ConstantPool,
    // GetMember, SetMember, InitArray, InitObject and SetVariable are read,
    // on a stack of the collector's own; every record has a name.
    void CollectInitAssignments(std::vector<InitAssignment>& output);
    uint32_t GetCodeEnd() const { return context_.codeLength; }
    // Where decoding stopped at an End action that nothing branches past:
    // the player runs none of the actions from here on. The code end when
    // the walk went through.
    uint32_t GetUnreachedStart() const { return context_.unreachedStart; }
    // Why the block shows as p-code, or empty for source.
    std::string_view GetPcodeNote() const { return context_.pcodeNote; }
    const StatementList& GetStatements() const { return context_.statementProgram.Statements(); }

    // Set by the member handlers when the block defines an ActionScript 2 class.
    uint8_t GetClassMode() const { return context_.ClassMode; }
    const std::string& GetClassPath() const { return context_.ClassRecord.ClassPath; }

    // Numbers a function literal whose opening statement was just added.
    int RegisterFunctionLiteral(CSWFStatement* opening, uint32_t bodyEnd)
    {
        return context_.RegisterFunctionLiteral(opening, bodyEnd);
    }
    const FunctionLiteralRecords& GetFunctionLiterals() const { return context_.functionLiterals; }

    // The p-code listing: one hidden statement per action, with branch
    // targets entered in the label map. Called instead of Decompile.
    // Lines that show no target carry kNoListingTarget (a branch may target offset 0).
    void WriteListing(bool withRawBytes) { as2::WriteListing(context_, listing_, withRawBytes); }
    void WriteListingAll() { WriteListing(true); }
    const StatementList& GetListing() const { return listing_.lines; }
    ListingLabels& GetListingLabels() { return listing_.labels; }

    // Appends a statement and returns it; the list owns it.
    CSWFStatement* AddStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text, uint32_t target)
    {
        return context_.AddStatement(kind, code, offset, std::move(text), target);
    }

    // Re-kinds one statement of the structuring passes and writes its text
    // (loop, if and else heads, ends, break and continue).
    void SetStatementKind(StatementList::iterator node, uint16_t kind);
    // "(a = 1);": an assignment used as a value, written on its own.
    static bool IsParenthesizedAssignment(const CSWFStatement& statement);

protected:
    // The structuring passes (as2/passes) over this block's statements, in
    // the order Decompile runs them.
    void BuildDoWhileLoops();
    void BuildWhileLoops();
    void BuildForInLoops();
    void BuildForLoops();
    void BuildSwitches();
    void BuildBreakContinue();
    void BuildIfElse();
    void MergeElseIf();
    void CollapseAssignments();
    void MergeGotoAndPlay();
    void CloseOpenBlocks();
    // Only in class mode.
    void RebuildClass();

    ActionContext context_;
    ListingState listing_;

private:
    void RunStructuringPasses();
};

} // namespace kvx
