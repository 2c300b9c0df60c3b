// Handlers of the actions that call functions and methods and construct
// objects: CallFunction, CallMethod, NewObject and NewMethod.
#include "as2/action_decompiler.h"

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

void CSWFActionDecompiler::ActionCallFunction()
{
    const std::unique_ptr<CSWFOperand> name = PopOperand();
    std::string callee = name->GetUnquotedText();
    if (name->IsExpression()) callee = kvx::JoinText({"eval(", callee, ")"});
    const uint32_t count = CapElementCount(PopOperand()->GetIntValue());
    PushCallExpression(callee, count, true);
    if (IsClassSetUpCall(nullptr, callee)) operandStack.back()->flags |= OF_CLASS_SETUP;
}

void CSWFActionDecompiler::ActionCallMethod()
{
    std::unique_ptr<CSWFOperand> name = PopOperand();
    std::unique_ptr<CSWFOperand> object = PopOperand();
    const uint32_t count = CapElementCount(PopOperand()->GetIntValue());
    if (count == 0) HoistAssignedObject(*object, 0);
    if (count == 0 && ReadsThroughGetter(object, name)) return;
    const std::string callee = NamesNoMethod(*name) ? object->text : kvx::MemberPathText(*object, false, *name);
    PushCallExpression(callee, count, true);
    if (IsClassSetUpCall(object.get(), name->GetUnquotedText())) operandStack.back()->flags |= OF_CLASS_SETUP;
}

void CSWFActionDecompiler::ActionNewObject()
{
    const std::unique_ptr<CSWFOperand> name = PopOperand();
    const uint32_t count = CapElementCount(PopOperand()->GetIntValue());
    PushCallExpression(kvx::JoinText({kvx::Keyword("new"), " ", name->GetUnquotedText()}), count, true);
}

void CSWFActionDecompiler::ActionNewMethod()
{
    const std::unique_ptr<CSWFOperand> name = PopOperand();
    const std::unique_ptr<CSWFOperand> object = PopOperand();
    const uint32_t count = CapElementCount(PopOperand()->GetIntValue());
    if (count == 0) HoistAssignedObject(*object, 0);
    const bool noName = NamesNoMethod(*name);
    std::string constructor = noName ? object->GetUnquotedText() : kvx::MemberPathText(*object, true, *name);
    // new f()() would construct f and call what it gives: a call, or an
    // operator the path did not wrap, keeps the constructor whole.
    if (object->HasSideEffect() || (noName && object->IsExpression()))
        constructor = kvx::JoinText({"(", constructor, ")"});
    PushCallExpression(kvx::JoinText({kvx::Keyword("new"), " ", constructor}), count, true);
}

// o.__get__x() is how the compiler reads the property x that a getter
// defines: the source reads o.x.
bool CSWFActionDecompiler::ReadsThroughGetter(std::unique_ptr<CSWFOperand>& object, std::unique_ptr<CSWFOperand>& name)
{
    constexpr std::string_view kGetter = "__get__";
    if (!name->IsIdentifier()) return false;
    const std::string member = name->GetUnquotedText();
    if (!member.starts_with(kGetter) || member.size() == kGetter.size()) return false;
    auto property = std::make_unique<CSWFOperand>();
    property->valueType = VT_STRING;
    property->text = "\"" + member.substr(kGetter.size()) + "\"";
    auto read = CopyOperand(*object);
    ReadMember(*read, *property);
    if (ClassMode) NoteAccessorProperty(member.substr(kGetter.size()));
    // Like the member paths the stores build: the object and the name it was called by.
    read->child1 = std::move(object);
    read->child2 = std::move(name);
    PushOperand(std::move(read));
    return true;
}

} // namespace kvx
