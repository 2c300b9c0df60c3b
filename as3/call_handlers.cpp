// Calls: of a function value, of a method by its index, of a property, of super.
#include "as3/call_handlers.h"
#include "as3/as3_operand.h"
#include "as3/named_function_expressions.h"
#include "as3/property_handlers.h"
#include "script/function_placeholder.h"

#include "script/code_formatter.h"
#include "as3/abc_file.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace kvx {

namespace {

// Pushes the call receiver.name(arguments) (a side effect).
void PushCall(AS3MethodContext& m, std::string receiver, std::string_view name, const std::string& arguments)
{
    m.PushOperand(MakeCappedAs3Operand(receiver.append(".").append(name).append(arguments), VT_OBJECT, OF_SIDE_EFFECT));
}

// A String method that gives a String back.
bool GivesString(std::string_view method)
{
    static constexpr std::string_view kMethods[] = {"charAt",   "concat",      "replace",           "slice",
                                                    "substr",   "substring",   "toLocaleLowerCase", "toLocaleUpperCase",
                                                    "toLowerCase", "toUpperCase"};
    return std::find(std::begin(kMethods), std::end(kMethods), method) != std::end(kMethods);
}

// Array's sort options joined by |: a compiler folds literals joined so,
// hence the source named the constants. Empty for anything else.
std::string SortOptionsText(const CSWFOperand& value, bool joined)
{
    if (value.operatorCode == OP_BIT_OR && value.child1 && value.child2) {
        const std::string left = SortOptionsText(*value.child2, true), right = SortOptionsText(*value.child1, true);
        return left.empty() || right.empty() ? std::string() : left + " | " + right;
    }
    static constexpr std::pair<int32_t, std::string_view> kOptions[] = {
        {1, "CASEINSENSITIVE"}, {2, "DESCENDING"}, {4, "UNIQUESORT"}, {8, "RETURNINDEXEDARRAY"}, {16, "NUMERIC"}};
    if (!joined || !value.IsPlainValue() || value.valueType != VT_INTEGER) return {};
    for (const auto& [bit, name] : kOptions)
        if (value.GetInt() == bit) return "Array." + std::string(name);
    return {};
}

// The options of sort(…) and sortOn(…), alone or in an array literal of options.
void NameSortOptions(AS3MethodContext& m, uint32_t count)
{
    const size_t n = std::min<size_t>(count, m.operands.size());
    for (size_t i = m.operands.size() - n; i < m.operands.size(); ++i) {
        CSWFOperand& argument = *m.operands[i];
        if (std::string named = SortOptionsText(argument, false); !named.empty()) {
            argument.text = std::move(named);
            continue;
        }
        if (argument.arguments.empty() || !argument.text.starts_with("[")) continue;
        std::string text = "[";
        for (const auto& element : argument.arguments) {
            if (text.size() > 1) kvx::AppendCapped(text, ", ");
            const std::string named = SortOptionsText(*element, false);
            kvx::AppendCapped(text, named.empty() ? element->text : named);
        }
        kvx::AppendCapped(text, "]");
        argument.text = std::move(text);
    }
}

} // namespace

