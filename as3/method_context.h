// What decoding one method body works on: its code, the registers, the
// scope stack, the operand stack and the statement program being built,
// with what the handlers learn along the way. The opcode handlers are free
// functions over it (as3/opcode_handlers.h).
#pragma once

#include "script/operand.h"
#include "script/statement.h"
#include "script/statement_program.h"
#include "as3/abc_records.h"
#include "as3/decode_facts.h"
#include "as3/decoded_body.h"
#include "as3/entry_stores.h"
#include "as3/lookup_switch.h"
#include "as3/name_texts.h"
#include "as3/opcode_table.h"
#include "as3/operand_cursor.h"
#include "as3/register_webs.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kvx {

class AS3ClassSource;
class AS3SourceWriter;

// A branch whose target follows a jump: the start of c ? a : b, or an if/else.
struct As3ConditionalCandidate {
    size_t depth;    // operand-stack depth at the branch
    int64_t marker;  // the branch target - 5
    StatementProgram::Pos branch;
    uint64_t blocks;  // block statements made before the branch
};
// c ? a : b whose first value ended at the jump; closed at the end offset.
// The branch is where the search for its statements starts: statements
// lie in offset order, so it is the first one at the branch offset.
struct As3OpenConditional {
    uint32_t jumpOffset;
    int64_t endOffset;
    StatementProgram::Pos branch;
    uint64_t order;  // when it opened, against the pending logical operators
};
// a && b or a || b waiting for its right operand to end at target.
struct As3PendingLogical {
    int64_t target;
    OperatorCode op;
    uint64_t order;
};
struct As3OpenWith {
    CSWFStatement* statement;
    const CSWFOperand* scopeEntry;  // identity only
    size_t scopeDepth;              // depth with the entry on the stack
};
// A catch or finally block not ended yet.
struct As3OpenCatch {
    const AS3ExceptionInfo* handler;
    int64_t end;  // -1: not known
    bool opened;  // a block was opened for it (else it only names the catch variable)
    bool hidden = false;  // its code stands for no source: hidden when it ends
};
// The last getlocal: its register, where it ended and the stack depth after it.
struct As3LocalRead {
    uint32_t index = UINT32_MAX;
    size_t end = SIZE_MAX;
    size_t depth = 0;
};
// The register of a chained store, where its one read stands, the
// statement count before the inner store, and the value.
struct As3ChainedStore {
    uint32_t index;
    uint32_t readOffset;
    size_t statements;
    std::unique_ptr<CSWFOperand> value;
};

class AS3MethodContext {
public:
    // Takes over the code. Parameter names that depend on a type name take
    // it through the writer (when there is one): its class being written
    // decides the name's text.
    explicit AS3MethodContext(AS3SourceWriter* writer = nullptr, std::vector<uint8_t> code = {});
    AS3MethodContext(const AS3MethodContext&) = delete;
    AS3MethodContext& operator=(const AS3MethodContext&) = delete;

    // Names the registers of the method's first body: 0 is "this" (or the
    // class's short name in a static method), then the parameters, then
    // "_loc_" + number, undeclared.
    void InitMethod(const AS3ClassSource* classSource, const AS3MethodInfo* method, std::string methodName);

    // The body's local count. Registers are made when first touched, so a
    // count from a hostile file costs nothing.
    uint32_t GetRegisterCount() const { return registerCount_; }
    // A copy of the register (within the expression-text budget); past the
    // registers "_loc_" + index.
    std::unique_ptr<CSWFOperand> GetRegister(uint32_t index) const;
    // Stores the operand with the local-register flag; an operator expression
    // also learns the register's number. False (and the operand dropped) past
    // the registers.
    bool SetRegister(uint32_t index, std::unique_ptr<CSWFOperand> operand);
    // The register reads "_loc_" + index again, undeclared.
    void NameRegister(uint32_t index);
    // Unless the register is undeclared, it reads by its name again: a
    // parameter by its parameter name, a local as "_loc_" + index.
    void NameRegisterIfUnnamed(uint32_t index);
    void MarkRegisterDeclared(uint32_t index);
    void SetRegisterType(uint32_t index, OperandValueType type, const std::string& typeName);
    void ClearRegisters();
    // The first register past the parameters.
    uint32_t FirstLocal() const { return uint32_t(paramNames_.size()) + 1; }
    // A register of its own for a web of the register, numbered past the body's.
    uint32_t AddSplitRegister(uint32_t reg);
    // A new register past the body's, for a value the source computed first.
    uint32_t AddTemporaryRegister() { return registerCount_++; }
    // The register of the body a register stands for (itself unless split off).
    uint32_t RawRegister(uint32_t index) const;
    // The register the access of reg by the instruction reads as: the
    // register of its web once that web's first store gave it one.
    uint32_t LocalAt(uint32_t offset, uint32_t reg) const;
    uint32_t LocalAt(uint32_t reg) const { return LocalAt(uint32_t(instructionOffset), reg); }
    // The register a getlocal (setlocal) reads (writes) as; -1 for other instructions.
    int64_t LocalReadOf(const As3Instruction& instruction) const;
    int64_t LocalStoreOf(const As3Instruction& instruction) const;

