// The texts of constant-pool names as a method's class writes them: quoted
// strings, multinames, namespaces, and type names through the class's
// imports. Escaped for the output mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

class AS3AbcFile;
class AS3ClassImports;
class AS3ClassSource;
class AS3ConstantPool;
class AS3SourceWriter;
struct AS3Multiname;

class As3NameTexts {
public:
    // Without a writer names stand alone: no imports, an empty pool.
    explicit As3NameTexts(AS3SourceWriter* writer);

    // The class whose imports and namespaces the names are written in; null
    // for code outside a class.
    void SetOwner(const AS3ClassSource* owner) { owner_ = owner; }

    const AS3ConstantPool& Pool() const;
    // Null without a writer.
    const AS3AbcFile* File() const { return file_; }
    // The writer's type names of the owner class; null without a writer or a class.
    AS3ClassImports* OwnerImports() const;

    std::string QuotedString(uint32_t index) const;
    static std::string QuotedText(std::string_view text);
    std::string MultinameText(uint32_t index) const;
    std::string MultinameName(uint32_t index) const;
    std::string NamespaceName(uint32_t index) const;
    std::string ResolveName(uint32_t multiname) const;
    std::string FormatTypeText(const AS3Multiname& multiname) const;
    // The name code of this method gives a namespace (by index) the block
    // declares, imported where it has to be; "" when none is declared. With
    // anyClass a namespace of another class reads as Class.ns.
    std::string DeclaredNamespaceText(uint32_t ns, bool anyClass) const;
    // The declared name of the one user namespace a runtime-name multiname's
    // set holds (what o.ns::[name] compiles to); "" for any other set.
    std::string SoleNamespaceText(const AS3Multiname& multiname) const;
    // The escaped local name of a multiname (without its namespace).
    std::string LocalName(const AS3Multiname& multiname) const;

    // A text of three or more characters loses its outer parentheses
    // (respectively double quotes); any other text is returned as it is.
    static std::string StripParentheses(std::string_view text);
    static std::string StripQuotes(std::string_view text);
    // The text without a leading "@".
    static std::string StripAttributeMark(std::string_view text);
    // Escaped for the output mode, kept as it is where nothing is escaped.
    static std::string Escaped(std::string&& text);

private:
    AS3SourceWriter* writer_;
    const AS3AbcFile* file_;
    const AS3ClassSource* owner_ = nullptr;
};

} // namespace kvx
