// Decompiles one ActionScript 3 method body into statements: one pass over
// the code, one handler per instruction (As3OpcodeTable), with a symbolic
// operand stack of expressions.
#pragma once

#include "script/operand.h"
#include "script/statement.h"
#include "script/statement_program.h"
#include "as3/abc_records.h"
#include "as3/decode_facts.h"
#include "as3/decoded_body.h"
#include "as3/entry_stores.h"
#include "as3/lookup_switch.h"
#include "as3/passes/structuring_passes.h"
#include "as3/method_context.h"
#include "as3/opcode_codes.h"
#include "as3/opcode_table.h"
#include "as3/operand_cursor.h"
#include "as3/pcode_listing.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kvx {

class AS3AbcFile;
class AS3ClassImports;
class AS3ConstantPool;
class AS3SourceWriter;
struct AS3Multiname;
struct As3OpcodeRows;

class CAS3Decompiler {
public:
    using StatementList = std::list<std::unique_ptr<CSWFStatement>>;
    using StatementPos = StatementList::iterator;

    // Takes over the code; the writer and the stream stay the caller's
    // (either may be null). The writer gives the block the code belongs to,
    // the type names of the class the method is decompiled for, and the
    // nested functions of a listing; without one the code stands alone.
    CAS3Decompiler(AS3SourceWriter* writer, std::ostream* out, std::vector<uint8_t> code);
    virtual ~CAS3Decompiler();
    CAS3Decompiler(const CAS3Decompiler&) = delete;
    CAS3Decompiler& operator=(const CAS3Decompiler&) = delete;

    // InitMethod it before decompiling.
    AS3MethodContext& GetContext() { return context_; }

    // Decodes the whole body into statements and folds their branches into
    // blocks. Never fails: malformed code decodes to what it can. The texts
    // it builds and copies draw on one expression-text budget for the run,
    // which grows with the code. With stopAfterDecoding the branches stay
    // flat "goto" statements.
    bool Decompile(bool stopAfterDecoding = false);
    const StatementList& GetStatements() const { return program_.Statements(); }
    StatementList& GetStatements() { return program_.Statements(); }
    // Set when the body constructs a UIComponentDescriptor (a Flex component).
    bool HasComponentDescriptor() const { return componentDescriptor_; }
    // Lists the whole body through the p-code printer, one line per
    // instruction (mnemonic and operands, after a comment of its bytes when
    // withRawBytes), and enters branch targets in the label map. InitMethod
    // it first: the method being listed shows as "[self]" where it makes
    // itself as a closure.
    bool WriteListing(bool withRawBytes);
    const As3Listing& GetListing() const { return listing_; }
    As3ListingLabels& GetListingLabels() { return labels_; }

    // After Decompile: why its statements do not mean what the code does (a
    // branch the passes left as a goto, a jump table left raw); "" when they do.
    std::string UnstructuredReason() const;

    // A read would have passed the end of the code: the body ends inside an instruction.
    bool EndedInsideInstruction() const { return body_.Cut(); }

    // The next operand of the instruction being decoded or listed, as the
    // body's decoding read it (0 past its operands); pc moves past it.
    uint8_t ReadU8();
    uint32_t ReadU30();
    int32_t ReadS24();

