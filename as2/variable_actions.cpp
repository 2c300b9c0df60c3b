// Handlers of the actions that read and write variables and registers:
// GetVariable, SetVariable, DefineLocal, DefineLocal2 and StoreRegister.
// They decide the assignment forms: x = v;, set(name, v);, var x = v;,
// increments written x++, register locals "_loc" + n and assignments used
// as values.
#include "as2/action_handlers.h"

#include "as2/action_codes.h"
#include "as2/class_mode_hooks.h"
#include "as2/expression_builders.h"
#include "as2/handler_steps.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/number_text.h"

#include <utility>

namespace kvx {

namespace {

bool IsIncrementOperator(OperatorCode op) { return op == OP_INCREMENT || op == OP_DECREMENT; }

// x++ and x-- reach the stores as ++x and --x of the stored name.
bool IsIncrementOf(const CSWFOperand& value, const std::string& nameText)
{
    return value.IsExpression() && IsIncrementOperator(value.operatorCode) && value.child1 &&
           value.child1->text == nameText;
}

void MakeNameWithinCap(CSWFOperand& operand)
{
    operand.MakeName();
    kvx::CapExpressionText(operand.text);
}

// A value that reads the same wherever it is read, before the store or
// after it: a literal, or a register read. Anything else (a call, an
// operator, a member path that may read the stored register, an array or
// object literal, which makes a new object each time) is evaluated once.
bool ReadsTheSameAfterTheStore(const CSWFOperand& value)
{
    if (value.operatorCode != OP_NONE || value.IsExpression()) return false;
    if (value.valueType == VT_REGISTER) return !value.HasSideEffect() && !value.IsFunctionLiteral();
    return value.IsConstantLiteral();
}

// A variable name the bytecode spells as a string that source can't write
// bare: a slash or colon path of Flash 4, or any other character.
bool NeedsEval(const CSWFOperand& name)
{
    return name.IsPlainValue() && name.valueType == VT_STRING && !IsDottedName(name.GetUnquotedText());
}

} // namespace

namespace as2 {

namespace {

// catch (e) compiled into a register: the block begins var e = register.
bool NamesCaughtValue(ActionContext& cx, const CSWFOperand& name, const CSWFOperand& value)
{
    const CatchInRegister pending = std::exchange(cx.pendingCatchName, {});
    const StatementList& statements = cx.statementProgram.Statements();
    if (!pending.head || statements.empty() || statements.back().get() != pending.head) return false;
    if (value.valueType != VT_REGISTER || value.GetInt() != pending.number || !name.IsName() ||
        !IsIdentifierStart(kvx::FirstShownChar(name.text)))
        return false;
    pending.head->text = kvx::JoinText({kvx::Keyword("catch"), " (", name.text, ")"});
    cx.registers[pending.number].text = name.text;
    return true;
}

// The stored value goes on to be used: the store is an assignment used as a
// value, (_locN = value), so the value is evaluated once, where it is used.
void KeepStoreAsValue(ActionContext& cx, uint8_t number, bool declares)
{
    std::unique_ptr<CSWFOperand> value = cx.PopOperand();
    auto assignment = std::make_unique<CSWFOperand>();
    assignment->operatorCode = OP_ASSIGN;
    assignment->flags = OF_EXPRESSION;
    assignment->text = kvx::JoinText({cx.registers[number].text, " = ", kvx::InsertedText(*value)});
    assignment->child1 = std::move(value);
    assignment->child2 = cx.CopyOperand(cx.registers[number]);
    assignment->child2->valueType = VT_REGISTER;
    assignment->child2->value = number;
    if (declares) assignment->child2->flags |= OF_UNDECLARED;
    // Undeclared, it would be a timeline variable when the source is compiled again.
    if (declares && !cx.FunctionStack.empty()) cx.FunctionStack.back().declaredByValue.push_back(cx.registers[number].text);
    cx.PushOperand(std::move(assignment));
}

} // namespace

} // namespace as2

void as2::ActionGetVariable(ActionContext& cx)
{
    CSWFOperand* name = cx.PeekOperand();
    const bool spelledAsString = NeedsEval(*name);
    MakeNameWithinCap(*name);
    if (kvx::ReadsAs(name->text, "/:$version")) {
        name->text = "getVersion()";
        name->flags = OF_SIDE_EFFECT;
    } else if (spelledAsString || !IsIdentifierStart(kvx::FirstShownChar(name->text))) {
        // A slash path or another name no identifier can spell.
        name->text = kvx::JoinText({"eval(\"", name->text, "\")"});
    } else if (kvx::ReadsAs(name->text, "true")) {
        name->text = "eval(true)";
    } else if (!cx.ClassMode) {
        RecognizeClassGuardedByName(cx, name->text);
    }
}

void as2::ActionSetVariable(ActionContext& cx)
{
    std::unique_ptr<CSWFOperand> value = cx.PopOperand();
    std::unique_ptr<CSWFOperand> name = cx.PopOperand();

    // A name computed at run time keeps the set() form.
    const bool computedName = name->IsExpression() || (name->IsName() && !name->IsMemberPath());
    std::string text;
    if (computedName || NeedsEval(*name)) {
        text = kvx::JoinText({"set(", name->text, ", ", value->text, ");"});
    } else {
        if (!name->IsName()) MakeNameWithinCap(*name);
        text = kvx::JoinText({name->text, " = ", kvx::InsertedText(*value), ";"});
    }

    const bool increment = IsIncrementOf(*value, name->text);
    if (increment && cx.operandStack.size() > cx.StackFloor()) {
        // x++ used as a value: the old x is still on the stack.
        const std::string& top = cx.operandStack.back()->text;
        if (top == value->child1->text) {
            BuildUnaryOperation(cx, value->operatorCode, false);
            return;
        }
        if (top == value->text) return;
    }

    // An assignment used as a value: StoreRegister 0 kept the value, the
    // store follows, and a Push of register 0 reads the value back.
    const uint32_t next = cx.pc;
    const bool afterStoreOfRegister0 = cx.pc >= 5 && cx.ByteAt(cx.pc - 5) == kActionStoreRegister && cx.ByteAt(cx.pc - 2) == 0;
    const bool pushOfRegister0Follows =
        cx.ByteAt(next) == kActionPush && cx.ByteAt(uint64_t{next} + 3) == VT_REGISTER && cx.ByteAt(uint64_t{next} + 4) == 0;
    if (afterStoreOfRegister0 && pushOfRegister0Follows) {
        const uint64_t pushLength = cx.ByteAt(uint64_t{next} + 1) | cx.ByteAt(uint64_t{next} + 2) << 8;
        const bool popFollows = cx.ByteAt(uint64_t{next} + 3 + pushLength) == kActionPop;
        CSWFOperand& scratch = cx.registers[0];
        scratch.flags = OF_EXPRESSION;
        scratch.valueType = VT_REGISTER;
        scratch.child2.reset();
        scratch.child3.reset();
        if (increment) {
            // Kept an operator node of its operand, so its text can be rebuilt.
            scratch.text = kvx::JoinText({OperatorText(value->operatorCode), name->text});
            scratch.operatorCode = value->operatorCode;
            scratch.prefix = true;
            scratch.child1 = std::move(name);
            if (popFollows) cx.AddActionStatement(SK_PLAIN, kActionPop, kvx::JoinText({"(", scratch.text, ");"}));
            return;
        }
        scratch.text = kvx::JoinText({name->text, " = ", kvx::InsertedText(*value)});
        scratch.operatorCode = OP_ASSIGN;
        scratch.child1 = cx.CopyOperand(*value);
        scratch.child2 = cx.CopyOperand(*name);
        if (popFollows) {
            CSWFStatement* statement =
                cx.AddActionStatement(SK_PLAIN, kActionSetVariable, kvx::JoinText({"(", scratch.text, ");"}));
            statement->children.push_back(std::move(name));
            statement->children.push_back(std::move(value));
        }
        return;
    }

    if (increment) text = kvx::JoinText({name->text, OperatorText(value->operatorCode), ";"});
    CSWFStatement* statement = cx.AddActionStatement(SK_PLAIN, kActionSetVariable, std::move(text));
    statement->children.push_back(std::move(name));
    statement->children.push_back(std::move(value));
}

void as2::ActionDefineLocal(ActionContext& cx)
{
    std::unique_ptr<CSWFOperand> value = cx.PopOperand();
    std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    MakeNameWithinCap(*name);
    if (NamesCaughtValue(cx, *name, *value)) return;
    CSWFStatement* statement = cx.AddActionStatement(
        SK_PLAIN, kActionDefineLocal,
        kvx::JoinText({kvx::Keyword("var"), " ", name->text, " = ", kvx::InsertedText(*value), ";"}));
    statement->children.push_back(std::move(name));
    statement->children.push_back(std::move(value));
}

void as2::ActionDefineLocal2(ActionContext& cx)
{
    std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    MakeNameWithinCap(*name);
    CSWFStatement* statement =
        cx.AddActionStatement(SK_PLAIN, kActionDefineLocal, kvx::JoinText({kvx::Keyword("var"), " ", name->text, ";"}));
    statement->children.push_back(std::move(name));
}

bool as2::NameRegister(ActionContext& cx, uint8_t number)
{
    CSWFOperand& reg = cx.registers[number];
    if (reg.IsNamedRegister() || reg.IsLocalRegister()) return false;
    reg.text = "_loc" + kvx::FormatInt(number);
    reg.flags |= OF_LOCAL_REGISTER;
    return true;
}

void as2::ActionStoreRegister(ActionContext& cx)
{
    const uint64_t next = uint64_t{cx.pc} + cx.ActionLength;
    CSWFOperand* value = cx.PeekOperand();
    const uint8_t number = cx.ReadU8();
    // Register 0 is scratch: it holds the value for an assignment used as a value.
    if (number == 0) {
        cx.registers[0].Assign(*cx.CopyOperand(*value));
        return;
    }
    if (cx.ClassMode && ClassKeepsRegister(cx, number, *value)) return;

    const bool declares = NameRegister(cx, number);
    const CSWFOperand& reg = cx.registers[number];
    const std::string var = declares ? kvx::Keyword("var") + " " : std::string();
    if (kvx::ReadsAs(value->text, "undefined")) {
        if (declares) {
            cx.AddActionStatement(SK_PLAIN, kActionStoreRegister, var + reg.text + ";");
        } else {
            CSWFStatement* statement = cx.AddActionStatement(
                SK_PLAIN, kActionStoreRegister, kvx::JoinText({reg.text, " = ", kvx::InsertedText(*value), ";"}));
            statement->children.push_back(cx.CopyOperand(reg));
            statement->children.push_back(cx.CopyOperand(*value));
        }
        value->valueType = VT_REGISTER;
        return;
    }

    const bool increment = value->IsExpression() && IsIncrementOperator(value->operatorCode) && value->child1 &&
                           (value->child1->IsLocalRegister() || value->child1->IsNamedRegister()) &&
                           value->child1->text == reg.text;
    bool makeStatement = true;
    if (increment) {
        makeStatement = cx.ByteAt(next) == kActionPop;
        if (cx.operandStack.size() > cx.StackFloor() + 1) {
            // _loc1++ used as a value: the old value is below the increment.
            std::unique_ptr<CSWFOperand> stored = cx.PopOperand();
            if (cx.operandStack.back()->text == reg.text) {
                BuildUnaryOperation(cx, stored->operatorCode, false);
                makeStatement = false;
                stored->valueType = VT_REGISTER;
            }
            cx.PushOperand(std::move(stored));
        }
        if (cx.ByteAt(next) == kActionStoreRegister) {
            value->text = kvx::JoinText({OperatorText(value->operatorCode), reg.text});
            return;
        }
    }
    if (!makeStatement) return;
    if (!increment && cx.ByteAt(next) != kActionPop && !ReadsTheSameAfterTheStore(*value) && cx.operandStack.size() > cx.StackFloor()) {
        KeepStoreAsValue(cx, number, declares);
        return;
    }

    const std::string assigned =
        increment ? value->text : kvx::JoinText({reg.text, " = ", kvx::InsertedText(*value)});
    CSWFStatement* statement =
        cx.AddActionStatement(SK_PLAIN, kActionStoreRegister, kvx::JoinText({var, assigned, ";"}));
    statement->children.push_back(cx.CopyOperand(reg));
    // The passes that rewrite the store know from here whether it declares.
    if (declares) statement->children.back()->flags |= OF_UNDECLARED;
    statement->children.push_back(cx.CopyOperand(*value));
    // The value left on the stack is now the register's.
    value->valueType = VT_REGISTER;
    if (value->UsesRegister(number)) value->text = reg.text;
}

bool as2::IsAssignedValue(const CSWFOperand& operand)
{
    return operand.operatorCode == OP_ASSIGN && operand.IsExpression() && operand.child1 && operand.child2;
}

void as2::HoistAssignedObject(ActionContext& cx, CSWFOperand& object, size_t operandsBelow)
{
    if (!IsAssignedValue(object) || cx.operandStack.size() != cx.StackFloor() + operandsBelow) return;
    // Nothing evaluated before it waits on the stack: the assignment runs
    // first anyway, as a statement of its own.
    CSWFStatement* statement = cx.AddActionStatement(SK_PLAIN, kActionSetVariable, object.text + ";");
    statement->children.push_back(cx.CopyOperand(*object.child2));
    statement->children.push_back(cx.CopyOperand(*object.child1));
    const std::unique_ptr<CSWFOperand> name = std::move(object.child2);
    object.Assign(*name);
    object.flags &= static_cast<uint16_t>(~OF_UNDECLARED);
}

} // namespace kvx
