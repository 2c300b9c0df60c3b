/*
 * Picks the names a method's parameters are written with. ParamNames keeps one list per method in
 * the writer's cache, and without a writer works it out on each call. FindParamNames starts from
 * the defaults of ParamName, renames those that would hide a name the body looks up, and last
 * gives captured parameters the name of their closure variable.
 */
#include "as3/function_signature.h"

#include "as3/abc_file.h"
#include "as3/decoded_body.h"
#include "as3/entry_stores.h"
#include "as3/opcode_codes.h"
#include "script/code_formatter.h"
#include "as3/source_writer.h"

#include <algorithm>
#include <optional>

namespace kvx {

namespace {

// The names the method's code looks up through its scope chain (a closure
// reading its parent's variables by name), sorted: a parameter named the
// same would hide them.
std::vector<std::string> NamesLookedUp(const AS3MethodInfo& method, const As3DecodedBody* decoded)
{
    if (method.bodies.empty() || !method.owner) return {};
    std::optional<As3DecodedBody> own;
    // Decodes the first body only when the caller passed none; `own` lives outside the expression
    // so that the reference stays valid to the end of the function.
    const As3DecodedBody& body = decoded ? *decoded : own.emplace(method.bodies.front()->code);
    std::vector<uint32_t> multinames;
    for (const As3Instruction& instruction : body.Instructions()) {
        const uint8_t opcode = instruction.opcode;
        if ((opcode == kOpGetLex || opcode == kOpFindPropStrict || opcode == kOpFindProperty) &&
            instruction.operandCount == 1)
            multinames.push_back(body.OperandsOf(instruction)[0].value);
    }
    // Duplicate indices go first, so each multiname is resolved once.
    std::sort(multinames.begin(), multinames.end());
    multinames.erase(std::unique(multinames.begin(), multinames.end()), multinames.end());
    const AS3ConstantPool& pool = method.owner->GetConstantPool();
    std::vector<std::string> names;
    names.reserve(multinames.size());
    for (const uint32_t multiname : multinames) names.push_back(pool.GetMultinameName(multiname));
    // Index order is not name order, and the caller's binary search needs the names sorted.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> FindParamNames(AS3SourceWriter* writer, const AS3MethodInfo& method,
                                        const As3DecodedBody* decoded)
{
    std::vector<std::string> names;
    names.reserve(method.paramTypes.size() + 1);
    for (size_t i = 0; i < method.paramTypes.size(); ++i) names.push_back(AS3Function::ParamName(writer, method, i));
    // The extra name comes after the declared ones; with both flags set, the rest parameter wins.
    if (method.flags & AS3MethodInfo::kNeedRest) names.push_back("args");
    else if (method.flags & AS3MethodInfo::kNeedArguments) names.push_back("arguments");
    if (names.empty()) return names;
    // A parameter the method copies into a closure's variable first (the
    // rest parameter too) is that variable: it takes the variable's name and
    // the copy is not shown.
    const std::map<uint32_t, size_t> captured = kvx::ReadEntryStores(method).capturedParameters;
    const std::vector<std::string> lookedUp = NamesLookedUp(method, decoded);
    const auto isLookedUp = [&](const std::string& name) {
        return std::binary_search(lookedUp.begin(), lookedUp.end(), name);
    };
    for (size_t i = 0; i < names.size(); ++i) {
        // Captured parameters are keyed from 1, so names[0] has key 1. They are skipped here
        // because the loop below replaces their names.
        if (captured.count(uint32_t(i + 1)) || !isLookedUp(names[i])) continue;
        std::string free = names[i];
        // The number is appended to the whole name: a looked-up param1 tries param12 and, in a
        // method with twelve parameters where that is taken, becomes param13.
        for (int n = 2; isLookedUp(free) || std::count(names.begin(), names.end(), free); ++n)
            free = names[i] + std::to_string(n);
        names[i] = free;
    }
    for (const auto& [index, slot] : captured)
        names[index - 1] = CCodeFormatter::GetInstance()->EscapeHtml(
            method.owner->GetConstantPool().GetMultinameName(method.bodies.front()->traits[slot].name));
    return names;
}

} // namespace

std::string AS3Function::ParamName(AS3SourceWriter* writer, const AS3MethodInfo& method, size_t i)
{
    if (i >= method.paramTypes.size()) return {};
    if (i == 0) {
        const uint32_t type = method.paramTypes[0];
        // Without a writer the type's text comes from the constant pool; with no owner either it
        // is empty, and the name falls through to param1.
        const std::string typeName = writer         ? writer->ResolveTypeName(type)
                                     : method.owner ? method.owner->GetConstantPool().GetMultinameText(type)
                                                    : std::string();
        if (typeName.ends_with("Event")) return "event";
    }
    return "param" + std::to_string(i + 1);
}

std::vector<std::string> AS3Function::ParamNames(AS3SourceWriter* writer, const AS3MethodInfo& method,
                                                 const As3DecodedBody* decoded)
{
    if (!writer) return FindParamNames(nullptr, method, decoded);
    auto& found = writer->ParamNamesFound();
    // The key is the method's address, and `decoded` matters only on the first call for a method.
    if (const auto known = found.find(&method); known != found.end()) return known->second;
    return found.emplace(&method, FindParamNames(writer, method, decoded)).first->second;
}

} // namespace kvx
