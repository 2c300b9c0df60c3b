// The type names of one class text and the packages they import. They grow
// as the text is written: the first package to claim a short name is
// imported, so a name's text depends on the names printed before it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

namespace kvx {

class AS3ClassSource;
struct AS3Multiname;

class AS3ClassImports {
public:
    explicit AS3ClassImports(const AS3ClassSource& classSource) : class_(classSource) {}

    // A type name as the class text prints it: short when its package is the
    // class's own, a URI namespace, or imported; the first package to claim a
    // short name is imported, a later one of the same short name stays full.
    std::string FormatTypeName(const AS3Multiname& multiname);
    std::string ResolveTypeName(uint32_t multiname);
    // Packages the class text refers to, in lexical order.
    const std::set<std::string>& GetImports() const { return imports_; }
    void AddImport(std::string package)
    {
        // A name kept full before may be short now.
        if (imports_.insert(std::move(package)).second) resolvedTypeNames_.clear();
    }

private:
    using MultinameKey = std::tuple<uint8_t, uint8_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
    static MultinameKey KeyOf(const AS3Multiname& multiname);
    std::string FormatNewTypeName(const AS3Multiname& multiname, bool& settled);

    const AS3ClassSource& class_;
    std::set<std::string> imports_;
    std::set<std::string> usedShortNames_;
    // ResolveTypeName by multiname index: a type's text stays the same once
    // given, and signatures print the same few types many times.
    std::unordered_map<uint32_t, std::string> resolvedTypeNames_;
    // FormatTypeName's texts that no later import can change (all but a name
    // kept full because another package holds its short name), by the
    // multiname's fields: a class names the same few properties and types
    // throughout, and formatting them anew each time cost a tenth of
    // decompiling it.
    std::map<MultinameKey, std::string> settledTypeNames_;
};

} // namespace kvx
