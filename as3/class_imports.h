// The type names of one class text (or of a package-level definition's) and
// the packages they import. They grow as the text is written: the first
// package to claim a short name is imported, so a name's text depends on the
// names printed before it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace kvx {

class AS3AbcFile;
class AS3ClassSource;
struct AS3Multiname;

class AS3ClassImports {
public:
    explicit AS3ClassImports(const AS3ClassSource& classSource);
    // The text of a definition in that package of the block.
    AS3ClassImports(const AS3AbcFile* file, std::string package) : file_(file), package_(std::move(package)) {}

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
    // budget: the parts of nested type names still to be named (a type
    // name of a crafted pool may hold itself).
    std::string FormatPart(const AS3Multiname& multiname, bool& settled, int& budget);
    std::string FormatNewTypeName(const AS3Multiname& multiname, bool& settled, int& budget);

    const AS3AbcFile* file_;
    std::string package_;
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
