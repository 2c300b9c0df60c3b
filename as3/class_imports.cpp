#include "as3/class_imports.h"

#include "as3/abc_file.h"
#include "as3/class_source.h"
#include "as3/opcode_codes.h"
#include "util/limits.h"

#include <functional>

namespace kvx {

namespace {

// A qualified name whose namespace is not a package (private, protected,
// interface or user namespaces): its namespace is nothing to import. A
// top-level class's protected and interface namespaces are bare class names.
bool InNonPackageNamespace(const AS3Multiname& multiname, const AS3ConstantPool& pool)
{
    const uint8_t kind = pool.GetQualifiedNamespaceKind(multiname);
    return kind != 0 && kind != AS3Namespace::PackageNamespace && kind != AS3Namespace::PackageInternalNs;
}

} // namespace

AS3ClassImports::AS3ClassImports(const AS3ClassSource& classSource)
    : AS3ClassImports(classSource.GetAbcFile(), classSource.GetPackageName())
{
    if (!file_) return;
    const AS3ConstantPool& pool = file_->GetConstantPool();
    for (const std::vector<AS3TraitInfo>* traits : {&classSource.instanceTraits, &classSource.staticTraits})
        for (const AS3TraitInfo& trait : *traits) memberNames_.insert(pool.GetMultinameName(trait.name));
}

std::string AS3ClassImports::FormatTypeName(const AS3Multiname& multiname)
{
    bool settled = false;
    int budget = kvx::GetLimits().typeNameParts.load();
    return FormatPart(multiname, settled, budget);
}

std::string AS3ClassImports::FormatPart(const AS3Multiname& multiname, bool& settled, int& budget)
{
    const MultinameKey key = KeyOf(multiname);
    if (const auto found = settledTypeNames_.find(key); found != settledTypeNames_.end()) {
        settled = true;
        return found->second;
    }
    if (budget-- <= 0) return {};
    std::string text = FormatNewTypeName(multiname, budget);
    // A name of a crafted pool cut short by the budget is not kept.
    settled = budget > 0;
    if (settled) settledTypeNames_.emplace(key, text);
    return text;
}

AS3ClassImports::MultinameKey AS3ClassImports::KeyOf(const AS3Multiname& multiname)
{
    // A name through a set is placed by its set.
    return {multiname.kind,  multiname.flags,    multiname.name,      multiname.ns,
            multiname.nsSet, multiname.lookupSet, multiname.typeBase, multiname.typeParam};
}

size_t AS3ClassImports::MultinameKeyHash::operator()(const MultinameKey& key) const
{
    const auto& [kind, flags, name, ns, nsSet, lookupSet, typeBase, typeParam] = key;
    uint64_t hash = uint64_t(kind) << 8 | flags;
    for (const uint32_t field : {name, ns, nsSet, lookupSet, typeBase, typeParam})
        hash = hash * 0x9E3779B97F4A7C15u + field;
    return std::hash<uint64_t>{}(hash);
}

std::string AS3ClassImports::FormatNewTypeName(const AS3Multiname& multiname, int& budget)
{
    if (!file_) return {};
    const AS3ConstantPool* pool = &file_->GetConstantPool();
    if (multiname.kind == AS3Multiname::TypeName) {
        // Vector.<T>: each part is named (and imported) on its own.
        bool settled = false;
        std::string text = FormatPart(pool->GetMultiname(multiname.typeBase), settled, budget) + ".<";
        text += multiname.typeParam == 0 ? "*" : FormatPart(pool->GetMultiname(multiname.typeParam), settled, budget);
        return text + ">";
    }
    // A name looked up through a namespace set is imported from the package
    // of the set that holds it, when a block of the movie tells which.
    if (multiname.kind == AS3Multiname::Multiname)
        return NameInPackage(file_->PackageThroughSet(multiname), multiname.FormatName(pool));
    if (multiname.kind != AS3Multiname::QName && multiname.kind != AS3Multiname::QNameA)
        return multiname.FormatName(pool);
    const std::string ns = multiname.FormatNamespace(pool);
    if (ns.empty()) return multiname.FormatQualified(pool);
    // The built-in classes live in URI namespaces: never imported.
    if (ns.starts_with("http://")) return multiname.FormatName(pool);
    if (InNonPackageNamespace(multiname, *pool)) {
        // A namespace whose URI is a package's name looks up that package's definitions.
        if (pool->GetQualifiedNamespaceKind(multiname) == kExplicitNamespace &&
            file_->MovieNamesInPackage(pool->GetNamespaceName(multiname.ns), pool->GetString(multiname.name)))
            return NameInPackage(ns, multiname.FormatName(pool));
        return multiname.FormatName(pool);
    }
    // A member of a namespace declared without URI is named by that namespace, never imported.
    if (pool->GetQualifiedNamespaceKind(multiname) == AS3Namespace::PackageInternalNs &&
        file_->FindNamespaceDeclaration(multiname.ns, nullptr, true))
        return multiname.FormatName(pool);
    return NameInPackage(ns, multiname.FormatName(pool));
}

std::string AS3ClassImports::NameInPackage(const std::string& package, const std::string& name)
{
    if (package.empty()) return name;
    const bool own = package == package_;
    if (!own) imports_.insert(package + "." + name);
    const auto [claim, first] = claims_.try_emplace(name, package);
    // Another package's definition of the name the text's own package also
    // defines, or the class has a member of, would clash with it.
    if (first && !own && (memberNames_.contains(name) || (file_ && file_->DefinesInPackage(package_, name))))
        AddClash(name);
    else if (!first && claim->second != package) AddClash(name);
    return clashes_.contains(name) ? package + "." + name : name;
}

void AS3ClassImports::AddClash(const std::string& name)
{
    if (!clashes_.insert(name).second) return;
    resolvedTypeNames_.clear();
    settledTypeNames_.clear();
}

std::string AS3ClassImports::ResolveTypeName(uint32_t multiname)
{
    if (!file_) return {};
    if (const auto found = resolvedTypeNames_.find(multiname); found != resolvedTypeNames_.end()) return found->second;
    std::string text = FormatTypeName(file_->GetConstantPool().GetMultiname(multiname));
    resolvedTypeNames_.emplace(multiname, text);
    return text;
}

} // namespace kvx