void HandleCall(AS3MethodContext& m)
{
    const std::string arguments = BuildArgumentList(m, m.ReadU30(), false, nullptr);
    const std::unique_ptr<CSWFOperand> receiver = m.PopOperand();
    const std::unique_ptr<CSWFOperand> function = m.PopOperand();
    // A function value called without a receiver: f(x), not null.f(x); the
    // global scope as receiver is how compilers call a top-level function or
    // a function value: trace(x), not this.trace(x). Inside a method some
    // pass the method's own receiver (register 0) for a function value held
    // in a local, a parameter or a call's result: step(n), not this.step(n).
    if (receiver->IsScopeObject() || receiver->sourceRegister == 0 ||
        (receiver->IsPlainValue() && CCodeFormatter::GetInstance()->StripColorSpans(receiver->text) == "null")) {
        if (arguments == "()") {
            if (std::string named = NamedFunctionExpression(m, function->text); !named.empty()) {
                m.PushOperand(MakeCappedAs3Operand(std::move(named), VT_OBJECT, OF_SIDE_EFFECT));
                return;
            }
        }
        // A function literal called where it is made: (function (a) {...})(9).
        const bool literal = function->text.starts_with(kFunctionMarker);
        std::string callee = literal || function->IsExpression() ? "(" + function->text + ")" : function->text;
        m.PushOperand(MakeCappedAs3Operand(callee + arguments, VT_OBJECT, OF_SIDE_EFFECT));
        return;
    }
    // o[k]() read through a copy of o, or through a local holding o, and
    // called on o: a method call.
    const CSWFOperand* object = function->arguments.empty() ? nullptr : function->arguments.front().get();
    const bool ownProperty =
        object && ((receiver->duplicateGroup >= 0 && object->duplicateGroup == receiver->duplicateGroup) ||
                   (receiver->sourceRegister > 0 && object->sourceRegister == receiver->sourceRegister));
    if (ownProperty) {
        m.PushOperand(MakeCappedAs3Operand(function->text + arguments, VT_OBJECT, OF_SIDE_EFFECT));
        return;
    }
    PushCall(m, receiver->text, function->text, arguments);
}

void HandleCallMethod(AS3MethodContext& m)
{
    const uint32_t index = m.ReadU30();
    const std::string arguments = BuildArgumentList(m, m.ReadU30(), false, nullptr);
    const AS3MethodInfo* method = m.names.File() ? m.names.File()->GetMethodInfo(index) : nullptr;
    // A method no trait binds has no name of its own.
    const std::string name = method && method->traitName >= 0 ? m.names.ResolveName(uint32_t(method->traitName))
                                                              : "_method" + std::to_string(index);
    const std::unique_ptr<CSWFOperand> receiver = m.PopOperand();
    PushCall(m, receiver->text, name, arguments);
}

// callsuper's row marks it as the call of super.
void HandleCallProperty(AS3MethodContext& m)
{
    const uint32_t multiname = m.ReadU30();
    BuildPropertyCall(m, m.ReadU30(), multiname, m.Argument() != 0);
}

std::string BuildArgumentList(AS3MethodContext& m, uint32_t count, bool popOrder,
                                              std::vector<std::unique_ptr<CSWFOperand>>* keep)
{
    std::vector<std::unique_ptr<CSWFOperand>> values = m.PopValues(count);
    if (popOrder) std::reverse(values.begin(), values.end());
    std::string text = "(";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) kvx::AppendCapped(text, ", ");
        kvx::AppendCapped(text, values[i]->text);
    }
    kvx::AppendCapped(text, ")");
    if (keep)
        for (auto& value : values) keep->push_back(std::move(value));
    return text;
}

void BuildPropertyCall(AS3MethodContext& m, uint32_t argumentCount, uint32_t multiname, bool isSuper)
{
    std::vector<std::unique_ptr<CSWFOperand>> arguments;
    const AS3Multiname name = m.names.Pool().GetMultiname(multiname);
    const std::string& method = m.names.Pool().GetString(name.name);
    if (method == "sort" || method == "sortOn") NameSortOptions(m, argumentCount);
    std::string text = BuildArgumentList(m, argumentCount, false, &arguments);
    As3PropertyParts parts;
    if (multiname != 0) text = FormatPropertyName(m, name, true, isSuper, &parts) + text;
    std::unique_ptr<CSWFOperand> call = MakeCappedAs3Operand(std::move(text), VT_OBJECT, OF_SIDE_EFFECT);
    call->arguments = std::move(arguments);
    // Its type matters where a number is stored: strict mode converts a String only by a call.
    if (parts.object && IsStringTyped(*parts.object) && GivesString(m.names.Pool().GetString(name.name)))
        call->typeName = "String";
    m.PushOperand(std::move(call));
}

} // namespace kvx
