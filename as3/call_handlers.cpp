// Calls: of a function value, of a method by its index, of a property, of super.
#include "as3/as3_decompiler.h"
#include "script/function_placeholder.h"

#include "script/code_formatter.h"
#include "as3/abc_file.h"

#include <utility>

namespace kvx {

void CAS3Decompiler::PushCall(std::string receiver, std::string_view name, const std::string& arguments)
{
    PushOperand(NewOperand(receiver.append(".").append(name).append(arguments), VT_OBJECT, OF_SIDE_EFFECT));
}

void CAS3Decompiler::HandleCall()
{
    const std::string arguments = BuildArgumentList(ReadU30(), false, nullptr);
    const std::unique_ptr<CSWFOperand> receiver = PopOperand();
    const std::unique_ptr<CSWFOperand> function = PopOperand();
    // A function value called without a receiver: f(x), not null.f(x); the
    // global scope as receiver is how compilers call a top-level function or
    // a function value: trace(x), not this.trace(x). Inside a method some
    // pass the method's own receiver (register 0) for a function value held
    // in a local, a parameter or a call's result: step(n), not this.step(n).
    if (receiver->IsScopeObject() || receiver->sourceRegister == 0 ||
        (receiver->IsPlainValue() && CCodeFormatter::GetInstance()->StripColorSpans(receiver->text) == "null")) {
        if (arguments == "()") {
            if (std::string named = NamedFunctionExpression(function->text); !named.empty()) {
                PushOperand(NewOperand(std::move(named), VT_OBJECT, OF_SIDE_EFFECT));
                return;
            }
        }
        // A function literal called where it is made: (function (a) {...})(9).
        const bool literal = function->text.starts_with(kFunctionMarker);
        std::string callee = literal || function->IsExpression() ? "(" + function->text + ")" : function->text;
        PushOperand(NewOperand(callee + arguments, VT_OBJECT, OF_SIDE_EFFECT));
        return;
    }
    // o[k]() read through a copy of o, or through a local holding o, and
    // called on o: a method call.
    const CSWFOperand* object = function->arguments.empty() ? nullptr : function->arguments.front().get();
    const bool ownProperty =
        object && ((receiver->duplicateGroup >= 0 && object->duplicateGroup == receiver->duplicateGroup) ||
                   (receiver->sourceRegister > 0 && object->sourceRegister == receiver->sourceRegister));
    if (ownProperty) {
        PushOperand(NewOperand(function->text + arguments, VT_OBJECT, OF_SIDE_EFFECT));
        return;
    }
    PushCall(receiver->text, function->text, arguments);
}

void CAS3Decompiler::HandleCallMethod()
{
    const uint32_t index = ReadU30();
    const std::string arguments = BuildArgumentList(ReadU30(), false, nullptr);
    const AS3MethodInfo* method = file_ ? file_->GetMethodInfo(index) : nullptr;
    // A method no trait binds has no name of its own.
    const std::string name = method && method->traitName >= 0 ? ResolveName(uint32_t(method->traitName))
                                                              : "_method" + std::to_string(index);
    const std::unique_ptr<CSWFOperand> receiver = PopOperand();
    PushCall(receiver->text, name, arguments);
}

// callsuper's row marks it as the call of super.
void CAS3Decompiler::HandleCallProperty()
{
    const uint32_t multiname = ReadU30();
    BuildPropertyCall(ReadU30(), multiname, Row().argument != 0);
}

} // namespace kvx
