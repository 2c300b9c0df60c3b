#include "as3/abc_file.h"
#include "as3/abc_records.h"

std::string AS3MethodInfo::GetParamName(const AS3AbcFile& file, size_t i) const
{
    if (i >= paramTypes.size()) return {};
    if (i == 0 && file.ResolveTypeName(paramTypes[0]).ends_with("Event")) return "event";
    return "param" + std::to_string(i + 1);
}

std::vector<std::string> AS3MethodInfo::GetParamNames() const
{
    std::vector<std::string> names;
    names.reserve(paramTypes.size() + 1);
    for (size_t i = 0; i < paramTypes.size(); ++i)
        names.push_back(owner ? GetParamName(*owner, i) : "param" + std::to_string(i + 1));
    if (flags & kNeedRest) names.push_back("args");
    else if (flags & kNeedArguments) names.push_back("arguments");
    return names;
}
