// Decompiles one ActionScript 3 method body into statements: decodes it
// once, runs each instruction's handler (As3OpcodeTable) over the method's
// context with a symbolic operand stack of expressions, folds the branches
// into blocks and orders the local declarations. The handlers and the units
// they use are free functions over the context (as3/method_context.h); the
// members below that name them are thin entry points.
#pragma once

#include "script/operand.h"
#include "script/statement.h"
#include "script/statement_program.h"
#include "as3/decode_facts.h"
#include "as3/lookup_switch.h"
#include "as3/method_context.h"
#include "as3/passes/structuring_passes.h"
#include "as3/pcode_listing.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace kvx {

class AS3SourceWriter;
struct AS3Multiname;
struct As3PropertyParts;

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
    const StatementList& GetStatements() const { return context_.program.Statements(); }
    StatementList& GetStatements() { return context_.program.Statements(); }
    // Set when the body constructs a UIComponentDescriptor (a Flex component).
    bool HasComponentDescriptor() const { return context_.componentDescriptor; }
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
    bool EndedInsideInstruction() const { return context_.body.Cut(); }

    // The next operand of the instruction being decoded (0 past its
    // operands); pc moves past it.
    uint8_t ReadU8() { return context_.ReadU8(); }
    uint32_t ReadU30() { return context_.ReadU30(); }
    int32_t ReadS24() { return context_.ReadS24(); }
    // The operands of the lookupswitch being decoded, offsets relative to the instruction.
    As3LookupSwitch ReadLookupSwitch() { return context_.ReadLookupSwitch(); }

    // Appends a statement, its text within the expression-text cap.
    CSWFStatement* AddStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text, uint32_t target)
    {
        return context_.AddStatement(kind, code, offset, std::move(text), target);
    }
    // From start, the first statement at or after the offset; with lastOfEqual
    // the last one exactly at it when there is one.
    StatementPos FindStatementAt(StatementPos start, int64_t offset, bool lastOfEqual = false)
    {
        return context_.FindStatementAt(start, offset, lastOfEqual);
    }
    // When the first statement lies below the offset, the earliest of the
    // statements at or after the offset reached walking back from position
    // (the end when there is none); otherwise the first statement.
    StatementPos FindStatementBefore(StatementPos position, int64_t offset)
    {
        return context_.FindStatementBefore(position, offset);
    }

    void PushOperand(std::unique_ptr<CSWFOperand> operand) { context_.PushOperand(std::move(operand)); }
    // The top operand, left on the stack (a spare empty one on an empty stack).
    CSWFOperand& TopOperand() { return context_.TopOperand(); }
    // The top operand, or "null" when the stack is empty.
    std::unique_ptr<CSWFOperand> PopOperand() { return context_.PopOperand(); }

    // Stores the top operand into a register, printing the store.
    void StoreLocal(uint32_t index);
    // Pop one (or two) operands and push the operator node built from them.
    void BuildUnary(OperatorCode op, bool prefix);
    void BuildBinary(OperatorCode op);

    // Constant-pool texts, escaped for the output mode (As3NameTexts).
    std::string QuotedString(uint32_t index) const { return context_.names.QuotedString(index); }
    static std::string QuotedText(std::string_view text) { return As3NameTexts::QuotedText(text); }
    std::string MultinameText(uint32_t index) const { return context_.names.MultinameText(index); }
    std::string MultinameName(uint32_t index) const { return context_.names.MultinameName(index); }
    std::string NamespaceName(uint32_t index) const { return context_.names.NamespaceName(index); }
    std::string ResolveName(uint32_t multiname) const { return context_.names.ResolveName(multiname); }
    std::string FormatTypeText(const AS3Multiname& multiname) const { return context_.names.FormatTypeText(multiname); }
    static std::string StripParentheses(std::string_view text) { return As3NameTexts::StripParentheses(text); }
    static std::string StripQuotes(std::string_view text) { return As3NameTexts::StripQuotes(text); }

    // The text of a property reference; pops the runtime name and namespace
    // the multiname needs, then the object when there is one. With parts the
    // object and runtime name go there, else they are freed.
    std::string FormatPropertyName(const AS3Multiname& multiname, bool hasObject, bool isSuper,
                                   As3PropertyParts* parts = nullptr);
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

private:
    // The scope stack a branch to a later offset leaves with, and back where
    // code reached only by branches starts.
    void KeepScopesForTargets(const As3Instruction& instruction);
    void TakeScopesKeptFor(uint32_t offset);
    // After decoding: the structuring passes of as3/passes, in their order,
    // over the statements and what decoding learnt.
    void RunStructuringPasses();
    // A body listed as p-code is not structured, yet its statements nest
    // (a with the code never closes ends with it): what else reads them relies on it.
    void RepairListedNesting();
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
    std::ostream* out_;
    AS3MethodContext context_;
    // The scope stack the first branch to a later offset left with: code
    // reached only by branches starts with it.
    // A heap of (target, order kept, scopes version), the lowest target and
    // the first kept on top.
    using KeptScopesAt = std::tuple<uint32_t, uint32_t, uint64_t>;
    std::vector<KeptScopesAt> scopesAtTargets_;
    As3Listing listing_;
    As3ListingLabels labels_;
};

} // namespace kvx
