/*
 * Answers index lookups in the constant pool's tables, checking the index against the table's size
 * each time. Plain getters read one table, and the text getters build on them, fetching an entry
 * first and then resolving what it refers to. The tables are public vectors, so a reference handed
 * out holds only until its table changes.
 */
#include "as3/constant_pool.h"

namespace kvx {

namespace {

template <typename T>
const T& EntryOrFirst(const std::vector<T>& table, uint32_t index)
{
    // Static so that it can be returned by reference; it serves only a table with no entries at
    // all, where front() would be undefined.
    static const T kNone{};
    if (index < table.size()) return table[index];
    return table.empty() ? kNone : table.front();
}

} // namespace

void AS3ConstantPool::Reset()
{
    ints.assign(1, 0);
    uints.assign(1, 0);
    doubles.assign(1, 0.0);
    strings.assign(1, std::string());
    namespaces.assign(1, AS3Namespace{});
    namespaceSets.assign(1, AS3NamespaceSet{});
    multinames.assign(1, AS3Multiname{});
}

int32_t AS3ConstantPool::GetInt(uint32_t index) const
{
    return index < ints.size() ? ints[index] : 0;
}

uint32_t AS3ConstantPool::GetUInt(uint32_t index) const
{
    return index < uints.size() ? uints[index] : 0;
}

double AS3ConstantPool::GetDouble(uint32_t index) const
{
    return index < doubles.size() ? doubles[index] : 0.0;
}

const std::string& AS3ConstantPool::GetString(uint32_t index) const
{
    static const std::string kNone;
    return index < strings.size() ? strings[index] : kNone;
}

AS3Namespace AS3ConstantPool::GetNamespace(uint32_t index) const
{
    return EntryOrFirst(namespaces, index);
}

const AS3NamespaceSet& AS3ConstantPool::GetNamespaceSet(uint32_t index) const
{
    return EntryOrFirst(namespaceSets, index);
}

AS3Multiname AS3ConstantPool::GetMultiname(uint32_t index) const
{
    return EntryOrFirst(multinames, index);
}

const std::string& AS3ConstantPool::GetNamespaceName(uint32_t index) const
{
    return GetString(GetNamespace(index).name);
}

std::string AS3ConstantPool::GetNamespaceSetText(uint32_t index) const
{
    std::string text;
    // Tested here because GetNamespaceSet would answer a bad index with entry 0, whose names would
    // then be listed.
    if (index >= namespaceSets.size()) return text;
    // Empty before the first name only: "a" and "b" give "a, b", while an unnamed first namespace
    // still keeps its place, giving ", b".
    const char* separator = "";
    for (uint32_t ns : namespaceSets[index]) {
        text += separator;
        text += GetNamespaceName(ns);
        separator = ", ";
    }
    return text;
}

uint8_t AS3ConstantPool::GetQualifiedNamespaceKind(uint32_t multiname) const
{
    return GetQualifiedNamespaceKind(GetMultiname(multiname));
}

uint8_t AS3ConstantPool::GetQualifiedNamespaceKind(const AS3Multiname& multiname) const
{
    // The ns index is followed only when the Qualified bit is set.
    return (multiname.flags & AS3Multiname::Qualified) ? GetNamespace(multiname.ns).kind : 0;
}

std::string AS3ConstantPool::GetMultinameText(uint32_t index) const
{
    return GetMultiname(index).Format(this);
}

std::string AS3ConstantPool::GetMultinameName(uint32_t index) const
{
    return GetMultiname(index).FormatName(this);
}

std::string AS3ConstantPool::GetMultinameNamespace(uint32_t index) const
{
    return GetMultiname(index).FormatNamespace(this);
}

} // namespace kvx