    // Appends a statement, its text within the expression-text cap.
    CSWFStatement* AddStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text, uint32_t target);
    // From start, the first statement at or after the offset; with lastOfEqual
    // the last one exactly at it when there is one.
    StatementPos FindStatementAt(StatementPos start, int64_t offset, bool lastOfEqual = false);
    // When the first statement lies below the offset, the earliest of the
    // statements at or after the offset reached walking back from position
    // (the end when there is none); otherwise the first statement.
    StatementPos FindStatementBefore(StatementPos position, int64_t offset);

    void PushOperand(std::unique_ptr<CSWFOperand> operand);
    // The top operand, left on the stack; on an empty stack a spare empty
    // operand that is never pushed.
    CSWFOperand& TopOperand();
    // The top operand, or "null" when the stack is empty. Popping an
    // expression that a register holds makes the register read by its name again.
    std::unique_ptr<CSWFOperand> PopOperand();

    // Stores the top operand into a register, printing the store.
    void StoreLocal(uint32_t index);
    // The value being stored was duplicated just before (dup): its copy is on top.
    // The copies of a value just stored that the stack still holds read the local instead.
    void ReadCopiesFromRegister(const CSWFOperand& reg, const CSWFOperand& value);
    bool StoredValueIsDuplicated(const CSWFOperand& value) const;
    // After a store: the value kept by its dup is tested by the branch that follows.
    bool StoredValueIsTested() const;
    // After a store: the value kept by its dup is stored next (a chained store).
    bool StoredValueIsStored() const;
    // After a store: the kept copy joins values evaluated before it (an
    // argument after others), so a statement of its own would run too early.
    bool StoredValueFollowsOperands() const;
    // The store into the register becomes (reg = value) in place of the kept copy.
    void KeepStoreAsValue(uint32_t index, std::unique_ptr<CSWFOperand> reg, std::unique_ptr<CSWFOperand> value);
    // Pop one (or two) operands and push the operator node built from them.
    void BuildUnary(OperatorCode op, bool prefix);
    void BuildBinary(OperatorCode op);

    // Constant-pool texts, escaped for the output mode.
    std::string QuotedString(uint32_t index) const;
    static std::string QuotedText(std::string_view text);
    std::string MultinameText(uint32_t index) const;
    std::string MultinameName(uint32_t index) const;
    std::string NamespaceName(uint32_t index) const;
    std::string ResolveName(uint32_t multiname) const;
    std::string FormatTypeText(const AS3Multiname& multiname) const;
    // The name code of this method gives a namespace (by index) the block
    // declares, imported where it has to be; "" when none is declared. With
    // anyClass a namespace of another class reads as Class.ns.
    std::string DeclaredNamespaceText(uint32_t ns, bool anyClass) const;
    // The declared name of the one user namespace a runtime-name multiname's
    // set holds (what o.ns::[name] compiles to); "" for any other set.
    std::string SoleNamespaceText(const AS3Multiname& multiname) const;
    // A text of three or more characters loses its outer parentheses
    // (respectively double quotes); any other text is returned as it is.
    static std::string StripParentheses(std::string_view text);
    static std::string StripQuotes(std::string_view text);
    // The text without a leading "@".
    static std::string StripAttributeMark(std::string_view text);
    // What a property reference popped: its object and runtime name (null when it has none).
    struct PropertyParts {
        std::unique_ptr<CSWFOperand> object;
        std::unique_ptr<CSWFOperand> runtimeName;
    };
    // The text of a property reference; pops the runtime name and namespace
    // the multiname needs, then the object when there is one. With parts the
    // object and runtime name go there, else they are freed.
    std::string FormatPropertyName(const AS3Multiname& multiname, bool hasObject, bool isSuper,
                                   PropertyParts* parts = nullptr);
    // Pops count operands (no more than the stack holds): "(a, b)" in the
    // order they were pushed, or in pop order. They go to keep, or are freed.
    std::string BuildArgumentList(uint32_t count, bool popOrder, std::vector<std::unique_ptr<CSWFOperand>>* keep);
    // Pushes the call obj.name(args) (a side effect).
    void BuildPropertyCall(uint32_t argumentCount, uint32_t multiname, bool isSuper);
    // The call of callpropvoid and callsupervoid as a statement.
    void EmitVoidCall(uint8_t opcode, uint32_t argumentCount, uint32_t multiname, bool isSuper);
    // A comparison branch: "if (a < b) goto 20", recorded as a ?: candidate
    // when a jump ends just before its target.
    void BuildConditionalBranch(OperatorCode op, bool negate, uint8_t code, int32_t offset);

    void WriteText(std::string_view text);

    // The operands of the lookupswitch being decoded or listed, offsets relative to the instruction.
    As3LookupSwitch ReadLookupSwitch();

