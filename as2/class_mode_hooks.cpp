// Where the member, register and call handlers branch off while an
// ActionScript 2 class definition is decoded, and the two actions that only
// class definitions use. The compiler writes a class as guarded assignments
// to its global path: the handlers record the class path, the registers
// holding the constructor and the prototype, the base classes, interfaces
// and members, name the constructor and method literals, and print members
// without their register or path prefix. The class rebuild pass puts it together.
#include "as2/action_handlers.h"

#include "as2/action_codes.h"
#include "as2/class_mode_hooks.h"
#include "as2/expression_builders.h"
#include "as2/handler_steps.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace kvx {

namespace {

constexpr std::string_view kGlobal = "_global";
constexpr std::string_view kGlobalPrefix = "_global.";
constexpr std::string_view kGetterPrefix = "__get__";
constexpr std::string_view kSetterPrefix = "__set__";

void AddName(std::vector<std::string>& names, const std::string& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// __get__x and __set__x: the functions the compiler makes of an accessor, no members of the source.
bool IsAccessorFunction(std::string_view member)
{
    return member.starts_with(kGetterPrefix) || member.starts_with(kSetterPrefix);
}

std::string Shown(std::string_view text) { return CCodeFormatter::GetInstance()->StripColorSpans(text); }

// The parameter list of a function's head: "(a, b)" of "function (a, b)".
std::string ParameterList(std::string_view head)
{
    const size_t open = head.find('(');
    const size_t close = head.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos) return "()";
    return std::string(head.substr(open, close - open + 1));
}

// A value read from the register that holds the class's constructor or prototype.
bool IsClassRegister(const CSWFOperand& operand, int number)
{
    return number >= 0 && operand.valueType == VT_REGISTER && operand.GetInt() == number;
}

// After the constructor's SetMember (and a Pop): the end of the block or
// of the guard's block. An interface is a constructor alone.
bool NothingFollowsTheConstructor(const ActionContext& cx)
{
    const uint64_t next = cx.ByteAt(cx.pc) == kActionPop ? uint64_t{cx.pc} + 1 : cx.pc;
    if (next >= cx.codeLength || cx.ByteAt(next) == kActionEnd) return true;
    const uint64_t guard = cx.ClassGuardOffset;
    if (cx.ByteAt(guard) != kActionIf) return false;
    const auto distance = static_cast<int16_t>(cx.ByteAt(guard + 3) | cx.ByteAt(guard + 4) << 8);
    const int64_t guardEnd = static_cast<int64_t>(guard) + 5 + distance;
    return guardEnd == int64_t{cx.pc} || guardEnd == static_cast<int64_t>(next);
}

} // namespace

namespace as2 {

namespace {

// The compiler ends a setter with return this.__get__x(), which the source never wrote.
void HideSettersOwnReturn(ActionContext& cx, const CSWFStatement& setter, std::string_view property)
{
    // The setter's body has just ended: its end is the last statement.
    const StatementList& statements = cx.statementProgram.Statements();
    if (statements.empty() || statements.back()->kind != SK_END_FUNCTION) return;
    auto node = std::prev(statements.end());
    while (node != statements.begin() && (*std::prev(node))->kind == SK_HIDDEN) --node;
    if (node == statements.begin()) return;
    CSWFStatement& last = **std::prev(node);
    if (&last == &setter || last.code != kActionReturn || last.children.empty() || !last.children[0]) return;
    const CSWFOperand& value = *last.children[0];
    if (!value.child1 || !value.child2 || value.child2->GetUnquotedText() != std::string(kGetterPrefix) + std::string(property))
        return;
    const CSWFOperand& object = *value.child1;
    const bool onThis = object.valueType == VT_REGISTER ? object.IsNamedRegister() : Shown(object.text) == "this";
    if (onThis) last.kind = SK_HIDDEN;
}

// At the class's own level: the register r holds the prototype.
void KeepPrototypeIn(ActionContext& cx, uint8_t number)
{
    cx.ClassRecord.PrototypeRegister = number;
    // What the register shows where the class code reads it other than for a member.
    cx.registers[number].text = cx.ClassRecord.ClassPath + ".prototype";
}

} // namespace

} // namespace as2