    void PushScope(std::unique_ptr<CSWFOperand> operand);
    // The top entry; a "null" operand when the stack is empty.
    std::unique_ptr<CSWFOperand> PopScope();
    // A copy of the entry; "null" past the end.
    std::unique_ptr<CSWFOperand> GetScope(size_t index) const;
    size_t GetScopeDepth() const { return scopes_.size(); }
    void ClearScopeStack();
    // The scope stack as a branch leaves it, and back for the code the branch
    // continues at (the code before that may have ended with other scopes).
    // The stack changes far less often than code branches: every branch
    // between two changes shares one copy, named by the stack's version, and
    // a stack unchanged since is not copied back.
    uint64_t KeepScopes();
    void RestoreScopes(uint64_t version);

    // The trait of the method's first body with that slot id, or null.
    const AS3TraitInfo* FindSlotTrait(uint32_t slotId) const;
    // The trait of the method's script with that slot id (what the global
    // object holds there), or null.
    const AS3TraitInfo* FindScriptSlotTrait(uint32_t slotId) const;
    // The trait at a slot of what register 0 holds from the start: the
    // instance of the class for its constructor and instance methods, the
    // class for its static ones, the global object for the script's
    // initialiser. Null for any other object or method.
    const AS3TraitInfo* FindReceiverSlotTrait(const CSWFOperand& object, uint32_t slotId) const;
    // The method is the constructor or an instance method of the class it is decompiled for.
    bool RunsOnInstance() const;
    // The declared number type (int, uint, Number) of the slot of that name
    // of the class decompiled for, which the object reaches: this or the
    // scope chain in its own methods, or the class by its name. "" for any
    // other slot or object.
    std::string DeclaredNumberSlotType(const CSWFOperand& object, uint32_t multiname) const;
    std::set<uint32_t>& DeclaredSlots() { return declaredSlots_; }

    const AS3ClassSource* GetClassSource() const { return classSource_; }
    const AS3MethodInfo* GetMethodInfo() const { return method_; }
    const std::string& GetMethodName() const { return methodName_; }
    // The value is this, the receiver of an instance method or closure, as
    // register 0 holds it from the start (a static method's holds its class).
    bool IsThis(const CSWFOperand& value) const;

    // The instruction's operands are read from the body from here on.
    void BeginInstruction(const As3Instruction& instruction);
    // The next operand of the instruction being decoded, as the body's
    // decoding read it (0 past its operands); pc moves past it.
    uint8_t ReadU8() { return cursor_.U8(); }
    uint32_t ReadU30() { return cursor_.U30(); }
    int32_t ReadS24() { return cursor_.S24(); }
    As3LookupSwitch ReadLookupSwitch() { return cursor_.LookupSwitch(); }
    void SkipOperands() { cursor_.SkipRest(); }
    // Just past the opcode, then past each operand read.
    size_t Pc() const { return cursor_.Pc(); }
    void EndInstructions() { cursor_.Clear(); }
    // What the opcode table's shared handlers tell the instruction's opcode apart by.
    uint8_t Argument() const { return As3OpcodeTable[opcode].argument; }

    void PushOperand(std::unique_ptr<CSWFOperand> operand);
    // The top operand, left on the stack; on an empty stack a spare empty
    // operand that is never pushed.
    CSWFOperand& TopOperand();
    // The top operand, or "null" when the stack is empty. Popping an
    // expression that a register holds makes the register read by its name again.
    std::unique_ptr<CSWFOperand> PopOperand();
    // Pops count operands, no more than the stack holds; in the order pushed.
    std::vector<std::unique_ptr<CSWFOperand>> PopValues(uint64_t count);