private:
    friend struct As3OpcodeRows;

    // A branch whose target follows a jump: the start of c ? a : b, or an if/else.
    struct ConditionalCandidate {
        size_t depth;    // operand-stack depth at the branch
        int64_t marker;  // the branch target - 5
        StatementPos branch;
        uint64_t blocks;  // block statements made before the branch
    };
    // c ? a : b whose first value ended at the jump; closed at the end offset.
    // The branch is where the search for its statements starts: statements
    // lie in offset order, so it is the first one at the branch offset.
    struct OpenConditional {
        uint32_t jumpOffset;
        int64_t endOffset;
        StatementPos branch;
        uint64_t order;  // when it opened, against the pending logical operators
    };
    // a && b or a || b waiting for its right operand to end at target.
    struct PendingLogical {
        int64_t target;
        OperatorCode op;
        uint64_t order;
    };
    struct OpenWith {
        CSWFStatement* statement;
        const CSWFOperand* scopeEntry;  // identity only
        size_t scopeDepth;              // depth with the entry on the stack
    };

    const AS3ConstantPool& Pool() const;
    // The writer's type names of the class the method is decompiled for;
    // null without a writer or a class.
    AS3ClassImports* OwnerImports() const;
    const As3OpcodeInfo& Row() const { return As3OpcodeTable[opcode_]; }
    // A branch on a condition (not the jump): a goto while it stays flat.
    static bool IsConditionalBranch(const CSWFStatement& statement);
    void CloseConditional();
    // Closes the conditionals and logical operators whose values end at the offset.
    void CloseExpressionsEndingAt(int64_t offset);
    void KeepScopesForTargets(const As3Instruction& instruction);
    void TakeScopesKeptFor(uint32_t offset);
    // The statements of one side of a conditional, hidden and joined by
    // commas; stored names the local the last one stores into ("" if none).
    std::string JoinSideTexts(StatementPos from, StatementPos to, std::string& stored);
    // A side's store that declares its local gives the declaration to the body's start.
    void UndeclareInExpression(CSWFStatement& store);
    std::unique_ptr<CSWFOperand> NewOperand(std::string text, OperandValueType type, uint16_t flags);
    std::unique_ptr<CSWFOperand> NewInteger(int32_t value);
    std::unique_ptr<CSWFStatement> NewStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text,
                                                uint32_t target);
    // Appends the branch statement "if (condition) goto target".
    void AppendBranch(uint8_t code, std::unique_ptr<CSWFOperand> condition, int32_t offset);
    std::string OperatorSymbol(OperatorCode op) const;
    // x + 1 as an increment node that the stores recognise; a + b + 1 as a sum.
    void ApplyIncrement(bool decrement);
    // The instruction's operands are read from the body from here on.
    void BeginInstruction(const As3Instruction& instruction);
    // Just past the opcode, then past each operand read.
    size_t Pc() const { return cursor_.Pc(); }
    // Pops count operands, no more than the stack holds; in the order pushed.
    std::vector<std::unique_ptr<CSWFOperand>> PopValues(uint64_t count);
    // Pushes a property or name result (the name flag).
    void PushName(std::string text);
    // Pushes the call receiver.name(arguments) (a side effect).
    void PushCall(std::string receiver, std::string_view name, const std::string& arguments);
    // Appends a store statement with the target and the value as its children.
    void AddAssignment(uint16_t code, std::unique_ptr<CSWFOperand> target, std::unique_ptr<CSWFOperand> value,
                       std::string text);
    // The handler of the catch block being decoded, or null.
    const AS3ExceptionInfo* PendingCatch() const
    {
        return openCatches_.empty() ? nullptr : openCatches_.back().handler;
    }
    // Ends the innermost catch block.
    void CloseCatch(uint32_t offset);
    // The handler being decoded (at its newcatch) only throws the caught value again.
    bool OnlyThrowsAgain(const AS3ExceptionInfo& handler) const;
    // The variable of the catch block being decoded; "" when none is.
    std::string CatchVariableName() const;
    // The trait a slot of the object stands for: of the activation, else of
    // the global object; null when neither declares it.
    const AS3TraitInfo* SlotTraitOf(const CSWFOperand& object, uint32_t slotId) const;
    const AS3TraitInfo* GlobalSlotTraitOf(const CSWFOperand& object, uint32_t slotId) const;
    // Names of slots that no trait names.
    static std::string SlotName(uint32_t slotId);
    // The class's static trait at position index - 1, else a name of the index.
    std::string GlobalSlotName(uint32_t index) const;

    // Handlers: operand stack, locals and scopes.
    void HandlePushNull();
    void HandlePushUndefined();
    void HandlePushBoolean();
    void HandlePushNaN();
    void HandlePushByte();
    void HandlePushShort();
    void HandlePushInt();
    void HandlePushUInt();
    void HandlePushDouble();
    void HandlePushString();
    void HandlePushNamespace();
    void HandleNewActivation();
    void HandlePop();
    void HandleDup();
    void HandleSwap();
    void HandleGetLocal();
    void HandleGetLocalN();
    void PushLocal(uint32_t index);
    // Before decoding: the type of the first coerced store into each
    // register, and whether the method keeps its locals in an activation.
    void ScanLocalTypes();
    void HideEntryStores();
    // The closures stored at entry into the slots of their names print as
    // nested function declarations.
    void DeclareNestedFunctions();
    // setslot, setproperty or initproperty.
    static bool IsEntryStoreCode(uint16_t code) { return code == kOpSetSlot || code == kOpSetProperty || code == kOpInitProperty; }
    // A copy of a parameter into the activation, hidden after decoding.
    bool IsEntryStore(const CSWFStatement& statement) const;
    // The type a local's declaration names: its coercion's, else the value's.
    std::string DeclaredLocalType(uint32_t index, const CSWFOperand& value) const;
    // A parameter's or declared local's type; empty when not known yet.
    std::string RegisterType(uint32_t index) const;
    // A later store of a value of another type into a local typed from its
    // first value declares the local untyped.
    void WidenDeclaredType(uint32_t index, const CSWFOperand& value);
    // After decoding: a local declared again after a kill with another
    // type (a compiler's temporary) is declared untyped each time, as one
    // name takes one type.
    void UntypeRedeclaredLocals();
    // After the passes: the vars of the activation's slots (a closure may be
    // made before the first store) and of locals first stored inside an
    // expression at the start of the body.
    void DeclareHoistedLocals();
    // After the passes: the declarations of locals in the order the
    // compilers number them by (DeclareDefaultedLocals, JoinDeclarationLists).
    void OrderLocalDeclarations();
    // The statements that declare locals, and their registers.
    using DeclaringStores = std::unordered_map<const CSWFStatement*, uint32_t>;
    // The locals given their type's default at the start are declared
    // without a value, among the other declarations by register. Returns
    // those declarations.
    std::vector<const CSWFStatement*> DeclareDefaultedLocals(const DeclaringStores& declaring);
    // var a = x, b = y: compilers number b, then a. Declarations in a row
    // numbered that way are joined into one, which numbers them the same again.
    void JoinDeclarationLists(const DeclaringStores& declaring);
    // The class's name when every store into the register but the
    // declaring one stores this, else "*".
    std::string StoredThisType(uint32_t index, StatementPos declaring);
    // The store at the offset takes a constant pushed just before, unconverted.
    bool StoresPushedConstant(uint32_t storeOffset) const;
    // A name looked up through the scopes: a slot of the activation by that name is used.
    void NoteNameUse(const AS3Multiname& multiname);
    // inclocal or declocal of the register read just before: the read
    // becomes i++ (or i--) on the stack. False when it is no such step.
    bool StepLocalInExpression(uint32_t index, bool decrement);
    // inclocal or declocal inside an expression with a read of the same
    // register next: ++i (or --i) on the stack, the read skipped.
    bool StepLocalBeforeRead(uint32_t index, bool decrement);
    void HandleSetLocal();
    void HandleSetLocalN();
    void HandleKill();
    void HandleIncLocal();
    void HandleDecLocal();
    void HandlePushScope();
    void HandlePushWith();
    void HandlePopScope();
    void HandleGetGlobalScope();
    void HandleGetScopeObject();
    // Arithmetic, comparison and type operations.
    void HandleAdd();
    void HandleSubtract();
    void HandleBinaryOperator();
    void HandleIsType();
    void HandleAsType();
    void HandlePrefixOperator();
    void HandleTypeOf();
    void HandleIncrement();
    void HandleDecrement();
    // increment or decrement: a numeric step, written before its target
    // unless the old value was converted to a number first.
    void ApplyNumericStep(bool decrement);
    // target++ or ++target (-- with decrement) as the step was made.
    std::string StepText(const std::string& target, const CSWFOperand& step, bool decrement) const;
    // x + 1 (or x - 1) that no increment made: the sum it stands for.
    void StepAsSum(CSWFOperand& value);
    void HandleConvert();
    // The type name of the conversion being decoded when the source wrote
    // it as a call (String(x)); null when the compiler added it.
    const char* SourceConversionType() const;
    void HandleCoerce();
    // Names and properties.
    void HandleFindProperty();
    void HandleFindDef();
    void HandleGetLex();
    void HandleGetProperty();
    void HandleGetSuper();
    void HandleSetSuper();
    void HandleSetProperty();
    void HandleDeleteProperty();
    // A property stored back stepped while dup kept its old value (p++) or
    // its new one (++p) on the stack: that value becomes the step used as a
    // value, and no statement is made. False when nothing was kept.
    bool StepPropertyInExpression(const CSWFOperand& target, const CSWFOperand& step, bool decrement);
    // A store of value into the property (multiname, parts) that compilers
    // made of o[k] op= v through registers of their own (o, k and the new
    // value kept in registers read nowhere else): the stores of those
    // registers become the one statement o[k] op= v, or o[k]++. False, and
    // nothing changed, for any other store.
    bool FoldCompoundAssignment(uint32_t multiname, const PropertyParts& parts, const CSWFOperand& value);
    // The same through a dup of the object: takes the value when it folds.
    bool FoldDuplicatedCompound(uint32_t multiname, const PropertyParts& parts, std::unique_ptr<CSWFOperand>& value);
    // The same with the object read again from its local and swapped under the value.
    bool FoldSwappedCompound(uint32_t multiname, const PropertyParts& parts, const CSWFOperand& target,
                             std::unique_ptr<CSWFOperand>& value);
    // The value is x op v of the register's own value x (named name).
    static bool IsCompoundOfRegister(const CSWFOperand& sum, uint32_t index, const std::string& name);
    // target op= v, or target++ / target-- for a numeric step of one.
    std::string CompoundAssignmentText(std::string target, const CSWFOperand& sum) const;
    // o[k]++ or ++o[k] used as a value, through the same registers: the
    // kept value becomes the step and no statement is made.
    bool FoldIndexedStepInExpression(uint32_t multiname, const PropertyParts& parts, const CSWFOperand& value);
    // The folded store no longer shows: a local it declared is declared by its next store.
    void ForgetStore(StatementPos store);
    // The register is read after the current instruction.
    bool RegisterReadLater(int32_t index) const;
    // The statements that stored the object and the runtime name of a
    // property into registers just before end; none where the operand or
    // later code reads the register.
    struct PartStores {
        std::optional<StatementPos> object;
        std::optional<StatementPos> name;
    };
    PartStores FindPartStores(StatementPos end, const PropertyParts& parts, const CSWFOperand& operand);
    // The property's text with its parts read back from those stores' values.
    std::string StoredPropertyText(uint32_t multiname, const PropertyParts& parts,
                                   const std::optional<StatementPos>& objectStore,
                                   const std::optional<StatementPos>& nameStore);
    // target = value as a value (the value keeps its type).
    std::unique_ptr<CSWFOperand> AssignmentValue(std::unique_ptr<CSWFOperand> target, std::unique_ptr<CSWFOperand> value);
    // The store of a duplicated value into a register of the compiler's
    // that a chained store reads once after the inner store: nothing is
    // printed, and the read takes the inner store as its value. False, and
    // nothing changed, for any other store.
    bool KeepChainedStore(uint32_t index, const CSWFOperand& value);
    // A store into a declared local other than the temporary.
    bool IsDeclaredLocalStore(const As3Instruction& store, uint32_t temporary) const;
    // Whether the instruction at the place (after the temporary's kill) pops the value read.
    bool DropsReadValue(size_t at, uint32_t temporary) const;
    // That read: the inner store's statement becomes the value pushed. False for any other read.
    bool PushChainedStore(uint32_t index);
    // The store of a duplicated value into a register of the compiler's that
    // only carries a call's receiver (read once, killed after the call): the
    // register reads as the value and nothing is printed. False, and nothing
    // changed, for any other store.
    bool KeepCallReceiver(uint32_t index, const CSWFOperand& value);
    // A property store whose value's dup copy is still on the stack: the
    // copy becomes target = value and no statement is made.
    bool KeepPropertyStoreAsValue(std::unique_ptr<CSWFOperand>& target, std::unique_ptr<CSWFOperand>& value);
    void HandleGetDescendants();
    void HandleDefaultXmlNamespace();
    void HandleDefaultXmlNamespaceLate();
    // Slots.
    void HandleGetSlot();
    void HandleSetSlot();
    void HandleGetGlobalSlot();
    void HandleSetGlobalSlot();
    // Calls.
    void HandleCall();
    // The placeholder of a literal that only wraps a named function
    // expression (the compilers' closure that binds its name): the named
    // literal's placeholder, else empty.
    std::string NamedFunctionExpression(std::string_view wrapperText) const;
    // At a pushwith: the named function literal older compilers put in scope
    // through a with of its own replaces the object on the stack, and
    // decoding goes on after the with. False, and nothing changed, otherwise.
    bool NamedFunctionInWith();
    void HandleCallMethod();
    void HandleCallProperty();
    // Construction and literals.
    void HandleConstruct();
    void HandleConstructProp();
    void HandleConstructSuper();
    void HandleApplyType();
    void HandleNewObject();
    void HandleNewArray();
    // new Vector.<T>(n) of a literal n may be the start of a vector literal.
    void MarkVectorLiteral(CSWFOperand& made, std::string_view constructorName,
                           const std::vector<std::unique_ptr<CSWFOperand>>& arguments);
    // A store of the next element into the copy dup made of a vector literal
    // being built on top of the stack: the value joins the literal.
    bool FoldVectorLiteralElement(const PropertyParts& parts, std::unique_ptr<CSWFOperand>& value);
    void HandleNewClass();
    void HandleNewFunction();
    // Exceptions, void calls, and what only moves pc.
    void HandleNewCatch();
    void HandleCallVoid();
    void HandleSkipOperands();
    // An instruction no source compiles back to (domain memory, sign
    // extension, the runtime's own, an unknown opcode): the body is listed
    // as p-code, so nothing it does is lost in a source that leaves it out.
    void HandleWithoutSource();
    // checkfilter: the value on top is the source of an E4X filter.
    void HandleCheckFilter();
    void HandleEscapeXml();
    // The XML literal a concatenation with escaped values was compiled from,
    // <a b={x}>{y}</a>; "" for any other value.
    std::string InterpolatedXmlText(const CSWFOperand& value) const;
    // Branches.
    void HandleBranchIf();
    void HandleBranchIfNot();
    void HandleIfTrue();
    void HandleIfFalse();
    void HandleJump();
    void HandleLabel();
    void HandleLookupSwitch();
    void HandleThrow();
    void HandleReturnVoid();
    void HandleReturnValue();
    bool ReturnsVoid() const;
    // Iteration.
    void HandleHasNext();
    void HandleHasNext2();
    void HandleNextName();
    void HandleNextValue();
    // After decoding: the structuring passes of as3/passes, in their order,
    // over the statements and what decoding learnt.
    void RunStructuringPasses();
    As3DecodeFacts DecodeFacts() const;
    // The passes known by their member names; each runs its pass function.
    void StructureLoops();
    void StructureForIn();
    void StructureSwitch(kvx::as3::SwitchOpenings& openings);
    void StructureFinally(const kvx::as3::SwitchOpenings& openings, kvx::as3::EndedFinallyBlocks& ended);
    void StructureBreakContinue();
    void StructureIfElse();
    void JoinElseIf();

    AS3SourceWriter* writer_;
    const AS3AbcFile* file_;
    std::ostream* out_;
    std::vector<uint8_t> code_;
    // The code decoded once, for decoding, the scans, the listing and the passes.
    As3DecodedBody body_;
    As3OperandCursor cursor_;
    size_t instructionOffset_ = 0;
    uint8_t opcode_ = 0;
    int jumpAdjustment_ = 0;
    bool componentDescriptor_ = false;
    // The first instruction with no source form, or -1.
    int64_t withoutSource_ = -1;

    AS3MethodContext context_;

    std::vector<std::unique_ptr<CSWFOperand>> stack_;
    std::vector<std::unique_ptr<CSWFOperand>> spares_;
    std::vector<ConditionalCandidate> candidates_;
    // Block statements (try, catch, with and their ends) made so far: an
    // expression never holds one.
    uint64_t blockStatements_ = 0;
    std::vector<OpenConditional> openConditionals_;
    // The first conditional branch a c ? a : b took into its text, or -1.
    int64_t branchInExpression_ = -1;
    std::vector<PendingLogical> pendingLogical_;
    // Opening order of conditionals and logical operators: at one offset the
    // one opened last ends first.
    uint64_t expressionsOpened_ = 0;
    // The next number a dup gives the value it copies (CSWFOperand::duplicateGroup).
    int32_t duplicateGroups_ = 0;
    std::vector<OpenWith> withStack_;
    // Catch and finally blocks not ended yet, innermost last: a try inside a
    // catch block opens its own while the outer one stays open.
    struct OpenCatch {
        const AS3ExceptionInfo* handler;
        int64_t end;  // -1: not known
        bool opened;  // a block was opened for it (else it only names the catch variable)
        bool hidden = false;  // its code stands for no source: hidden when it ends
    };
    std::vector<OpenCatch> openCatches_;
    // Set by newcatch: the next store into the catch object binds the exception.
    bool catchBindingPending_ = false;

    // The last getlocal: its register, where it ended and the stack depth after it.
    struct LocalRead {
        uint32_t index = UINT32_MAX;
        size_t end = SIZE_MAX;
        size_t depth = 0;
    };
    LocalRead lastLocalRead_;
    // The register of a chained store (KeepChainedStore), where its one read
    // stands, the statement count before the inner store, and the value.
    struct ChainedStore {
        uint32_t index;
        uint32_t readOffset;
        size_t statements;
        std::unique_ptr<CSWFOperand> value;
    };
    std::optional<ChainedStore> chainedStore_;
    std::map<uint32_t, std::string> localTypes_;
    // The compilers' set-up stores at the start (parameters copied into closure
    // variables, start values): hidden after decoding.
    kvx::EntryStores entryStores_;
    // Slot ids of the nested functions declared: the declaration declares them.
    std::set<uint32_t> declaredFunctionSlots_;
    // Per code offset (and the end): some branch or handler continues there.
    std::vector<bool> branchTargets_;
    // The scope stack the first branch to a later offset left with: code
    // reached only by branches starts with it.
    // A heap of (target, order kept, scopes version), the lowest target and
    // the first kept on top.
    using KeptScopesAt = std::tuple<uint32_t, uint32_t, uint64_t>;
    std::vector<KeptScopesAt> scopesAtTargets_;
    bool usesActivation_ = false;
    std::set<uint32_t> slotsUsedByName_;
    // Values checkfilter saw: sources of E4X filters (identity only).
    std::unordered_set<const CSWFOperand*> filterSources_;
    // Values escaped for an XML literal's braces (esc_xattr: true, esc_xelem: false).
    std::unordered_map<const CSWFOperand*, bool> xmlEscapes_;
    As3LocalDeclarations localDeclarations_;
    // Registers declared again with a type other than their first.
    std::set<uint32_t> retypedLocals_;
    // Declarations of locals first stored inside an expression.
    std::vector<std::string> declaredFirst_;

    StatementProgram program_{StatementProgram::InsertedTexts::kCapped};
    As3Listing listing_;
    As3ListingLabels labels_;
};

} // namespace kvx
