// Handlers that move values between the operand stack, the registers and the
// scope stack, and push constants.
#include "as3/stack_handlers.h"
#include "as3/call_receivers.h"
#include "as3/chained_assignment.h"
#include "as3/compound_assignment.h"
#include "as3/local_declarations.h"
#include "as3/named_function_expressions.h"
#include "as3/operator_handlers.h"

#include "as3/as3_operand.h"
#include "as3/conversion_type.h"
#include "as3/opcode_codes.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "util/number_text.h"
#include "script/operand_copy.h"

#include <optional>
#include <limits>
#include <utility>

namespace kvx {

namespace {

// The objects newactivation and newcatch make: the runtime's, not the script's.
bool IsScopeHolder(const CSWFOperand& value) { return (value.flags & (OF_ACTIVATION | OF_CATCH_SCOPE)) != 0; }

// Two copies of one runtime value, made by a dup.
bool SameDuplicate(const CSWFOperand& a, const CSWFOperand& b)
{
    return a.duplicateGroup >= 0 && a.duplicateGroup == b.duplicateGroup;
}

// A constant or a local: no side effect between a store and the branch after it.
bool PushesPlainValue(uint8_t opcode)
{
    const bool constant = opcode == kOpPushNull || opcode == kOpPushUndefined ||
                          (opcode >= kOpPushByte && opcode <= kOpPushNaN) || (opcode >= kOpPushString && opcode <= kOpPushDouble);
    return constant ||
           opcode == kOpGetLocal || (opcode >= kOpGetLocal0 && opcode <= kOpGetLocal0 + 3);
}

// The store into the register becomes (reg = value) in place of the kept copy.
void KeepStoreAsValue(AS3MethodContext& m, uint32_t index, std::unique_ptr<CSWFOperand> reg,
                                      std::unique_ptr<CSWFOperand> value)
{
    m.SetRegisterType(index, value->valueType, value->typeName);
    reg->sourceRegister = int32_t(index);
    std::unique_ptr<CSWFOperand> assignment =
        MakeCappedAs3Operand(reg->text + " = " + value->text, value->valueType, OF_EXPRESSION | OF_SIDE_EFFECT);
    kvx::CapExpressionText(assignment->text);
    assignment->operatorCode = OP_ASSIGN;
    assignment->typeName = value->typeName;
    assignment->child1 = std::move(value);
    assignment->child2 = std::move(reg);
    m.operands.back() = std::move(assignment);
}

void PushLocal(AS3MethodContext& m, uint32_t index)
{
    if (PushChainedStore(m, index)) return;
    std::unique_ptr<CSWFOperand> value = m.GetRegister(index);
    value->sourceRegister = int32_t(index);
    m.PushOperand(std::move(value));
    m.lastLocalRead = {index, m.Pc(), m.operands.size()};
}

// The value being stored was duplicated just before (dup): its copy is on top.
// The copies of a value just stored that the stack still holds read the local instead.
void ReadCopiesFromRegister(AS3MethodContext& m, const CSWFOperand& reg, const CSWFOperand& value)
{
    // Every copy still on the stack, not only the top: with dup, dup,
    // setlocal the deeper one is the receiver of a later store, and as the
    // expression it would make a second object (new T().x = ...).
    for (auto it = m.operands.rbegin(); it != m.operands.rend() && SameDuplicate(**it, value); ++it) {
        *it = kvx::CopyOperandWithinBudget(reg);
        // The register holds the value now: its type too (a store that declares it has not typed it yet).
        (*it)->valueType = value.valueType;
        (*it)->typeName = value.typeName;
    }
}

// inclocal or declocal inside an expression with a read of the same
// register next: ++i (or --i) on the stack, the read skipped.
bool StepLocalBeforeRead(AS3MethodContext& m, uint32_t index, bool decrement)
{
    // Printed as a statement the step would run before the operands already
    // on the stack (i++ + ++i). On an empty stack it reads better as one,
    // except where a branch comes in: a loop's test, while (--i > 0), whose
    // statement would run in the body.
    if (m.operands.empty() && !m.branchTargets[m.instructionOffset]) return false;
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    const size_t next = m.body.IndexAt(m.Pc());
    if (next >= instructions.size() || m.branchTargets[instructions[next].offset]) return false;
    const As3Instruction& read = instructions[next];
    if (m.LocalReadOf(read) != index) return false;
    PushLocal(m, index);
    std::unique_ptr<CSWFOperand> reg = m.PopOperand();
    std::unique_ptr<CSWFOperand> step = MakeCappedAs3Operand((decrement ? "--" : "++") + reg->text, VT_INTEGER,
                                                   OF_EXPRESSION | OF_SIDE_EFFECT);
    step->operatorCode = decrement ? OP_DECREMENT : OP_INCREMENT;
    step->prefix = true;
    step->child1 = std::move(reg);
    m.PushOperand(std::move(step));
    // Decoding goes on after the read.
    m.jumpAdjustment = int(read.end - m.instructionOffset - 1);
    return true;
}

// inclocal or declocal of the register read just before: the read
// becomes i++ (or i--) on the stack. False when it is no such step.
bool StepLocalInExpression(AS3MethodContext& m, uint32_t index, bool decrement)
{
    // The old value was read just before: i++ used as a value (arr[i++]).
    if (m.lastLocalRead.end != m.instructionOffset || m.lastLocalRead.index != index ||
        m.lastLocalRead.depth != m.operands.size() || m.operands.empty())
        return false;
    std::unique_ptr<CSWFOperand> old = std::move(m.operands.back());
    m.operands.pop_back();
    std::unique_ptr<CSWFOperand> step =
        MakeCappedAs3Operand(old->text + (decrement ? "--" : "++"), VT_INTEGER, OF_EXPRESSION | OF_SIDE_EFFECT);
    step->operatorCode = decrement ? OP_DECREMENT : OP_INCREMENT;
    step->prefix = false;
    step->child1 = std::move(old);
    m.PushOperand(std::move(step));
    return true;
}

// A step used as a value, top on the stack, stored into the register. A
// local stepped in place reads by its name after it (x-- - -x); a register
// of the compiler's own holds the step until the value on the stack is used,
// as its one read stands for it (o[k]++).
void KeepStepInRegister(AS3MethodContext& m, uint32_t index, CSWFOperand& top, std::unique_ptr<CSWFOperand> step)
{
    if (step->child1 && step->child1->sourceRegister == int32_t(index)) {
        m.NameRegisterIfUnnamed(index);
        return;
    }
    top.flags |= OF_LOCAL_REGISTER;
    top.SetUInt(index);
    m.SetRegister(index, std::move(step));
}

// After a store: the kept copy joins values evaluated before it (an
// argument after others), so a statement of its own would run too early.
bool StoredValueFollowsOperands(const AS3MethodContext& m)
{
    // An E4X filter's item, kept for its with, is a statement of the filter's loop.
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    const size_t at = m.body.IndexAt(m.Pc());
    if (at < instructions.size() && instructions[at].opcode == kOpPushWith) return false;
    // The kept copy is on top; the scope chain's receiver and constants
    // hold nothing the store could change.
    for (size_t i = 0; i + 1 < m.operands.size(); ++i)
        if (!m.operands[i]->IsScopeObject() && !m.operands[i]->IsConstantLiteral()) return true;
    return false;
}

bool StoredValueIsDuplicated(const AS3MethodContext& m, const CSWFOperand& value)
{
    if (m.operands.empty() || !SameDuplicate(*m.operands.back(), value)) return false;
    // The stored copy may be converted first (dup, coerce_s, setlocal).
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    for (size_t at = m.body.IndexAt(m.instructionOffset); at > 0;) {
        const uint8_t opcode = instructions[--at].opcode;
        if (opcode == kOpDup) return true;
        if (!IsConversion(opcode)) return false;
    }
    return false;
}

// The store's value was converted before its dup: the kept copy is the
// local's own value, as compilers leave "x = v; use(x)" (setlocal, getlocal
// made dup, setlocal). As x = v used as a value it would be v unconverted.
bool KeptCopyIsConverted(const AS3MethodContext& m)
{
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    const size_t at = m.body.IndexAt(m.instructionOffset);
    return at >= 2 && instructions[at - 1].opcode == kOpDup && IsConversion(instructions[at - 2].opcode);
}

// After a store: the value kept by its dup is stored next (a chained store).
bool StoredValueIsStored(const AS3MethodContext& m)
{
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    const size_t at = m.body.IndexAt(m.Pc());
    if (at >= instructions.size() || m.branchTargets[instructions[at].offset]) return false;
    const uint8_t opcode = instructions[at].opcode;
    return opcode == kOpSetProperty || opcode == kOpInitProperty || opcode == kOpSetSlot || opcode == kOpSetLocal ||
           (opcode >= kOpSetLocal0 && opcode <= kOpSetLocal3);
}

// After a store: the value kept by its dup is tested by the branch that follows.
bool StoredValueIsTested(const AS3MethodContext& m)
{
    // dup, setlocal, then a branch on the kept value, maybe against one
    // pushed operand: while ((line = next()) != null), if ((t = x >> 8) != 0).
    // The test reads the value before the store's conversion, not the local.
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    size_t at = m.body.IndexAt(m.Pc());
    auto isBranch = [&](size_t i) {
        if (i >= instructions.size()) return false;
        const As3Instruction& branch = instructions[i];
        return branch.opcode >= kOpFirstBranch && branch.opcode <= kOpLastBranch && branch.opcode != kOpJump &&
               !m.branchTargets[branch.offset];
    };
    if (isBranch(at)) return true;
    return at < instructions.size() && PushesPlainValue(instructions[at].opcode) &&
           !m.branchTargets[instructions[at].offset] && isBranch(at + 1);
}
} // namespace

void HandlePushNull(AS3MethodContext& m) { m.PushOperand(MakeCappedAs3Operand(kvx::Keyword("null"), VT_NULL, 0)); }

void HandlePushUndefined(AS3MethodContext& m) { m.PushOperand(MakeCappedAs3Operand(kvx::Keyword("undefined"), VT_UNDEFINED, 0)); }

void HandlePushBoolean(AS3MethodContext& m)
{
    const bool value = m.Argument() != 0;
    std::unique_ptr<CSWFOperand> operand = MakeCappedAs3Operand(kvx::Keyword(value ? "true" : "false"), VT_BOOLEAN, 0);
    operand->SetBool(value);
    m.PushOperand(std::move(operand));
}

void HandlePushNaN(AS3MethodContext& m)
{
    // A Number: what compilers start a Number local with.
    std::unique_ptr<CSWFOperand> operand = MakeCappedAs3Operand("NaN", VT_DOUBLE, 0);
    operand->SetDouble(std::numeric_limits<double>::quiet_NaN());
    m.PushOperand(std::move(operand));
}

void HandlePushByte(AS3MethodContext& m) { m.PushOperand(MakeAs3Integer(int8_t(m.ReadU8()))); }

// Compilers write a negative short as the five-byte form of its 32 bits.
void HandlePushShort(AS3MethodContext& m) { m.PushOperand(MakeAs3Integer(int32_t(m.ReadU30()))); }

void HandlePushInt(AS3MethodContext& m) { m.PushOperand(MakeAs3Integer(m.names.Pool().GetInt(m.ReadU30()))); }

void HandlePushUInt(AS3MethodContext& m)
{
    const uint32_t value = m.names.Pool().GetUInt(m.ReadU30());
    // Compilers push a small constant in a byte or short whatever its type;
    // a larger literal would be an int (or a Number past int's range). A
    // shift by nothing is a uint that compilers fold back into pushuint.
    std::unique_ptr<CSWFOperand> literal = MakeCappedAs3Operand(std::to_string(value), VT_UINT, 0);
    literal->SetUInt(value);
    if (value <= 0x7FFF) {
        m.PushOperand(std::move(literal));
        return;
    }
    std::unique_ptr<CSWFOperand> shift = MakeCappedAs3Operand(
        literal->text + " " + OperatorSymbol(OP_SHIFT_RIGHT_UNSIGNED) + " 0", VT_UINT, OF_EXPRESSION);
    shift->operatorCode = OP_SHIFT_RIGHT_UNSIGNED;
    shift->SetUInt(value);
    shift->child1 = MakeAs3Integer(0);
    shift->child2 = std::move(literal);
    m.PushOperand(std::move(shift));
}

void HandlePushDouble(AS3MethodContext& m)
{
    const double value = m.names.Pool().GetDouble(m.ReadU30());
    std::unique_ptr<CSWFOperand> operand = MakeCappedAs3Operand(kvx::FormatDoubleConstant(value), VT_DOUBLE, 0);
    operand->SetDouble(value);
    m.PushOperand(std::move(operand));
}

void HandlePushString(AS3MethodContext& m)
{
    const std::string literal = m.names.QuotedString(m.ReadU30());
    m.PushOperand(MakeCappedAs3Operand(CCodeFormatter::GetInstance()->Colorize(literal, CK_STRING), VT_STRING, 0));
}

void HandlePushNamespace(AS3MethodContext& m)
{
    // A namespace the block declares reads by its name, not its URI.
    const uint32_t ns = m.ReadU30();
    const std::string declared = m.names.DeclaredNamespaceText(ns, true);
    if (!declared.empty()) {
        m.PushOperand(MakeCappedAs3Operand(declared, VT_OBJECT, 0));
        return;
    }
    const uint32_t uriIndex = m.names.Pool().GetNamespace(ns).name;
    if (m.names.Pool().GetString(uriIndex) == kBuiltinNamespace) {
        m.PushOperand(MakeCappedAs3Operand("AS3", VT_OBJECT, 0));
        return;
    }
    // Any other (a package's, say) is the namespace of its URI: the URI
    // written bare would name the package, which is no value.
    const std::string uri = CCodeFormatter::GetInstance()->Colorize(m.names.QuotedString(uriIndex), CK_STRING);
    std::unique_ptr<CSWFOperand> value =
        MakeCappedAs3Operand(kvx::Keyword("new") + " Namespace(" + uri + ")", VT_TYPED, 0);
    value->typeName = "Namespace";
    m.PushOperand(std::move(value));
}

void HandleNewActivation(AS3MethodContext& m) { m.PushOperand(MakeCappedAs3Operand("new activation", VT_OBJECT, OF_ENUMERATION | OF_ACTIVATION)); }

namespace {

// Whether the value calls, constructs or assigns something. A value too big
// to look through within the budget counts as one that does: it goes into a
// local once and is not looked through again.
bool RunsSomething(const CSWFOperand& value, int& budget)
{
    if (value.HasSideEffect() || --budget < 0) return true;
    for (const CSWFOperand* child : {value.child1.get(), value.child2.get(), value.child3.get()})
        if (child && RunsSomething(*child, budget)) return true;
    for (const auto& argument : value.arguments)
        if (argument && RunsSomething(*argument, budget)) return true;
    return false;
}

bool RunsSomething(const CSWFOperand& value)
{
    int budget = 256;
    return RunsSomething(value, budget);
}

} // namespace

void KeepWaitingValuesFirst(AS3MethodContext& m)
{
    // The locals' reads made here are no instruction's.
    const auto lastRead = m.lastLocalRead;
    for (size_t i = 0; i < m.operands.size(); ++i) {
        // A duplicated value's other copy is printed already: a local would
        // not stand for both.
        const CSWFOperand& waiting = *m.operands[i];
        if (waiting.IsScopeObject() || waiting.duplicateGroup >= 0 || !RunsSomething(waiting)) continue;
        const uint32_t reg = m.AddTemporaryRegister();
        std::unique_ptr<CSWFOperand> value = std::move(m.operands[i]);
        m.operands.erase(m.operands.begin() + ptrdiff_t(i));
        m.PushOperand(std::move(value));
        StoreLocal(m, reg);
        PushLocal(m, reg);
        m.operands.insert(m.operands.begin() + ptrdiff_t(i), m.PopOperand());
    }
    m.lastLocalRead = lastRead;
}

void HandlePop(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    if (!value->HasSideEffect()) return;
    KeepWaitingValuesFirst(m);
    CSWFStatement* statement =
        m.AddStatement(SK_PLAIN, kOpPop, uint32_t(m.instructionOffset), value->text, uint32_t(m.Pc()));
    statement->children.push_back(std::move(value));
}

void HandleDup(AS3MethodContext& m)
{
    // a && b is compiled as: a, dup, iffalse L, pop, b, L (|| with iftrue).
    // Some compilers convert the tested copy first (dup, convert_b, iffalse):
    // the kept value is the same.
    size_t p = m.Pc();
    if (p < m.code.size() && m.code[p] == kOpConvertB) ++p;
    if (p + 4 < m.code.size() && m.code[p + 4] == kOpPop && (m.code[p] == kOpIfFalse || m.code[p] == kOpIfTrue)) {
        const uint32_t bits = m.code[p + 1] | m.code[p + 2] << 8 | m.code[p + 3] << 16;
        const int32_t offset = int32_t(bits << 8) >> 8;
        const OperatorCode op = m.code[p] == kOpIfFalse ? OP_LOGICAL_AND : OP_LOGICAL_OR;
        m.pendingLogical.push_back({int64_t(p) + 4 + offset, op, ++m.expressionsOpened});
        // Decoding goes on after the branch and the pop.
        m.jumpAdjustment = int(p - m.Pc()) + 5;
        return;
    }
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    if (value->duplicateGroup < 0) value->duplicateGroup = m.duplicateGroups++;
    std::unique_ptr<CSWFOperand> copy = kvx::CopyOperandWithinBudget(*value);
    m.PushOperand(std::move(value));
    m.PushOperand(std::move(copy));
}

void HandleSwap(AS3MethodContext& m)
{
    std::unique_ptr<CSWFOperand> a = m.PopOperand();
    std::unique_ptr<CSWFOperand> b = m.PopOperand();
    m.PushOperand(std::move(a));
    m.PushOperand(std::move(b));
}

void HandleGetLocal(AS3MethodContext& m) { PushLocal(m, m.LocalAt(m.ReadU30())); }

void HandleGetLocalN(AS3MethodContext& m) { PushLocal(m, m.LocalAt(m.Argument())); }

void HandleSetLocal(AS3MethodContext& m) { StoreLocal(m, m.ReadU30()); }

void HandleSetLocalN(AS3MethodContext& m) { StoreLocal(m, m.Argument()); }

void HandleKill(AS3MethodContext& m) { m.NameRegister(m.LocalAt(m.ReadU30())); }

void HandleIncLocal(AS3MethodContext& m)
{
    const uint32_t index = m.LocalAt(m.ReadU30());
    if (StepLocalInExpression(m, index, false) || StepLocalBeforeRead(m, index, false)) return;
    std::unique_ptr<CSWFOperand> reg = m.GetRegister(index);
    reg->sourceRegister = int32_t(index);
    CSWFStatement* statement =
        m.AddStatement(SK_PLAIN, kOpIncLocal, uint32_t(m.instructionOffset), reg->text + "++", uint32_t(m.Pc()));
    statement->children.push_back(std::move(reg));
}

void HandleDecLocal(AS3MethodContext& m)
{
    const uint32_t index = m.LocalAt(m.ReadU30());
    if (StepLocalInExpression(m, index, true) || StepLocalBeforeRead(m, index, true)) return;
    std::unique_ptr<CSWFOperand> reg = m.GetRegister(index);
    reg->sourceRegister = int32_t(index);
    CSWFStatement* statement =
        m.AddStatement(SK_PLAIN, kOpIncLocal, uint32_t(m.instructionOffset), reg->text + "--", uint32_t(m.Pc()));
    statement->children.push_back(std::move(reg));
}

void HandlePushScope(AS3MethodContext& m) { m.PushScope(m.PopOperand()); }

void HandlePushWith(AS3MethodContext& m)
{
    if (NamedFunctionInWith(m)) return;
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    const CSWFOperand* scopeEntry = value.get();
    std::unique_ptr<CSWFOperand> shown = kvx::CopyOperandWithinBudget(*value);
    m.PushScope(std::move(value));
    CSWFStatement* statement = m.AddStatement(SK_WITH, 0x1C, uint32_t(m.instructionOffset),
                                            kvx::Keyword("with") + " (" + shown->text + ")", uint32_t(m.Pc()));
    statement->children.push_back(std::move(shown));
    m.withStack.push_back({statement, scopeEntry, m.GetScopeDepth()});
}

void HandlePopScope(AS3MethodContext& m)
{
    const size_t depth = m.GetScopeDepth();
    const std::unique_ptr<CSWFOperand> scope = m.PopScope();
    if (m.withStack.empty()) return;
    const As3OpenWith& open = m.withStack.back();
    if (open.scopeEntry != scope.get() || open.scopeDepth != depth) return;
    open.statement->endOffset = uint32_t(m.instructionOffset);
    open.statement->children.clear();
    m.withStack.pop_back();
    m.AddStatement(SK_END_WITH, 0x1D, uint32_t(m.instructionOffset), "// end with", uint32_t(m.Pc()));
}

void HandleGetGlobalScope(AS3MethodContext& m)
{
    // The global scope names nothing of its own: what is read from it prints bare.
    std::unique_ptr<CSWFOperand> scope = m.GetScope(0);
    scope->flags |= OF_SCOPE_OBJECT;
    m.PushOperand(std::move(scope));
}

void HandleGetScopeObject(AS3MethodContext& m) { m.PushOperand(m.GetScope(m.ReadU8())); }

void StoreLocal(AS3MethodContext& m, uint32_t stored)
{
    std::unique_ptr<CSWFOperand> value = m.PopOperand();
    const uint32_t index = StoredRegister(m, stored, *value);
    if (value->IsScopeObject()) {
        m.SetRegister(index, std::move(value));
        return;
    }

    const OperatorCode op = value->operatorCode;
    // j - 1 stored into another register is no step of j, nor is f() + 1
    // made by add (increment makes the steps of o[k] kept in registers).
    const bool stepsOtherRegister = value->child1 && value->child1->sourceRegister >= 0 &&
                                    value->child1->sourceRegister != int32_t(index);
    const bool stepsValue = !stepsOtherRegister && value->child1 &&
                            (value->numericStep || value->child1->sourceRegister == int32_t(index));
    if (kvx::IsIncrementNode(*value)) {
        // ++o.p kept for the expression around it while the step is stored back.
        if (stepsValue && value->child1->sourceRegister != int32_t(index) && StoredValueIsDuplicated(m, *value) &&
            KeepChainedStore(m, index, *value))
            return;
        if (stepsValue && !m.operands.empty() && SameDuplicate(*m.operands.back(), *value)) {
            // The incremented value was duplicated: ++x used as a value.
            std::string text = std::string(OperatorText(op)) + value->child1->text;
            kvx::CapExpressionText(text);
            CSWFOperand& top = *m.operands.back();
            top.text = text;
            top.pendingStep = false;
            top.prefix = true;
            value->text = std::move(text);
            value->pendingStep = false;
            value->prefix = true;
            KeepStepInRegister(m, index, top, std::move(value));
            return;
        }
        if (stepsValue && !m.operands.empty() && SameDuplicate(*m.operands.back(), *value->child1)) {
            // The old value was duplicated: x++ used as a value.
            BuildUnary(m, op, false);
            CSWFOperand& top = *m.operands.back();
            KeepStepInRegister(m, index, top, kvx::CopyOperandWithinBudget(top));
            return;
        }
        const bool numeric = value->numericStep;
        const bool stepFirst = value->stepFirst;
        const int32_t duplicateGroup = value->duplicateGroup;
        m.PushOperand(std::move(value->child1));
        m.PushOperand(MakeAs3Integer(1));
        BuildBinary(m, op == OP_INCREMENT ? OP_ADD : OP_SUBTRACT);
        value = m.PopOperand();
        value->numericStep = numeric;
        value->stepFirst = stepFirst;
        value->duplicateGroup = duplicateGroup;
    }

    const bool duplicated = StoredValueIsDuplicated(m, *value);
    if (duplicated && (KeepChainedStore(m, index, *value) || KeepCallReceiver(m, index, *value))) return;
    std::unique_ptr<CSWFOperand> reg = m.GetRegister(index);
    std::string text;
    StatementKind kind = SK_PLAIN;
    std::optional<As3LocalDeclaration> declaringStore;
    if (reg->IsLocalRegister() && reg->IsUndeclared()) {
        m.MarkRegisterDeclared(index);
        const std::string type = DeclaredLocalType(m, index, *value);
        if (const auto earlier = m.localDeclarations.find(index);
            earlier != m.localDeclarations.end() && earlier->second.type != type)
            m.retypedLocals.insert(index);
        // A uint local takes a uint constant as written: the shift that
        // keeps the constant unsigned elsewhere is not needed.
        const bool unsignedLiteral = type == "uint" && value->operatorCode == OP_SHIFT_RIGHT_UNSIGNED &&
                                     value->valueType == VT_UINT && value->child2 && value->child2->IsPlainValue();
        text = kvx::Keyword("var") + " " + reg->text + ":" + type + " = " +
               (unsignedLiteral ? value->child2->text : value->text);
        // Nor are the activation object of a method with closures and the
        // catch object that a catch block keeps in a register.
        // A value kept and used again (dup): the use reads the new local,
        // so an expression is not evaluated twice. A constant may stay; an
        // object or array literal may not, as each use would make a new one.
        const bool scopeHolder = IsScopeHolder(*value);
        if (!value->IsConstantLiteral() && !scopeHolder && StoredValueIsDuplicated(m, *value))
            ReadCopiesFromRegister(m, *reg, *value);
        if (scopeHolder) kind = SK_HIDDEN;
        declaringStore = As3LocalDeclaration{nullptr, reg->text, type, scopeHolder};
    } else if (duplicated && !(KeptCopyIsConverted(m) && !StoredValueFollowsOperands(m)) &&
               (StoredValueIsTested(m) || StoredValueIsStored(m) ||
                (!IsScopeHolder(*value) && StoredValueFollowsOperands(m)))) {
        // The store is part of the condition: as a statement it would run
        // in the loop's body, not each time the condition is. Or it is the
        // value of a chained store (o.y = x = v), or of an argument: f(a[i], i += 2).
        KeepStoreAsValue(m, index, std::move(reg), std::move(value));
        return;
    } else {
        // a = b = v: the outer store reads the register the inner one wrote.
        if (duplicated) ReadCopiesFromRegister(m, *reg, *value);
        m.SetRegisterType(index, value->valueType, value->typeName);
        WidenDeclaredType(m, index, *value);
        // x = x op v compiles as x op= v does: the shorter form reads better.
        if (IsCompoundOfRegister(*value, index, reg->text))
            text = CompoundAssignmentText(reg->text, *value);
        else
            text = reg->text + " = " + value->text;
    }
    // The value a dup kept on the stack is now the register's too.
    if (duplicated) m.operands.back()->sourceRegister = int32_t(index);
    reg->sourceRegister = int32_t(index);
    CSWFStatement* statement =
        m.AddStatement(kind, kStoreCode, uint32_t(m.instructionOffset), std::move(text), uint32_t(m.Pc()));
    statement->children.push_back(std::move(reg));
    statement->children.push_back(std::move(value));
    if (declaringStore) {
        declaringStore->statement = statement;
        m.localDeclarations.emplace(index, std::move(*declaringStore));
    }
}

} // namespace kvx
