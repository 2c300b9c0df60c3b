// Handlers that move values between the operand stack, the registers and the
// scope stack, and push constants.
#include "as3/as3_decompiler.h"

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

} // namespace

void CAS3Decompiler::HandlePushNull() { PushOperand(NewOperand(kvx::Keyword("null"), VT_NULL, 0)); }

void CAS3Decompiler::HandlePushUndefined() { PushOperand(NewOperand(kvx::Keyword("undefined"), VT_UNDEFINED, 0)); }

void CAS3Decompiler::HandlePushBoolean()
{
    const bool value = Row().argument != 0;
    std::unique_ptr<CSWFOperand> operand = NewOperand(kvx::Keyword(value ? "true" : "false"), VT_BOOLEAN, 0);
    operand->SetBool(value);
    PushOperand(std::move(operand));
}

void CAS3Decompiler::HandlePushNaN()
{
    // A Number: what compilers start a Number local with.
    std::unique_ptr<CSWFOperand> operand = NewOperand("NaN", VT_DOUBLE, 0);
    operand->SetDouble(std::numeric_limits<double>::quiet_NaN());
    PushOperand(std::move(operand));
}

void CAS3Decompiler::HandlePushByte() { PushOperand(NewInteger(int8_t(ReadU8()))); }

// Compilers write a negative short as the five-byte form of its 32 bits.
void CAS3Decompiler::HandlePushShort() { PushOperand(NewInteger(int32_t(ReadU30()))); }

void CAS3Decompiler::HandlePushInt() { PushOperand(NewInteger(Pool().GetInt(ReadU30()))); }

void CAS3Decompiler::HandlePushUInt()
{
    const uint32_t value = Pool().GetUInt(ReadU30());
    // Compilers push a small constant in a byte or short whatever its type;
    // a larger literal would be an int (or a Number past int's range). A
    // shift by nothing is a uint that compilers fold back into pushuint.
    std::unique_ptr<CSWFOperand> literal = NewOperand(std::to_string(value), VT_UINT, 0);
    literal->SetUInt(value);
    if (value <= 0x7FFF) {
        PushOperand(std::move(literal));
        return;
    }
    std::unique_ptr<CSWFOperand> shift = NewOperand(
        literal->text + " " + OperatorSymbol(OP_SHIFT_RIGHT_UNSIGNED) + " 0", VT_UINT, OF_EXPRESSION);
    shift->operatorCode = OP_SHIFT_RIGHT_UNSIGNED;
    shift->SetUInt(value);
    shift->child1 = NewInteger(0);
    shift->child2 = std::move(literal);
    PushOperand(std::move(shift));
}

void CAS3Decompiler::HandlePushDouble()
{
    const double value = Pool().GetDouble(ReadU30());
    std::unique_ptr<CSWFOperand> operand = NewOperand(kvx::FormatDoubleConstant(value), VT_DOUBLE, 0);
    operand->SetDouble(value);
    PushOperand(std::move(operand));
}

void CAS3Decompiler::HandlePushString()
{
    const std::string literal = QuotedString(ReadU30());
    PushOperand(NewOperand(CCodeFormatter::GetInstance()->Colorize(literal, CK_STRING), VT_STRING, 0));
}

void CAS3Decompiler::HandlePushNamespace()
{
    // A namespace the block declares reads by its name, not its URI.
    const uint32_t ns = ReadU30();
    const std::string declared = DeclaredNamespaceText(ns, true);
    PushOperand(NewOperand(declared.empty() ? NamespaceName(ns) : declared, VT_OBJECT, 0));
}

void CAS3Decompiler::HandleNewActivation() { PushOperand(NewOperand("new activation", VT_OBJECT, OF_ENUMERATION | OF_ACTIVATION)); }

void CAS3Decompiler::HandlePop()
{
    std::unique_ptr<CSWFOperand> value = PopOperand();
    if (!value->HasSideEffect()) return;
    CSWFStatement* statement =
        AddStatement(SK_PLAIN, kOpPop, uint32_t(instructionOffset_), value->text, uint32_t(Pc()));
    statement->children.push_back(std::move(value));
}

