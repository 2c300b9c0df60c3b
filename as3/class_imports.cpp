#include "as3/class_imports.h"

#include "as3/abc_file.h"
#include "as3/class_source.h"
#include "util/limits.h"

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
    std::string text = FormatNewTypeName(multiname, settled, budget);
    if (settled) settledTypeNames_.emplace(key, text);
    return text;
}

AS3ClassImports::MultinameKey AS3ClassImports::KeyOf(const AS3Multiname& multiname)
{
    return {multiname.kind, multiname.flags, multiname.name,     multiname.ns,
            multiname.nsSet, multiname.typeBase, multiname.typeParam};
}

std::string AS3ClassImports::FormatNewTypeName(const AS3Multiname& multiname, bool& settled, int& budget)
{
    if (!file_) return {};
    const AS3ConstantPool* pool = &file_->GetConstantPool();
    if (multiname.kind == AS3Multiname::TypeName) {
        // Vector.<T>: each part is named (and imported) on its own.
        bool baseSettled = false;
        bool parameterSettled = false;
        std::string text = FormatPart(pool->GetMultiname(multiname.typeBase), baseSettled, budget) + ".<";
        if (multiname.typeParam == 0) {
            text += "*";
            parameterSettled = true;
        } else {
            text += FormatPart(pool->GetMultiname(multiname.typeParam), parameterSettled, budget);
        }
        settled = baseSettled && parameterSettled;
        return text + ">";
    }
    std::string ns = multiname.FormatNamespace(pool);
    // Imports only grow, so every text below stays as it is but the last.
    settled = true;
    // A name that stays full is spelt as source code qualifies a type.
    if (ns.empty()) return multiname.FormatQualified(pool);
    const std::string shortName = multiname.FormatName(pool);
    // The built-in classes live in URI namespaces: never imported.
    if (ns.starts_with("http://") || InNonPackageNamespace(multiname, *pool)) return shortName;
    if (ns == package_ || imports_.contains(ns)) {
        usedShortNames_.insert(shortName);
        return shortName;
    }
    if (usedShortNames_.insert(shortName).second) {
        imports_.insert(std::move(ns));
        return shortName;
    }
    // Kept full: its package may be imported later, for another name.
    settled = false;
    return multiname.FormatQualified(pool);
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