void as2::RecognizeClass(ActionContext& cx, const CSWFOperand& object, const CSWFOperand& name)
{
    As2ClassRecord& record = cx.ClassRecord;
    std::string global(kGlobal);
    if (cx.ClassMode) global = kvx::JoinText({global, ".", record.ClassPath});
    const bool notNotIf = cx.ByteAt(cx.pc) == kActionNot && cx.ByteAt(uint64_t{cx.pc} + 1) == kActionNot &&
                          cx.ByteAt(uint64_t{cx.pc} + 2) == kActionIf;
    if (object.text != global || (cx.ByteAt(cx.pc) != kActionIf && !notNotIf)) return;
    cx.ClassMode = 1;
    if (!record.ClassPath.empty()) kvx::AppendCapped(record.ClassPath, ".");
    kvx::AppendCapped(record.ClassPath, name.GetUnquotedText());
    record.ExtendsNames.clear();
    record.ImplementsNames.clear();
    record.InstanceMemberNames.clear();
    record.HasExtends = 0;
    record.HasImplements = 0;
    record.ConstructorRegister = 1;
    record.PrototypeRegister = 2;
    cx.ClassGuardOffset = notNotIf ? cx.pc + 2 : cx.pc;
}

bool as2::ClassGetMember(ActionContext& cx, CSWFOperand& object, const CSWFOperand& name)
{
    As2ClassRecord& record = cx.ClassRecord;
    const std::string member = name.GetUnquotedText();
    if (cx.ClassFunctionDepth == 0 && member == "prototype" && cx.ByteAt(cx.pc) == kActionStoreRegister &&
        cx.ByteAt(uint64_t{cx.pc} + 1) == 1 && cx.ByteAt(uint64_t{cx.pc} + 2) == 0)
        KeepPrototypeIn(cx, cx.ByteAt(uint64_t{cx.pc} + 3));

    const bool onConstructor = IsClassRegister(object, record.ConstructorRegister);
    if (onConstructor || IsClassRegister(object, record.PrototypeRegister)) {
        if (name.IsIdentifier()) {
            if (member != "prototype" && !IsAccessorFunction(member))
                AddName(onConstructor ? record.StaticMemberNames : record.InstanceMemberNames, member);
            // A parameter of that name hides the member.
            const bool hidden = std::find(cx.FunctionNameSet.begin(), cx.FunctionNameSet.end(), member) != cx.FunctionNameSet.end();
            object.text = hidden ? "this." + member : member;
        } else {
            object.text = kvx::JoinText({"this[", kvx::InsertedText(name), "]"});
        }
        object.flags = OF_NAME;
        object.valueType = VT_OBJECT;
        object.operatorCode = OP_NONE;
        return true;
    }
    NoteClassMember(cx, object.text, name);
    return false;
}

