// Handlers of the actions that call functions and methods and construct
// objects: CallFunction, CallMethod, NewObject and NewMethod.
#include "as2/action_decompiler.h"

#include "script/expression_text.h"
#include "script/source_text.h"

void CSWFActionDecompiler::ActionCallFunction()
{
    const std::unique_ptr<CSWFOperand> name = PopOperand();
    std::string callee = name->GetUnquotedText();
    if (name->IsExpression()) callee = kvx::JoinText({"eval(", callee, ")"});
    const uint32_t count = CapElementCount(PopOperand()->GetIntValue());
    PushCallExpression(callee, count, true);
}

void CSWFActionDecompiler::ActionCallMethod()
{
    const std::unique_ptr<CSWFOperand> name = PopOperand();
    const std::unique_ptr<CSWFOperand> object = PopOperand();
    const uint32_t count = CapElementCount(PopOperand()->GetIntValue());
    if (count == 0) HoistAssignedObject(*object, 0);
    // Without a method name the object itself is the function called.
    const bool noName = name->IsPlainValue() && (name->valueType == VT_NULL || name->valueType == VT_UNDEFINED);
    const std::string callee = noName ? object->text : kvx::MemberPathText(*object, false, *name);
    if (ClassMode) NoteClassMember(object->text, *name);
    PushCallExpression(callee, count, true);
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
    if (ClassMode) NoteClassMember(object->GetUnquotedText(), *name);
    PushCallExpression(kvx::JoinText({kvx::Keyword("new"), " ", kvx::MemberPathText(*object, true, *name)}), count,
                       true);
}
