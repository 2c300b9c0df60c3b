// Handlers of the actions that call functions and methods and construct
// objects: CallFunction, CallMethod, NewObject and NewMethod.
#include "as2/action_handlers.h"

#include "as2/class_mode_hooks.h"
#include "as2/expression_builders.h"
#include "as2/handler_steps.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <string_view>

namespace kvx {

namespace {

// Without a method name (undefined, null or the empty string) the object
// itself is the function called or constructed.
bool NamesNoMethod(const CSWFOperand& name)
{
    if (!name.IsPlainValue()) return false;
    if (name.valueType == VT_NULL || name.valueType == VT_UNDEFINED) return true;
    return name.valueType == VT_STRING && kvx::ReadsAs(name.text, "\"\"");
}

} // namespace

namespace as2 {

namespace {

// o.__get__x() is how the compiler reads the property x that a getter
// defines: the source reads o.x.
bool ReadsThroughGetter(ActionContext& cx, std::unique_ptr<CSWFOperand>& object, std::unique_ptr<CSWFOperand>& name)
{
    constexpr std::string_view kGetter = "__get__";
    if (!name->IsIdentifier()) return false;
    const std::string member = name->GetUnquotedText();
    if (!member.starts_with(kGetter) || member.size() == kGetter.size()) return false;
    auto property = std::make_unique<CSWFOperand>();
    property->valueType = VT_STRING;
    property->text = "\"" + member.substr(kGetter.size()) + "\"";
    auto read = cx.CopyOperand(*object);
    ReadMember(cx, *read, *property);
    if (cx.ClassMode) NoteAccessorProperty(cx, member.substr(kGetter.size()));
    // Like the member paths the stores build: the object and the name it was called by.
    read->child1 = std::move(object);
    read->child2 = std::move(name);
    cx.PushOperand(std::move(read));
    return true;
}

} // namespace

} // namespace as2

void as2::ActionCallFunction(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    std::string callee = name->GetUnquotedText();
    if (name->IsExpression()) callee = kvx::JoinText({"eval(", callee, ")"});
    const uint32_t count = CapElementCount(cx.PopOperand()->GetIntValue());
    PushCallExpression(cx, callee, count, true);
    if (IsClassSetUpCall(cx, nullptr, callee)) cx.operandStack.back()->flags |= OF_CLASS_SETUP;
}

void as2::ActionCallMethod(ActionContext& cx)
{
    std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    std::unique_ptr<CSWFOperand> object = cx.PopOperand();
    const uint32_t count = CapElementCount(cx.PopOperand()->GetIntValue());
    if (count == 0) HoistAssignedObject(cx, *object, 0);
    if (count == 0 && ReadsThroughGetter(cx, object, name)) return;
    const std::string callee = NamesNoMethod(*name) ? object->text : kvx::MemberPathText(*object, false, *name);
    PushCallExpression(cx, callee, count, true);
    if (IsClassSetUpCall(cx, object.get(), name->GetUnquotedText())) cx.operandStack.back()->flags |= OF_CLASS_SETUP;
}

void as2::ActionNewObject(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    const uint32_t count = CapElementCount(cx.PopOperand()->GetIntValue());
    PushCallExpression(cx, kvx::JoinText({kvx::Keyword("new"), " ", name->GetUnquotedText()}), count, true);
}

void as2::ActionNewMethod(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    const std::unique_ptr<CSWFOperand> object = cx.PopOperand();
    const uint32_t count = CapElementCount(cx.PopOperand()->GetIntValue());
    if (count == 0) HoistAssignedObject(cx, *object, 0);
    const bool noName = NamesNoMethod(*name);
    std::string constructor = noName ? object->GetUnquotedText() : kvx::MemberPathText(*object, true, *name);
    // new f()() would construct f and call what it gives: a call, or an
    // operator the path did not wrap, keeps the constructor whole.
    if (object->HasSideEffect() || (noName && object->IsExpression()))
        constructor = kvx::JoinText({"(", constructor, ")"});
    PushCallExpression(cx, kvx::JoinText({kvx::Keyword("new"), " ", constructor}), count, true);
}

} // namespace kvx
