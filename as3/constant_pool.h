// The constant pool of one ABC block: seven tables, each with its entry 0
// ("none"). Lookups never fail: an index past a table gives a neutral value.
#pragma once

#include "as3/multiname.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

struct AS3Namespace {
    // Kind bytes the model looks at.
    enum Kind : uint8_t {
        PrivateNamespace = 0x05,
        PackageNamespace = 0x16,
        PackageInternalNs = 0x17,
        ProtectedNamespace = 0x18,
        StaticProtectedNs = 0x1A,
    };

    uint8_t kind = 0;
    uint32_t name = 0;  // string index
};

using AS3NamespaceSet = std::vector<uint32_t>;  // namespace indexes

class AS3ConstantPool {
public:
    AS3ConstantPool() { Reset(); }

    // Empties every table down to its entry 0.
    void Reset();

    int32_t GetInt(uint32_t index) const;
    uint32_t GetUInt(uint32_t index) const;
    double GetDouble(uint32_t index) const;
    // Strings and sets are handed out, not copied: names are looked up for
    // nearly every instruction a decompile reads.
    const std::string& GetString(uint32_t index) const;
    AS3Namespace GetNamespace(uint32_t index) const;
    const AS3NamespaceSet& GetNamespaceSet(uint32_t index) const;
    AS3Multiname GetMultiname(uint32_t index) const;

    const std::string& GetNamespaceName(uint32_t index) const;
    // The names of the set's namespaces joined by ", ".
    std::string GetNamespaceSetText(uint32_t index) const;
    // The kind of a qualified multiname's namespace; 0 for other multinames.
    uint8_t GetQualifiedNamespaceKind(uint32_t multiname) const;
    uint8_t GetQualifiedNamespaceKind(const AS3Multiname& multiname) const;

    std::string GetMultinameText(uint32_t index) const;
    std::string GetMultinameName(uint32_t index) const;
    std::string GetMultinameNamespace(uint32_t index) const;

    // The text of a constant (a default value) of the given constant kind,
    // coloured and escaped for the output mode; "" for a kind without one.
    std::string FormatConstant(uint32_t index, uint8_t kind) const;
    // "private ", "public " or "protected " (coloured) by the namespace kind
    // of a qualified name; "" otherwise.
    std::string GetAccessKeyword(uint32_t multiname) const;

    std::vector<int32_t> ints;
    std::vector<uint32_t> uints;
    std::vector<double> doubles;
    std::vector<std::string> strings;  // bytes as stored (UTF-8)
    std::vector<AS3Namespace> namespaces;
    std::vector<AS3NamespaceSet> namespaceSets;
    std::vector<AS3Multiname> multinames;
};

} // namespace kvx
