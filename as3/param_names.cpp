#include "as3/function_signature.h"

#include "as3/abc_file.h"
#include "as3/entry_stores.h"
#include "script/code_formatter.h"
#include "as3/source_writer.h"

namespace kvx {

std::string AS3Function::ParamName(AS3SourceWriter* writer, const AS3MethodInfo& method, size_t i)
{
    if (i >= method.paramTypes.size()) return {};
    if (i == 0) {
        const uint32_t type = method.paramTypes[0];
        const std::string typeName = writer         ? writer->ResolveTypeName(type)
                                     : method.owner ? method.owner->GetConstantPool().GetMultinameText(type)
                                                    : std::string();
        if (typeName.ends_with("Event")) return "event";
    }
    return "param" + std::to_string(i + 1);
}

std::vector<std::string> AS3Function::ParamNames(AS3SourceWriter* writer, const AS3MethodInfo& method)
{
    std::vector<std::string> names;
    names.reserve(method.paramTypes.size() + 1);
    for (size_t i = 0; i < method.paramTypes.size(); ++i) names.push_back(ParamName(writer, method, i));
    if (method.flags & AS3MethodInfo::kNeedRest) names.push_back("args");
    else if (method.flags & AS3MethodInfo::kNeedArguments) names.push_back("arguments");
    // A parameter the method copies into a closure's variable first (the
    // rest parameter too) is that variable: it takes the variable's name and
    // the copy is not shown.
    for (const auto& [index, slot] : kvx::ReadEntryStores(method).capturedParameters)
        names[index - 1] = CCodeFormatter::GetInstance()->EscapeHtml(
            method.owner->GetConstantPool().GetMultinameName(method.bodies.front()->traits[slot].name));
    return names;
}

} // namespace kvx
