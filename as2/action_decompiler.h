// Decompiles one block of ActionScript 1/2 action records (a frame's,
// button condition's, clip event's or init clip's actions) into statements.
//
// The decode loop hands each action to its handler through one table
// (action_table.h); the handlers simulate the player's operand stack with
// expression nodes and append statements. Block ends that the action format
// gives only as byte offsets are closed by the loop when it reaches them.
// Malformed code is never an error: missing operands read as "null",
// lengths past the end are cut, unknown actions are skipped.
#pragma once

#include "as2/class_record.h"
#include "as2/init_assignment.h"
#include "script/operand.h"
#include "script/operator_code.h"
#include "script/statement.h"
#include "script/statement_program.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvx {

class CSWFActionDecompiler;

// Runs with pc at the first payload byte of the current action; the loop
// moves pc to the end of the payload afterwards, whatever the handler read.
using ActionHandler = void (CSWFActionDecompiler::*)();

// Appends an action's operands to its p-code line; runs with pc at the
// first payload byte, like a handler.
using ListingOperands = void (CSWFActionDecompiler::*)(CSWFStatement& line);

struct As2ActionInfo {
    uint8_t code;
    const char* name;
    // Null for an action not decoded into statements: it runs the empty default.
    ActionHandler handler;
    // Null for an action whose p-code line shows no operands.
    ListingOperands listOperands = nullptr;
};

using ListingLabels = std::map<uint32_t, int>;
inline constexpr uint32_t kNoListingTarget = UINT32_MAX;

// The function literals met while decoding, numbered from 0: the opening
// statement of each and the offset where its body ends.
struct FunctionLiteralRecords {
    std::vector<CSWFStatement*> openings;
    std::vector<uint32_t> bodyEnds;
};
using RegisterSet = std::array<CSWFOperand, 256>;
// The registers a function body hides from the code around it: the number
// and value of each one that was set. Most of the 256 never are.
using SavedRegisters = std::vector<std::pair<uint8_t, CSWFOperand>>;

class CSWFActionDecompiler {
public:
    using Arguments = std::vector<std::unique_ptr<CSWFOperand>>;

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
    uint32_t GetCodeEnd() const { return codeLength; }
    // Where decoding stopped at an End action that nothing branches past:
    // the player runs none of the actions from here on. The code end when
    // the walk went through.
    uint32_t GetUnreachedStart() const { return unreachedStart; }
    const StatementList& GetStatements() const { return statementProgram.Statements(); }

    // Set by the member handlers when the block defines an ActionScript 2 class.
    uint8_t GetClassMode() const { return ClassMode; }
    const std::string& GetClassPath() const { return ClassRecord.ClassPath; }

    // Numbers a function literal whose opening statement was just added.
    int RegisterFunctionLiteral(CSWFStatement* opening, uint32_t bodyEnd);
    const FunctionLiteralRecords& GetFunctionLiterals() const { return functionLiterals; }

    // The p-code listing: one hidden statement per action, with branch
    // targets entered in the label map. Called instead of Decompile.
    // Lines that show no target carry kNoListingTarget (a branch may target offset 0).
    void WriteListing(bool withRawBytes);
    void WriteListingAll() { WriteListing(true); }
    const StatementList& GetListing() const { return listingLines; }
    ListingLabels& GetListingLabels() { return ListingLabelMap; }

    // Every named action, in code order. The handler table and the name
    // table (action_table.h) are built from it.
    static std::span<const As2ActionInfo> NamedActions();