void CAS3Decompiler::HandleDup()
{
    // a && b is compiled as: a, dup, iffalse L, pop, b, L (|| with iftrue).
    // Some compilers convert the tested copy first (dup, convert_b, iffalse):
    // the kept value is the same.
    size_t p = Pc();
    if (p < code_.size() && code_[p] == kOpConvertB) ++p;
    if (p + 4 < code_.size() && code_[p + 4] == kOpPop && (code_[p] == kOpIfFalse || code_[p] == kOpIfTrue)) {
        const uint32_t bits = code_[p + 1] | code_[p + 2] << 8 | code_[p + 3] << 16;
        const int32_t offset = int32_t(bits << 8) >> 8;
        const OperatorCode op = code_[p] == kOpIfFalse ? OP_LOGICAL_AND : OP_LOGICAL_OR;
        pendingLogical_.push_back({int64_t(p) + 4 + offset, op, ++expressionsOpened_});
        // Decoding goes on after the branch and the pop.
        jumpAdjustment_ = int(p - Pc()) + 5;
        return;
    }
    std::unique_ptr<CSWFOperand> value = PopOperand();
    if (value->duplicateGroup < 0) value->duplicateGroup = duplicateGroups_++;
    std::unique_ptr<CSWFOperand> copy = kvx::CopyOperandWithinBudget(*value);
    PushOperand(std::move(value));
    PushOperand(std::move(copy));
}

void CAS3Decompiler::HandleSwap()
{
    std::unique_ptr<CSWFOperand> a = PopOperand();
    std::unique_ptr<CSWFOperand> b = PopOperand();
    PushOperand(std::move(a));
    PushOperand(std::move(b));
}

void CAS3Decompiler::HandleGetLocal() { PushLocal(ReadU30()); }

void CAS3Decompiler::HandleGetLocalN() { PushLocal(Row().argument); }

void CAS3Decompiler::PushLocal(uint32_t index)
{
    if (PushChainedStore(index)) return;
    std::unique_ptr<CSWFOperand> value = context_.GetRegister(index);
    value->sourceRegister = int32_t(index);
    PushOperand(std::move(value));
    lastLocalRead_ = {index, Pc(), stack_.size()};
}

bool CAS3Decompiler::StepLocalInExpression(uint32_t index, bool decrement)
{
    // The old value was read just before: i++ used as a value (arr[i++]).
    if (lastLocalRead_.end != instructionOffset_ || lastLocalRead_.index != index ||
        lastLocalRead_.depth != stack_.size() || stack_.empty())
        return false;
    std::unique_ptr<CSWFOperand> old = std::move(stack_.back());
    stack_.pop_back();
    std::unique_ptr<CSWFOperand> step =
        NewOperand(old->text + (decrement ? "--" : "++"), VT_INTEGER, OF_EXPRESSION | OF_SIDE_EFFECT);
    step->operatorCode = decrement ? OP_DECREMENT : OP_INCREMENT;
    step->prefix = false;
    step->child1 = std::move(old);
    PushOperand(std::move(step));
    return true;
}

bool CAS3Decompiler::StepLocalBeforeRead(uint32_t index, bool decrement)
{
    // Printed as a statement the step would run before the operands already
    // on the stack (i++ + ++i).
    if (stack_.empty()) return false;
    const std::vector<As3Instruction>& instructions = body_.Instructions();
    const size_t next = body_.IndexAt(Pc());
    if (next >= instructions.size() || branchTargets_[instructions[next].offset]) return false;
    const As3Instruction& read = instructions[next];
    if (body_.LocalReadOf(read) != index) return false;
    PushLocal(index);
    std::unique_ptr<CSWFOperand> reg = PopOperand();
    std::unique_ptr<CSWFOperand> step = NewOperand((decrement ? "--" : "++") + reg->text, VT_INTEGER,
                                                   OF_EXPRESSION | OF_SIDE_EFFECT);
    step->operatorCode = decrement ? OP_DECREMENT : OP_INCREMENT;
    step->prefix = true;
    step->child1 = std::move(reg);
    PushOperand(std::move(step));
    // Decoding goes on after the read.
    jumpAdjustment_ = int(read.end - instructionOffset_ - 1);
    return true;
}

