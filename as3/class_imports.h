// The type names of one class text (or of a package-level definition's) and
// the definitions they import. They grow as the text is written: each name
// of another package is imported by itself (a whole package would bring
// names that clash with others), and a short name two packages use, or one
// that a definition of the text's own package or a member of the class
// bears, is written qualified.
#pragma once

#include <cstddef>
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

    // A type name as the text prints it: short when its namespace is the
    // text's own package, a URI or another non-package namespace, or when
    // it is the only definition of that short name the text uses, which is
    // then imported; else qualified (and imported all the same).
    std::string FormatTypeName(const AS3Multiname& multiname);
    std::string ResolveTypeName(uint32_t multiname);
    // The name of the definition `name` of the package, by the same rule.
    std::string NameInPackage(const std::string& package, const std::string& name);
    // What the text imports ("package.Name"), in lexical order.
    const std::set<std::string>& GetImports() const { return imports_; }
    // Short names found to be used from two packages. When it grows, the text
    // written before named one of them short: it has to be written again.
    size_t GetClashCount() const { return clashes_.size(); }

private:
    using MultinameKey = std::tuple<uint8_t, uint8_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
    struct MultinameKeyHash {
        size_t operator()(const MultinameKey& key) const;
    };
    static MultinameKey KeyOf(const AS3Multiname& multiname);
    // budget: the parts of nested type names still to be named (a type
    // name of a crafted pool may hold itself).
    std::string FormatPart(const AS3Multiname& multiname, bool& settled, int& budget);
    std::string FormatNewTypeName(const AS3Multiname& multiname, int& budget);
    // A short name now clashes: the texts given before for it are stale.
    void AddClash(const std::string& name);

    const AS3AbcFile* file_;
    std::string package_;
    std::set<std::string> imports_;
    // Short name -> the package that first used it.
    std::map<std::string, std::string> claims_;
    std::set<std::string> clashes_;
    // The short names of the class's own members: they hide a definition of another package by that name.
    std::set<std::string> memberNames_;
    // ResolveTypeName by multiname index: a type's text stays the same once
    // given, and signatures print the same few types many times.
    std::unordered_map<uint32_t, std::string> resolvedTypeNames_;
    // FormatTypeName's texts by the multiname's fields: a class names the
    // same few properties and types throughout, and formatting them anew
    // each time cost a tenth of decompiling it.
    std::unordered_map<MultinameKey, std::string, MultinameKeyHash> settledTypeNames_;
};

} // namespace kvx