    // Appends a statement and returns it; the list owns it.
    CSWFStatement* AddStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text, uint32_t target);
    void PushOperand(std::unique_ptr<CSWFOperand> operand);
    // The top operand, removed. At or below the floor of the innermost open
    // function body the stack is left alone and a fresh "null" comes back.
    std::unique_ptr<CSWFOperand> PopOperand();
    // The top operand, still on the stack. With none above the floor of the
    // innermost open function body, a fresh empty operand that the
    // decompiler keeps but the stack never holds: a body never changes the
    // operands of the code around it.
    CSWFOperand* PeekOperand();

    // Readers at pc; bytes past the code end read as zeros.
    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    // A NUL-terminated string at pc, decoded to UTF-8; pc moves past the NUL
    // or to the code end.
    std::string ReadString();
    // Below SWF 6 movie strings are in the legacy code page.
    std::string DecodeString(std::string_view bytes) const;
    static std::string EscapeString(std::string_view text, bool quote);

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

    // False when a branch just before the current action lands inside it:
    // the action is then skipped up to the branch target (obfuscated code).
    bool CheckJumpIntoAction();

    // Re-kinds one statement of the structuring passes and writes its text
    // (loop, if and else heads, ends, break and continue).
    void SetStatementKind(StatementList::iterator node, uint16_t kind);
    // "(a = 1);": an assignment used as a value, written on its own.
    static bool IsParenthesizedAssignment(const CSWFStatement& statement);

    // Pops the right and then the left operand and pushes the operator node;
    // unquote makes the SWF 4 string operands plain text.
    void BuildBinaryOperation(OperatorCode op, bool unquote);
    void BuildUnaryOperation(OperatorCode op, bool prefix);
    // A plain statement "name (arguments);" with `count` popped arguments,
    // the first popped one last. Missing arguments read "null" and are not
    // among the statement's children.
    CSWFStatement* AddCallStatement(uint16_t code, std::string_view name, uint32_t count);
    // Pushes "name(arguments)"; with popOrder the first popped argument comes first.
    void PushCallExpression(std::string_view name, uint32_t count, bool popOrder);
    // Appends the texts of `count` popped arguments joined by ", ", a string
    // in its colour; missing ones read "null". Built in place: the list may
    // be as long as the expression cap.
    void AppendArgumentList(std::string& out, uint32_t count, bool popOrder);

