// What the ActionScript 1/2 action handlers work on while one block of
// actions is decoded: the code and the position in it, the simulated
// operand stack, registers and constant pool, the blocks still open, what
// has been learnt of a class, and the statement program being built.
//
// Readers never fail: bytes past the code end read as zeros. Pops never
// fail either: missing operands read as "null".
#pragma once

#include "as2/class_record.h"
#include "as2/function_literal_records.h"
#include "as2/reachability.h"
#include "script/operand.h"
#include "script/statement.h"
#include "script/statement_program.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvx {

using RegisterSet = std::array<CSWFOperand, 256>;
// The registers a function body hides from the code around it: the number
// and value of each one that was set. Most of the 256 never are.
using SavedRegisters = std::vector<std::pair<uint8_t, CSWFOperand>>;

struct ActionContext {
    using Arguments = std::vector<std::unique_ptr<CSWFOperand>>;

    // One open function body: where it ends and what its end restores.
    struct FunctionEntry {
        uint32_t endOffset = 0;
        int prototypeRegister = 0;
        int constructorRegister = 0;
        // Parameter names the body added to FunctionNameSet.
        size_t namesAdded = 0;
        int tellTargetDepth = 0;
        // Pops inside the body never take operands at or below this depth.
        size_t stackFloor = 0;
        SavedRegisters savedRegisters;
        // What the Jump handler has learnt of the body's bytes, which it only
        // ever turns into Nops: from here to the end all are Nops, and from
        // here on no Return is left. Past the end offset: nothing known yet.
        uint32_t nopTailStart = UINT32_MAX;
        uint32_t returnsClearedFrom = UINT32_MAX;
        CSWFStatement* opening = nullptr;
        // Registers first stored inside an expression, (_loc2 = f()): no
        // statement of the body declares them, so the body begins with var.
        std::vector<std::string> declaredByValue;
    };

    // If actions that may start a conditional expression (a ? b : c). The
    // Jump handler takes the first two stacks, the decode loop the third.
    struct ConditionalCandidateStacks {
        std::vector<size_t> stackDepths;
        std::vector<uint32_t> jumpOffsets;
        std::vector<CSWFStatement*> ifStatements;
    };

    struct PendingConditional {
        uint32_t ifOffset = 0;
        uint32_t jumpOffset = 0;
        uint32_t endOffset = 0;
        // The stack height at the Jump: the join must find one value more.
        size_t jumpDepth = 0;
    };

    struct TryRecord {
        uint32_t tryEnd = 0;
        uint32_t catchEnd = 0;
        uint32_t finallyEnd = 0;
        // Source text, escaped for the output mode.
        std::string caughtName;
        uint8_t catchRegister = 0;
        bool catchInRegister = false;
    };

    // A catch whose value arrives in a register, while nothing has followed
    // its head yet: a local the block starts by naming it names the catch.
    struct CatchInRegister {
        CSWFStatement* head = nullptr;
        uint8_t number = 0;
    };

    ActionContext(const uint8_t* bytes, uint32_t length, int swfVersion);

    // Readers at pc; bytes past the code end read as zeros.
    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    // A NUL-terminated string at pc, decoded to UTF-8; pc moves past the NUL
    // or to the code end.
    std::string ReadString();
    // Below SWF 6 movie strings are in the legacy code page.
    std::string DecodeString(std::string_view bytes) const;
    uint8_t ByteAt(uint64_t offset) const { return offset < codeLength ? codeBytes[offset] : 0; }
    // Runs `read` with pc at the payload of the action at the offset and
    // that action's fields set, then puts pc and the fields back.
    void ReadActionAt(uint32_t offset, const std::function<void()>& read);
    // The code's action records, read once at the first call, before the
    // handlers rewrite any byte.
    const as2::ActionFlow& Flow();
    // Whether a StoreRegister anywhere in the code stores the register: a
    // read before the store (in address order) may follow it in a loop.
    bool CodeStoresRegister(uint8_t number);
    // An offset the renderer walks to: never past the code end.
    uint32_t WithinCode(uint64_t offset) const { return static_cast<uint32_t>(std::min<uint64_t>(offset, codeLength)); }

    // False when a branch just before the current action lands inside it:
    // the action is then skipped up to the branch target (obfuscated code).
    bool CheckJumpIntoAction();