bool as2::ClassSetMember(ActionContext& cx, std::unique_ptr<CSWFOperand>& object, std::unique_ptr<CSWFOperand>& name,
                                          std::unique_ptr<CSWFOperand>& value)
{
    As2ClassRecord& record = cx.ClassRecord;
    const std::string member = name->GetUnquotedText();
    // C.prototype = r = new Base(): the prototype is also kept in register r.
    const bool alsoInRegister = IsAssignedValue(*value) && value->child2->valueType == VT_REGISTER;
    const std::string valueText = Shown(alsoInRegister ? value->child1->text : value->text);

    // C.prototype = new Base(): the class extends Base.
    if (member == "prototype" && Shown(object->GetUnquotedText()).find(record.ClassPath) != std::string::npos &&
        valueText.starts_with("new ") && cx.FunctionStack.empty()) {
        const size_t open = valueText.find('(', 4);
        record.ExtendsNames.push_back(valueText.substr(4, open == std::string::npos ? std::string::npos : open - 4));
        record.HasExtends = 1;
        if (alsoInRegister) KeepPrototypeIn(cx, static_cast<uint8_t>(value->child2->GetInt()));
        return true;
    }

    const bool isLiteral = value->flags == OF_FUNCTION_LITERAL;
    // The package the class is defined in, _global. left out.
    std::string_view owner = object->text;
    if (owner == kGlobal) owner = {};
    if (owner.starts_with(kGlobalPrefix)) owner.remove_prefix(kGlobalPrefix.size());
    // _global.a.C = function (...) {...}: the constructor, or an interface when nothing follows.
    if (isLiteral && (owner.empty() ? member : kvx::JoinText({owner, ".", member})) == record.ClassPath) {
        const bool emptyBodyJustBefore = value->functionStatement && value->functionStatement->target == cx.ActionStart;
        if ((cx.ByteAt(cx.pc) == kActionPop && cx.ByteAt(uint64_t{cx.pc} + 1) == kActionEnd) ||
            (emptyBodyJustBefore && NothingFollowsTheConstructor(cx))) {
            cx.ClassIsInterface = 1;
        } else if (CSWFStatement* function = value->functionStatement) {
            function->text = kvx::JoinText({kvx::Keyword("function"), " ", member, ParameterList(function->text)});
            function->kind = SK_FUNCTION;
            if (cx.pc >= 5 && cx.ByteAt(cx.pc - 5) == kActionStoreRegister && cx.ByteAt(cx.pc - 4) == 1 && cx.ByteAt(cx.pc - 3) == 0 &&
                cx.ByteAt(cx.pc - 1) == kActionSetMember)
                record.ConstructorRegister = cx.ByteAt(cx.pc - 2);
        }
        return true;
    }

    const bool onConstructor = IsClassRegister(*object, record.ConstructorRegister) || object->text == record.ClassPath;
    const bool onClass = name->valueType != VT_REGISTER &&
                         (onConstructor || IsClassRegister(*object, record.PrototypeRegister));
    if (onClass && isLiteral) {
        // A method; the compiler names accessors __get__x and __set__x.
        std::string accessor;
        std::string declared = member;
        for (const auto& [prefix, word] : {std::pair{kGetterPrefix, "get "}, std::pair{kSetterPrefix, "set "}}) {
            if (!member.starts_with(prefix)) continue;
            accessor = member.substr(prefix.size());
            declared = word + accessor;
            AddName(record.AccessorNames, accessor);
            break;
        }
        if (CSWFStatement* function = value->functionStatement) {
            const std::string head = kvx::JoinText({kvx::Keyword("function"), " ", declared, ParameterList(function->text)});
            function->text = onConstructor ? kvx::JoinText({kvx::Keyword("static"), " ", head}) : head;
            function->kind = SK_FUNCTION;
            if (member.starts_with(kSetterPrefix)) HideSettersOwnReturn(cx, *function, accessor);
        }
        AddName(record.MethodNames, declared);
        if (!accessor.empty()) std::erase(record.InstanceMemberNames, accessor);
        return true;
    }
    if (onClass) {
        const bool plainName = !name->IsExpression() && !name->IsMemberPath() &&
                               !(name->valueType == VT_REGISTER && name->text.starts_with("_loc"));
        if (plainName && member != "prototype") {
            std::vector<std::string>& names =
                cx.ClassFunctionDepth == 0 ? (onConstructor ? record.AssignedStaticMembers : record.AssignedInstanceMembers)
                                        : (onConstructor ? record.StaticMemberNames : record.InstanceMemberNames);
            AddName(names, member);
        }
        const bool parameterHides = std::any_of(cx.registers.begin(), cx.registers.end(), [&member](const CSWFOperand& reg) {
            return reg.IsNamedRegister() && reg.text == member;
        });
        // Assigned as a bare member name: x = 5; a name no identifier can spell keeps its path.
        if (parameterHides || !name->IsIdentifier()) {
            AssignMember(cx, std::move(object), std::move(name), std::move(value), false);
            return true;
        }
        cx.PushOperand(std::move(name));
        cx.PushOperand(std::move(value));
        ActionSetVariable(cx);
        return true;
    }

    if (member != "prototype") {
        const std::string objectText = object->GetUnquotedText();
        if (name->IsIdentifier() && objectText == "this" && cx.InClassOwnCode()) AddName(record.InstanceMemberNames, member);
        if (name->IsIdentifier() && objectText == record.ClassPath) AddName(record.StaticMemberNames, member);
    }
    if (member != "default") return false;
    // "default" is a keyword: always o["default"].
    AssignMember(cx, std::move(object), std::move(name), std::move(value), true);
    return true;
}