void CAS3Decompiler::KeepStoreAsValue(uint32_t index, std::unique_ptr<CSWFOperand> reg,
                                      std::unique_ptr<CSWFOperand> value)
{
    context_.SetRegisterType(index, value->valueType, value->typeName);
    reg->sourceRegister = int32_t(index);
    std::unique_ptr<CSWFOperand> assignment =
        NewOperand(reg->text + " = " + value->text, value->valueType, OF_EXPRESSION | OF_SIDE_EFFECT);
    kvx::CapExpressionText(assignment->text);
    assignment->operatorCode = OP_ASSIGN;
    assignment->typeName = value->typeName;
    assignment->child1 = std::move(value);
    assignment->child2 = std::move(reg);
    stack_.back() = std::move(assignment);
}

void CAS3Decompiler::HandleSetLocal() { StoreLocal(ReadU30()); }

void CAS3Decompiler::HandleSetLocalN() { StoreLocal(Row().argument); }

void CAS3Decompiler::HandleKill() { context_.NameRegister(ReadU30()); }

void CAS3Decompiler::HandleIncLocal()
{
    const uint32_t index = ReadU30();
    if (StepLocalInExpression(index, false) || StepLocalBeforeRead(index, false)) return;
    std::unique_ptr<CSWFOperand> reg = context_.GetRegister(index);
    reg->sourceRegister = int32_t(index);
    CSWFStatement* statement =
        AddStatement(SK_PLAIN, kOpIncLocal, uint32_t(instructionOffset_), reg->text + "++", uint32_t(Pc()));
    statement->children.push_back(std::move(reg));
}

void CAS3Decompiler::HandleDecLocal()
{
    const uint32_t index = ReadU30();
    if (StepLocalInExpression(index, true) || StepLocalBeforeRead(index, true)) return;
    std::unique_ptr<CSWFOperand> reg = context_.GetRegister(index);
    reg->sourceRegister = int32_t(index);
    CSWFStatement* statement =
        AddStatement(SK_PLAIN, kOpIncLocal, uint32_t(instructionOffset_), reg->text + "--", uint32_t(Pc()));
    statement->children.push_back(std::move(reg));
}

void CAS3Decompiler::HandlePushScope() { context_.PushScope(PopOperand()); }

void CAS3Decompiler::HandlePushWith()
{
    if (NamedFunctionInWith()) return;
    std::unique_ptr<CSWFOperand> value = PopOperand();
    const CSWFOperand* scopeEntry = value.get();
    std::unique_ptr<CSWFOperand> shown = kvx::CopyOperandWithinBudget(*value);
    context_.PushScope(std::move(value));
    CSWFStatement* statement = AddStatement(SK_WITH, 0x1C, uint32_t(instructionOffset_),
                                            kvx::Keyword("with") + " (" + shown->text + ")", uint32_t(Pc()));
    statement->children.push_back(std::move(shown));
    withStack_.push_back({statement, scopeEntry, context_.GetScopeDepth()});
}

void CAS3Decompiler::HandlePopScope()
{
    const size_t depth = context_.GetScopeDepth();
    const std::unique_ptr<CSWFOperand> scope = context_.PopScope();
    if (withStack_.empty()) return;
    const OpenWith& open = withStack_.back();
    if (open.scopeEntry != scope.get() || open.scopeDepth != depth) return;
    open.statement->endOffset = uint32_t(instructionOffset_);
    open.statement->children.clear();
    withStack_.pop_back();
    AddStatement(SK_END_WITH, 0x1D, uint32_t(instructionOffset_), "// end with", uint32_t(Pc()));
}