    // A statement, its text within the expression-text cap.
    std::unique_ptr<CSWFStatement> NewStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text,
                                                uint32_t target);
    // Appends a statement, its text within the expression-text cap.
    CSWFStatement* AddStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text, uint32_t target);
    // From start, the first statement at or after the offset; with lastOfEqual
    // the last one exactly at it when there is one.
    StatementProgram::Pos FindStatementAt(StatementProgram::Pos start, int64_t offset, bool lastOfEqual = false);
    // When the first statement lies below the offset, the earliest of the
    // statements at or after the offset reached walking back from position
    // (the end when there is none); otherwise the first statement.
    StatementProgram::Pos FindStatementBefore(StatementProgram::Pos position, int64_t offset)
    {
        return program.WalkBackToOffset(position, offset);
    }

    // The code, decoded once for decoding, the scans, the listing and the passes.
    const std::vector<uint8_t> code;
    const As3DecodedBody body;
    // The names of the constant pool as the method's class writes them.
    As3NameTexts names;
    // The instruction being decoded: where it starts and its opcode.
    size_t instructionOffset = 0;
    uint8_t opcode = 0;
    // Set by a handler that decodes instructions after its own too: how far
    // past the opcode decoding goes on.
    int jumpAdjustment = 0;

    std::vector<std::unique_ptr<CSWFOperand>> operands;  // the operand stack, top last
    StatementProgram program{StatementProgram::InsertedTexts::kCapped};

    // Set when the body constructs a UIComponentDescriptor (a Flex component).
    bool componentDescriptor = false;
    // The first instruction with no source form, or -1.
    int64_t withoutSource = -1;
    std::vector<As3ConditionalCandidate> candidates;
    // Block statements (try, catch, with and their ends) made so far: an
    // expression never holds one.
    uint64_t blockStatements = 0;
    std::vector<As3OpenConditional> openConditionals;
    // The first conditional branch a c ? a : b took into its text, or -1.
    int64_t branchInExpression = -1;
    std::vector<As3PendingLogical> pendingLogical;
    // Opening order of conditionals and logical operators: at one offset the
    // one opened last ends first.
    uint64_t expressionsOpened = 0;
    // The next number a dup gives the value it copies (CSWFOperand::duplicateGroup).
    int32_t duplicateGroups = 0;
    std::vector<As3OpenWith> withStack;
    // Catch and finally blocks not ended yet, innermost last: a try inside a
    // catch block opens its own while the outer one stays open.
    std::vector<As3OpenCatch> openCatches;
    // Set by newcatch: the next store into the catch object binds the exception.
    bool catchBindingPending = false;
    As3LocalRead lastLocalRead;
    std::optional<As3ChainedStore> chainedStore;
    // Per code offset (and the end): some branch or handler continues there.
    std::vector<bool> branchTargets;
    // Values checkfilter saw: sources of E4X filters (identity only).
    std::unordered_set<const CSWFOperand*> filterSources;
    // Values escaped for an XML literal's braces, with their text then: a
    // value made later at a freed one's address has a text of its own.
    struct XmlEscape {
        bool attribute;  // esc_xattr; esc_xelem otherwise
        std::string valueText;
    };
    std::unordered_map<const CSWFOperand*, XmlEscape> xmlEscapes;

    // The type of the first coerced store into each register.
    std::map<uint32_t, std::string> localTypes;
    // The variables of the registers that hold more than one, and per web
    // the register it reads as (UINT32_MAX until its first store).
    As3RegisterWebs registerWebs;
    std::vector<uint32_t> webRegisters;
    // The compilers' set-up stores at the start (parameters copied into closure
    // variables, start values): hidden after decoding.
    kvx::EntryStores entryStores;
    // Slot ids of the nested functions declared: the declaration declares them.
    std::set<uint32_t> declaredFunctionSlots;
    // The method keeps its locals in an activation.
    bool usesActivation = false;
    std::set<uint32_t> slotsUsedByName;
    As3LocalDeclarations localDeclarations;
    // Registers declared again with a type other than their first.
    std::set<uint32_t> retypedLocals;
    // Declarations of locals first stored inside an expression.
    std::vector<std::string> declaredFirst;

private:
    // The register as the method starts: its name and flags.
    std::unique_ptr<CSWFOperand> InitialRegister(uint32_t index) const;
    // The register, made from its initial form on first touch; null past the registers.
    CSWFOperand* Touch(uint32_t index);

    AS3SourceWriter* writer_;
    const AS3ClassSource* classSource_ = nullptr;
    const AS3MethodInfo* method_ = nullptr;
    const AS3ScriptInfo* script_ = nullptr;
    std::string methodName_;
    uint32_t registerCount_ = 0;
    std::string registerZeroName_;
    std::vector<std::string> paramNames_;
    std::map<uint32_t, std::unique_ptr<CSWFOperand>> registers_;  // the touched ones
    // The registers split off, by the body's register they came from.
    std::map<uint32_t, uint32_t> splitFrom_;
    std::vector<std::unique_ptr<CSWFOperand>> scopes_;
    // Changed with every change of scopes_: equal versions, equal stacks.
    uint64_t scopesVersion_ = 0;
    uint64_t lastScopesVersion_ = 0;
    // The stacks kept, by rising version.
    std::vector<std::pair<uint64_t, std::vector<std::unique_ptr<CSWFOperand>>>> keptScopes_;
    std::set<uint32_t> declaredSlots_;
    As3OperandCursor cursor_;
    std::vector<std::unique_ptr<CSWFOperand>> spares_;
};

} // namespace kvx