    void PushOperand(std::unique_ptr<CSWFOperand> operand);
    // The top operand, removed. At or below the floor of the innermost open
    // function body the stack is left alone and a fresh "null" comes back.
    std::unique_ptr<CSWFOperand> PopOperand();
    // The top operand, still on the stack. With none above the floor of the
    // innermost open function body, a fresh empty operand that the
    // context keeps but the stack never holds: a body never changes the
    // operands of the code around it.
    CSWFOperand* PeekOperand();
    // Pops up to `count` arguments, the top first; fewer when the stack
    // (above the function floor) runs out, the rest being missing.
    Arguments PopArguments(uint32_t count);
    // A deep copy for Dup and register pushes. Copies multiply what the code
    // built without consuming it, so they count against the run's text
    // budget; past it a copy is one node whose text is the cut marker.
    static std::unique_ptr<CSWFOperand> CopyOperand(const CSWFOperand& source);
    size_t StackFloor() const { return FunctionStack.empty() ? 0 : FunctionStack.back().stackFloor; }

    // Appends a statement and returns it; the list owns it.
    CSWFStatement* AddStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text, uint32_t target);
    // A statement of the current action: its offset, and pc as target.
    CSWFStatement* AddActionStatement(StatementKind kind, uint16_t code, std::string text);
    // A block end at pc, its comment coloured.
    void AddEndStatement(StatementKind kind, std::string_view comment);
    // Numbers a function literal whose opening statement was just added.
    int RegisterFunctionLiteral(CSWFStatement* opening, uint32_t bodyEnd);
    // The first node from `from` on whose offset is not below `offset`, or the list end.
    StatementList::iterator FindStatementAtOrAfter(StatementList::iterator from, uint32_t offset)
    {
        return statementProgram.FirstAtOrAfter(from, offset);
    }
    // Walks back from `from` while the statements are not below `offset`
    // and returns the earliest one so reached; the first node when the list
    // starts at or after `offset`.
    StatementList::iterator FindStatementBackward(StatementList::iterator from, uint32_t offset)
    {
        return statementProgram.WalkBackFrom(from, offset);
    }
    // The first statement at or after the offset, searched from the end.
    StatementList::iterator FindStatementFromEnd(uint32_t offset);

    // At the class's level or in its methods, where this is the instance; a
    // function made inside a method has a this of its own.
    bool InClassOwnCode() const { return ClassFunctionDepth <= 1; }

    StatementProgram statementProgram;
    FunctionLiteralRecords functionLiterals;
    int swfVersion = 0;
    std::vector<uint8_t> codeBytes;
    uint32_t codeLength = 0;
    uint32_t pc = 0;
    uint32_t ActionLength = 0;
    uint32_t ActionStart = 0;

    std::vector<std::string> FunctionNameSet;
    std::deque<FunctionEntry> FunctionStack;
    std::vector<uint32_t> PendingWithEnds;
    int PendingIfFrameLoadedCount = -1;
    ConditionalCandidateStacks ConditionalCandidates;
    std::vector<PendingConditional> PendingConditionals;
    std::vector<uint32_t> PendingLogicalTargets;
    std::vector<uint8_t> PendingLogicalOperators;
    int PcAdjustment = 0;
    std::vector<std::string> constantPool;
    // The paths to the action being decoded ran different ConstantPools.
    bool constantPoolsDisagree = false;
    RegisterSet registers;
    std::deque<std::unique_ptr<CSWFOperand>> operandStack;
    int TellTargetDepth = 0;
    int ActionCounter = 0;
    uint8_t ClassMode = 0;
    uint8_t ClassIsInterface = 0;
    As2ClassRecord ClassRecord;
    // The If that guards the class definition.
    uint32_t ClassGuardOffset = 0;
    std::vector<TryRecord> PendingTryRecords;
    CatchInRegister pendingCatchName;
    std::vector<std::unique_ptr<CSWFOperand>> OrphanOperands;
    int ClassFunctionDepth = 0;
    // The furthest offset a branch decoded so far leads to.
    uint32_t FurthestBranchTarget = 0;
    uint32_t unreachedStart = 0;
    static constexpr std::string_view kUnpairedJoinNote =
        "// Branches join with values no expression pairs: the p-code instead";
    static constexpr std::string_view kPoolsDisagreeNote =
        "// The paths here set different constant pools: the p-code instead, with the indexes";
    static constexpr std::string_view kLoopEnteredInTheMiddleNote =
        "// A jump enters a loop in its middle: the p-code instead";
    // Why no source can mean what the block does (it is then shown as
    // p-code with this note), or empty.
    std::string_view pcodeNote;

private:
    std::optional<as2::ActionFlow> flow_;
    std::optional<std::bitset<256>> storedRegisters_;
};

namespace as2 {

// The handlers name the context's records without its prefix.
using Arguments = ActionContext::Arguments;
using FunctionEntry = ActionContext::FunctionEntry;
using ConditionalCandidateStacks = ActionContext::ConditionalCandidateStacks;
using PendingConditional = ActionContext::PendingConditional;
using TryRecord = ActionContext::TryRecord;
using CatchInRegister = ActionContext::CatchInRegister;

} // namespace as2

} // namespace kvx