void CAS3Decompiler::HandleGetGlobalScope()
{
    // The global scope names nothing of its own: what is read from it prints bare.
    std::unique_ptr<CSWFOperand> scope = context_.GetScope(0);
    scope->flags |= OF_SCOPE_OBJECT;
    PushOperand(std::move(scope));
}

void CAS3Decompiler::HandleGetScopeObject() { PushOperand(context_.GetScope(ReadU8())); }

void CAS3Decompiler::ReadCopiesFromRegister(const CSWFOperand& reg, const CSWFOperand& value)
{
    // Every copy still on the stack, not only the top: with dup, dup,
    // setlocal the deeper one is the receiver of a later store, and as the
    // expression it would make a second object (new T().x = ...).
    for (auto it = stack_.rbegin(); it != stack_.rend() && SameDuplicate(**it, value); ++it)
        *it = kvx::CopyOperandWithinBudget(reg);
}

bool CAS3Decompiler::StoredValueIsDuplicated(const CSWFOperand& value) const
{
    if (stack_.empty() || !SameDuplicate(*stack_.back(), value)) return false;
    // The stored copy may be converted first (dup, coerce_s, setlocal).
    const std::vector<As3Instruction>& instructions = body_.Instructions();
    for (size_t at = body_.IndexAt(instructionOffset_); at > 0;) {
        const uint8_t opcode = instructions[--at].opcode;
        if (opcode == kOpDup) return true;
        if (!IsConversion(opcode)) return false;
    }
    return false;
}

bool CAS3Decompiler::StoredValueIsTested() const
{
    // dup, setlocal, then a branch on the kept value, maybe against one
    // pushed operand: while ((line = next()) != null), if ((t = x >> 8) != 0).
    // The test reads the value before the store's conversion, not the local.
    const std::vector<As3Instruction>& instructions = body_.Instructions();
    size_t at = body_.IndexAt(Pc());
    auto isBranch = [&](size_t i) {
        if (i >= instructions.size()) return false;
        const As3Instruction& branch = instructions[i];
        return branch.opcode >= kOpFirstBranch && branch.opcode <= kOpLastBranch && branch.opcode != kOpJump &&
               !branchTargets_[branch.offset];
    };
    if (isBranch(at)) return true;
    return at < instructions.size() && PushesPlainValue(instructions[at].opcode) &&
           !branchTargets_[instructions[at].offset] && isBranch(at + 1);
}

bool CAS3Decompiler::StoredValueIsStored() const
{
    const std::vector<As3Instruction>& instructions = body_.Instructions();
    const size_t at = body_.IndexAt(Pc());
    if (at >= instructions.size() || branchTargets_[instructions[at].offset]) return false;
    const uint8_t opcode = instructions[at].opcode;
    return opcode == kOpSetProperty || opcode == kOpInitProperty || opcode == kOpSetSlot || opcode == kOpSetLocal ||
           (opcode >= kOpSetLocal0 && opcode <= kOpSetLocal3);
}

bool CAS3Decompiler::StoredValueFollowsOperands() const
{
    // An E4X filter's item, kept for its with, is a statement of the filter's loop.
    const std::vector<As3Instruction>& instructions = body_.Instructions();
    const size_t at = body_.IndexAt(Pc());
    if (at < instructions.size() && instructions[at].opcode == kOpPushWith) return false;
    // The kept copy is on top; the scope chain's receiver and constants
    // hold nothing the store could change.
    for (size_t i = 0; i + 1 < stack_.size(); ++i)
        if (!stack_[i]->IsScopeObject() && !stack_[i]->IsConstantLiteral()) return true;
    return false;
}

