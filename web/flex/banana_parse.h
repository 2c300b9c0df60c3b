// Rebuilds the MXML document of one compiled Flex class from the statements
// of its decompiled methods: the element tree, the script block's members
// and methods, and (in later passes) bindings, styles and embedded assets.
// Statements come from outside input: every operand a pass reads is
// checked, and a statement without it is skipped.
#pragma once

#include "web/flex/flex_parse_strategy.h"
#include "web/flex/method_statements.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AS3AbcFile;
class AS3SourceWriter;
struct AS3TraitInfo;

class CBananaParse : public CFlexParseStrategy {
public:
    // Methods are read through the provider (the ActionScript 3 decompiler by default).
    explicit CBananaParse(std::shared_ptr<MethodStatementsProvider> provider = nullptr);
    ~CBananaParse() override;

    // Replaces the class state with that of the class; always true.
    bool ParseClass(const AS3ClassSource& classSource) override;
    // The CDATA of the document's "mx:Script": imports, declarations, methods.
    std::string GetScriptText() override;

    // Empties members, methods, the element tree, bindings, style rules and
    // XMLLists; the movie's embedded assets stay.
    void ResetClassState();

    // The shared step of every pass: the method's first body decompiled for
    // the class being parsed; null without a class, method or body.
    std::unique_ptr<DecompiledMethod> DecompileMethod(uint32_t methodIndex, const std::string& name);

    // Members and methods of the class, in trait order, with the methods' roles.
    void CollectMembers(const AS3ClassSource& classSource);
    // Marks a member the compiler generated (kind 0).
    void IsGeneratedMember(ScriptMember& member) const;
    void ClassifyMethod(ScriptMethod& method);
    // A String or Array declaration with an id, from the factory method the
    // compiler made of it; false when the method does not have that shape.
    bool MakeDeclarationMember(const ScriptMethod& method);

    // The movie's embedded assets; they survive ParseClass.
    std::vector<EmbedAsset> assets;
    std::vector<ScriptMember> members;
    std::vector<ScriptMethod> methods;
    const AS3ClassSource* currentClass = nullptr;  // not owned
    const AS3AbcFile* abcFile = nullptr;           // not owned

private:
    // The type name as the class's text spells it (registering its package
    // as an import of the class).
    std::string ResolveTypeName(uint32_t multiname);
    // "_" + class name + "_".
    std::string GeneratedPrefix() const;
    ScriptMember SlotMember(const AS3TraitInfo& trait, bool isStatic, const StatementList* classInit);

    std::shared_ptr<MethodStatementsProvider> provider_;
    // The texts of the class being parsed: its type names, imports and methods.
    std::unique_ptr<AS3SourceWriter> writer_;
};

namespace kvx {

// A text in double quotes without them ("\"\"" gives ""); anything else as it is.
std::string Unquote(std::string_view text);
// A text of three or more characters in braces without them; anything else as it is.
std::string Unbrace(std::string_view text);

} // namespace kvx