protected:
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


    // The loop's own handlers.
    void ActionEnd();
    void ActionNop();
    void ActionEmpty() {}

    // Push and stack actions.
    void ActionPush();
    void ActionConstantPool();
    void ActionPop();
    void ActionPushDuplicate();
    void ActionStackSwap();
    void ActionEnumerate();
    void ActionEnumerate2();
    void ActionCastOp();
    // Operator and function-style actions, parameterised by the action code.
    void ActionOperator();
    void ActionFunctionStyle();

    // Movie control, property and URL actions.
    void ActionCallStatement();
    void ActionGotoFrame();
    void ActionGotoFrame2();
    void ActionGotoLabel();
    void ActionGetUrl();
    void ActionGetUrl2();
    void ActionGetProperty();
    void ActionSetProperty();
    void ActionCloneSprite();
    void ActionStartDrag();
    void ActionCall();
    void ActionSetTarget();
    void ActionSetTarget2();
    void ActionWaitForFrame();
    void ActionWaitForFrame2();

    // Variable, register and member actions.
    void ActionGetVariable();
    void ActionSetVariable();
    void ActionDefineLocal();
    void ActionDefineLocal2();
    void ActionStoreRegister();
    void ActionGetMember();
    void ActionSetMember();
    void ActionDelete();
    void ActionDelete2();
    void ActionInitArray();
    void ActionInitObject();

    // Function definition and call actions.
    void ActionDefineFunction();
    void ActionDefineFunction2();
    void ActionReturn();
    void ActionCallFunction();
    void ActionCallMethod();
    void ActionNewObject();
    void ActionNewMethod();

    // Branch and block actions.
    void ActionIf();
    void ActionJump();
    void ActionWith();
    void ActionTry();
    void ActionThrow();

    // The class definition actions.
    void ActionExtends();
    void ActionImplements();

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

    // GetMember of the global class object right before the If that guards
    // its definition: class mode starts, or the class path grows by a package.
    void RecognizeClass(const CSWFOperand& object, const CSWFOperand& name);
    // A read of the class by its path right before Not, Not, If, when the
    // code after the If defines the class at that path (MTASC's guard).
    void RecognizeClassGuardedByName(std::string_view path);
    // One action of the code, read without running it.
    struct PeekedAction {
        uint8_t code = 0;
        uint64_t payload = 0;
        uint64_t length = 0;
        uint64_t next = 0;
    };
    PeekedAction PeekAction(uint64_t at) const;
    // The name a Push of one string or pool entry pushes; empty for any other Push.
    std::string PushedName(const PeekedAction& push) const;
    // Where the member, register and call handlers branch off in class mode.
    // Each returns true when it has done the handler's work itself.
    bool ClassGetMember(CSWFOperand& object, const CSWFOperand& name);
    bool ClassSetMember(std::unique_ptr<CSWFOperand>& object, std::unique_ptr<CSWFOperand>& name,
                        std::unique_ptr<CSWFOperand>& value);
    bool ClassKeepsRegister(uint8_t number, const CSWFOperand& value);
    // Hides the return of the getter's value that the compiler ends a setter with.
    void HideSettersOwnReturn(const CSWFStatement& setter, std::string_view property);
    // At the class's level or in its methods, where this is the instance; a
    // function made inside a method has a this of its own.
    bool InClassOwnCode() const { return ClassFunctionDepth <= 1; }
    // At the class's own level: the register r holds the prototype.
    void KeepPrototypeIn(uint8_t number);
    // A call of the compiler's own set-up of a class at its own level: a
    // function (no object) or a method of the class's register.
    bool IsClassSetUpCall(const CSWFOperand* object, const std::string& function) const;
    // A property read through its getter: accessors define it, here or in a base class.
    void NoteAccessorProperty(const std::string& property);
    // Records a member named on `objectText` (delete).
    void NoteClassMember(std::string_view objectText, const CSWFOperand& name);
    // object.name = value (object[name] = value when bracket is asked for),
    // in the assignment forms of SetVariable.
    void AssignMember(std::unique_ptr<CSWFOperand> object, std::unique_ptr<CSWFOperand> name,
                      std::unique_ptr<CSWFOperand> value, bool bracket);

    // A count taken from an operand, within the element-count cap.
    static uint32_t CapElementCount(int64_t count);

    // Pops up to `count` arguments, the top first; fewer when the stack
    // (above the function floor) runs out, the rest being missing.
    Arguments PopArguments(uint32_t count);

    // A deep copy for Dup and register pushes. Copies multiply what the code
    // built without consuming it, so they count against the run's text
    // budget; past it a copy is one node whose text is the cut marker.
    std::unique_ptr<CSWFOperand> CopyOperand(const CSWFOperand& source);

    StatementProgram statementProgram;
    StatementList listingLines;
    ListingLabels ListingLabelMap;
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