void CAS3Decompiler::StoreLocal(uint32_t index)
{
    std::unique_ptr<CSWFOperand> value = PopOperand();
    if (value->IsScopeObject()) {
        context_.SetRegister(index, std::move(value));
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
        if (stepsValue && !stack_.empty() && SameDuplicate(*stack_.back(), *value)) {
            // The incremented value was duplicated: ++x used as a value.
            std::string text = std::string(OperatorText(op)) + value->child1->text;
            kvx::CapExpressionText(text);
            CSWFOperand& top = *stack_.back();
            top.text = text;
            top.pendingStep = false;
            top.prefix = true;
            value->text = std::move(text);
            value->pendingStep = false;
            value->prefix = true;
            // Once the value on the stack is used the register reads by its name again.
            top.flags |= OF_LOCAL_REGISTER;
            top.SetUInt(index);
            context_.SetRegister(index, std::move(value));
            return;
        }
        if (stepsValue && !stack_.empty() && SameDuplicate(*stack_.back(), *value->child1)) {
            // The old value was duplicated: x++ used as a value.
            BuildUnary(op, false);
            CSWFOperand& top = *stack_.back();
            top.flags |= OF_LOCAL_REGISTER;
            top.SetUInt(index);
            context_.SetRegister(index, kvx::CopyOperandWithinBudget(top));
            return;
        }
        const bool numeric = value->numericStep;
        const bool stepFirst = value->stepFirst;
        const int32_t duplicateGroup = value->duplicateGroup;
        PushOperand(std::move(value->child1));
        PushOperand(NewInteger(1));
        BuildBinary(op == OP_INCREMENT ? OP_ADD : OP_SUBTRACT);
        value = PopOperand();
        value->numericStep = numeric;
        value->stepFirst = stepFirst;
        value->duplicateGroup = duplicateGroup;
    }

    const bool duplicated = StoredValueIsDuplicated(*value);
    if (duplicated && (KeepChainedStore(index, *value) || KeepCallReceiver(index, *value))) return;
    std::unique_ptr<CSWFOperand> reg = context_.GetRegister(index);
    std::string text;
    StatementKind kind = SK_PLAIN;
    std::optional<As3LocalDeclaration> declaringStore;
    if (reg->IsLocalRegister() && reg->IsUndeclared()) {
        context_.MarkRegisterDeclared(index);
        const std::string type = DeclaredLocalType(index, *value);
        if (const auto earlier = localDeclarations_.find(index);
            earlier != localDeclarations_.end() && earlier->second.type != type)
            retypedLocals_.insert(index);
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
        if (!value->IsConstantLiteral() && !scopeHolder && StoredValueIsDuplicated(*value))
            ReadCopiesFromRegister(*reg, *value);
        if (scopeHolder) kind = SK_HIDDEN;
        declaringStore = As3LocalDeclaration{nullptr, reg->text, type, scopeHolder};
    } else if (duplicated && (StoredValueIsTested() || StoredValueIsStored() ||
                              (!IsScopeHolder(*value) && StoredValueFollowsOperands()))) {
        // The store is part of the condition: as a statement it would run
        // in the loop's body, not each time the condition is. Or it is the
        // value of a chained store (o.y = x = v), or of an argument: f(a[i], i += 2).
        KeepStoreAsValue(index, std::move(reg), std::move(value));
        return;
    } else {
        // a = b = v: the outer store reads the register the inner one wrote.
        if (duplicated) ReadCopiesFromRegister(*reg, *value);
        context_.SetRegisterType(index, value->valueType, value->typeName);
        WidenDeclaredType(index, *value);
        // x = x op v compiles as x op= v does: the shorter form reads better.
        if (!duplicated && IsCompoundOfRegister(*value, index, reg->text))
            text = CompoundAssignmentText(reg->text, *value);
        else
            text = reg->text + " = " + value->text;
    }
    // The value a dup kept on the stack is now the register's too.
    if (duplicated) stack_.back()->sourceRegister = int32_t(index);
    reg->sourceRegister = int32_t(index);
    CSWFStatement* statement =
        AddStatement(kind, kStoreCode, uint32_t(instructionOffset_), std::move(text), uint32_t(Pc()));
    statement->children.push_back(std::move(reg));
    statement->children.push_back(std::move(value));
    if (declaringStore) {
        declaringStore->statement = statement;
        localDeclarations_.emplace(index, std::move(*declaringStore));
    }
}

} // namespace kvx