bool as2::ClassKeepsRegister(ActionContext& cx, uint8_t number, const CSWFOperand& value)
{
    // The prototype set up in its register, and the constructor literal in
    // register 1, are the class definition's own: no source line shows them.
    if (number == cx.ClassRecord.PrototypeRegister && Shown(value.text).ends_with("prototype")) return true;
    return cx.ClassFunctionDepth == 0 && number == 1 && value.functionStatement != nullptr;
}

void as2::NoteClassMember(ActionContext& cx, std::string_view objectText, const CSWFOperand& name)
{
    if (!name.IsIdentifier()) return;
    const std::string member = name.GetUnquotedText();
    if (member == "prototype" || IsAccessorFunction(member)) return;
    if (objectText == "this" && cx.InClassOwnCode()) AddName(cx.ClassRecord.InstanceMemberNames, member);
    if (objectText == cx.ClassRecord.ClassPath) AddName(cx.ClassRecord.StaticMemberNames, member);
}

bool as2::IsClassSetUpCall(ActionContext& cx, const CSWFOperand* object, const std::string& function)
{
    if (!cx.ClassMode || cx.ClassFunctionDepth != 0) return false;
    // The flags that hide the members from for..in.
    if (!object) return function == "ASSetPropFlags";
    // The properties the accessors make.
    return function == "addProperty" && (IsClassRegister(*object, cx.ClassRecord.PrototypeRegister) ||
                                         IsClassRegister(*object, cx.ClassRecord.ConstructorRegister));
}

void as2::NoteAccessorProperty(ActionContext& cx, const std::string& property)
{
    AddName(cx.ClassRecord.AccessorNames, property);
}

void as2::ActionExtends(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> superclass = cx.PopOperand();
    const std::unique_ptr<CSWFOperand> subclass = cx.PopOperand();
    if (!cx.ClassMode) {
        // No class to show it in: what the action does, written out.
        const std::string super = superclass->FormatAsOperand(0, false);
        cx.AddActionStatement(SK_PLAIN, kActionExtends,
                              kvx::JoinText({subclass->FormatAsOperand(0, false), ".prototype = {__proto__: ", super,
                                             ".prototype, __constructor__: ", super, "};"}));
    }
    cx.ClassRecord.HasExtends = 1;
    cx.ClassRecord.ExtendsNames.push_back(superclass->text);
}

void as2::ActionImplements(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> constructor = cx.PopOperand();
    // The count is the operand's 32-bit value; only interfaces on the stack are taken.
    const uint32_t count = CapElementCount(cx.PopOperand()->GetUInt());
    const Arguments interfaces = cx.PopArguments(count);
    if (!cx.ClassMode) {
        // No statement of the language says it: a comment naming what instanceof now accepts.
        std::string names;
        for (const std::unique_ptr<CSWFOperand>& interface : interfaces)
            names += (names.empty() ? "" : ", ") + interface->GetUnquotedText();
        cx.AddActionStatement(SK_PLAIN, kActionImplements,
                              kvx::Comment("// " + constructor->GetUnquotedText() + " implements " + names));
    }
    cx.ClassRecord.HasImplements = 1;
    for (const std::unique_ptr<CSWFOperand>& interface : interfaces) {
        std::string_view text = interface->text;
        if (text.starts_with(kGlobalPrefix)) text.remove_prefix(kGlobalPrefix.size());
        cx.ClassRecord.ImplementsNames.emplace_back(text);
    }
}

} // namespace kvx