private:
    friend const std::array<ActionHandler, 256>& As2ActionTable();
    static const As2ActionInfo kNamedActions[];

    // Operand texts of the p-code lines (pcode_listing.cpp).
    void ListGotoFrame(CSWFStatement& line);
    void ListGetUrl(CSWFStatement& line);
    void ListStoreRegister(CSWFStatement& line);
    void ListConstantPool(CSWFStatement& line);
    void ListWaitForFrame(CSWFStatement& line);
    void ListQuotedName(CSWFStatement& line);
    void ListWaitForFrame2(CSWFStatement& line);
    void ListDefineFunction2(CSWFStatement& line);
    void ListTry(CSWFStatement& line);
    void ListWith(CSWFStatement& line);
    void ListPush(CSWFStatement& line);
    void ListJump(CSWFStatement& line);
    void ListGetUrl2(CSWFStatement& line);
    void ListDefineFunction(CSWFStatement& line);
    void ListIf(CSWFStatement& line);
    void ListGotoFrame2(CSWFStatement& line);
    // One value of a Push at pc, its text as source shows it; pool entries
    // come from `pool` (the collector of initial assignments keeps its own).
    std::unique_ptr<CSWFOperand> ReadPushValue(const std::vector<std::string>& pool);
    // Enters a branch target or block end in the label map.
    void AddListingLabel(uint32_t offset);
    // While an operand printer runs: the end of its payload, never past the code end.
    uint32_t PayloadEnd() const;
    // A NUL-terminated string at pc that ends with the payload at the latest,
    // so a string without its NUL never runs on through the actions after it.
    std::string ReadPayloadString();

    // The strings of the last ConstantPool listed, quoted and escaped.
    std::vector<std::string> listingPool;
    // WaitForFrame lines wait this many actions for their target; -1 when none waits.
    int16_t pendingSkip = -1;
    CSWFStatement* pendingSkipLine = nullptr;

    // A statement of the current action: its offset, and pc as target.
    CSWFStatement* AddActionStatement(StatementKind kind, uint16_t code, std::string text);
    // Both function definitions; DefineFunction2 names its registers.
    void DefineFunction(bool withRegisters);
    void PreloadRegisters(uint16_t flags);
    // Turns the register save and restore code around a DefineFunction body into Nops.
    void PrepareFunctionBody(uint32_t bodyStart, uint16_t codeSize);
    // A Jump inside a function body that returns from it; false for any other jump.
    bool JumpReturns(int16_t distance, int64_t target);
    bool OnlyNopsFrom(FunctionEntry& body, int64_t from);
    void NopReturnsFrom(FunctionEntry& body, int64_t from);
    // A Jump that ends the false branch of a conditional expression.
    bool JumpEndsConditionalBranch(uint32_t target);
    // StoreRegister of a value that must be evaluated once and goes on to
    // be used: the operand becomes the assignment (_locN = value).
    void KeepStoreAsValue(uint8_t number, bool declares);
    // An assignment used as a value: operator "=", the value as child1 and
    // the name it is stored under as child2.
    static bool IsAssignedValue(const CSWFOperand& operand);
    // An assignment used as the object of a member access, with only
    // `operandsBelow` operands (itself among them) on the stack: it becomes
    // a statement before the access, and the object its name.
    void HoistAssignedObject(CSWFOperand& object, size_t operandsBelow);
    // A member read: object becomes object.name (bare in a class's own code).
    void ReadMember(CSWFOperand& object, const CSWFOperand& name);
    // CallMethod of a getter the compiler made, without arguments: pushes the property read.
    bool ReadsThroughGetter(std::unique_ptr<CSWFOperand>& object, std::unique_ptr<CSWFOperand>& name);
    // A local naming the value a catch in a register caught: it names the catch instead.
    bool NamesCaughtValue(const CSWFOperand& name, const CSWFOperand& value);
    // Names register r "_loc" + r when it has no name yet; true when it did.
    bool NameRegister(uint8_t number);
    // An offset past `base`, saturated instead of wrapping.
    static uint32_t OffsetAfter(uint64_t base, uint64_t size);

    void RunStructuringPasses();
    // An offset the renderer walks to: never past the code end.
    uint32_t WithinCode(uint64_t offset) const { return static_cast<uint32_t>(std::min<uint64_t>(offset, codeLength)); }

    // At an End action: no open block or pending branch leads past it.
    bool EndStopsTheBlock() const;
    void CloseBlocksEndingAtPc();
    void CloseFunctionBodies();
    void DeclareRegistersStoredByValue(const FunctionEntry& entry);
    void CloseConditionalExpressions();
    void CloseTryRecords();
    void CloseWithBlocks();
    void CloseLogicalOperators();
    void JoinConditionalExpression();
    // A block end at pc, its comment coloured.
    void AddEndStatement(StatementKind kind, std::string_view comment);
    // The first statement at or after the offset, searched from the end.
    StatementList::iterator FindStatementFromEnd(uint32_t offset);
    uint8_t ByteAt(uint64_t offset) const { return offset < codeLength ? codeBytes[offset] : 0; }
    size_t StackFloor() const { return FunctionStack.empty() ? 0 : FunctionStack.back().stackFloor; }
};

} // namespace kvx
