// Rebuilds the MXML document of one compiled Flex class from the statements
// of its decompiled methods: the element tree, the script block's members
// and methods, and (in later passes) bindings, styles and embedded assets.
// Statements come from outside input: every operand a pass reads is
// checked, and a statement without it is skipped.
#pragma once

#include "web/flex/flex_parse_strategy.h"
#include "web/flex/method_statements.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class AS3AbcFile;
class AS3SourceWriter;
class CSWFOperand;
class CSWFTag;
struct AS3MethodInfo;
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
    // An element's id declares its member: the script block's declaration of
    // it goes, as a second one would not compile. Runs once every element is read.
    void DropElementMembers();
    // Marks a member the compiler generated (kind 0).
    void IsGeneratedMember(ScriptMember& member) const;
    void ClassifyMethod(ScriptMethod& method);
    // A String or Array declaration with an id, from the factory method the
    // compiler made of it; false when the method does not have that shape.
    bool MakeDeclarationMember(const ScriptMethod& method);

    // The element tree from the constructor: descriptors, root attributes,
    // event handlers, default styles and the members that hold asset classes.
    void ParseInstanceConstructor(const AS3ClassSource& classSource);
    void ParseConstructor(const StatementList& statements, MxmlNode* rootNode);
    void FindDescriptors(const CSWFOperand& operand, MxmlNode& parent);
    void BuildDescriptor(const CSWFOperand& operand, MxmlNode& parent);
    void ParsePropertiesFactory(const AS3MethodInfo& method, const std::string& name, MxmlNode& element);
    void ParseStylesFactory(const AS3MethodInfo& method, const std::string& name, MxmlNode& element);
    void ParseDefaultStyles(const std::string& text, MxmlNode* rootNode);
    // The handler's body as an attribute value ("{a();b();}"); empty without
    // the method. The method is no longer written to the script block.
    std::string InlineListenerHandler(const std::string& handlerName);
    std::string InlineDescriptorHandler(const std::string& handlerName);

    // Bindings, validators and XMLLists.
    void ParseBindings();
    void ParseBindingSource(const AS3MethodInfo& method, const std::string& name, MxmlBinding& binding);
    // The element that took the binding; null when none has its target id.
    MxmlNode* ApplyBinding(MxmlNode* element, const MxmlBinding& binding);
    void BuildValidator(const ScriptMethod& method);
    // An id-ed non-visual element (an effect, a formatter…) from the factory
    // the compiler made of it: built, stored in its id's member, returned.
    // False when the method does not have that shape.
    bool BuildFactoryElement(const ScriptMethod& method);
    void ParseXmlList(const ScriptMethod& method);

    // Style rules of the styles initialiser, and their CSS text.
    void ParseStyles();
    std::string GetCssText() override;

    // The movie's embedded assets: found through its SymbolClass records,
    // written as files beside the sources with wrapper classes, and bound
    // to the attributes that name them.
    void ScanSymbols(const CSWFParse& movie) override;
    void ClearEmbedAssets();
    void ExportEmbeddedAssets(const CSWFParse& movie, std::string folder) override;
    void ExportEmbeddedImage(const EmbedAsset& asset, const CSWFTag& record, const CSWFParse& movie,
                             const std::string& folder);
    void ExportEmbeddedBinary(const EmbedAsset& asset, const CSWFTag& record, const CSWFParse& movie,
                              const std::string& folder);
    void ApplyEmbedBindings();

    // The paths of the asset wrapper classes written, in writing order.
    std::vector<std::string> assetFiles;
    // The movie's embedded assets; they survive ParseClass.
    std::vector<EmbedAsset> assets;
    // The definition records of the assets, in movie order; not owned.
    std::vector<const CSWFTag*> assetRecords;
    // What went wrong writing the assets (a file written without its class).
    std::vector<std::string> assetWarnings;
    // The movie's ABC blocks, where asset classes are looked up; not owned.
    const std::vector<std::unique_ptr<AS3AbcFile>>* abcBlocks = nullptr;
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
    // The [Bindable] variable of a backing slot ("_" + a hash number + the
    // name) whose getter of the name the class has; kind kGenerated otherwise.
    ScriptMember BindableMember(const AS3TraitInfo& slot, const std::map<std::string, const AS3TraitInfo*>& getters);
    // The method of the first function placeholder of the text with its name
    // text; null without a placeholder or for an index out of range.
    const AS3MethodInfo* FunctionOfText(std::string_view text, std::string& name) const;
    // The asset's class written as stem + ".as" with the Embed line after
    // its imports; a warning when the class is missing or not written.
    void WriteAssetClass(const EmbedAsset& asset, const std::string& insertLine, const std::string& folder,
                         const std::string& stem);
    // The first method of the role decompiled; null without one or its body.
    std::unique_ptr<DecompiledMethod> DecompileMethodOfRole(int role);
    // The inlined text of the method's statements.
    std::string InlineHandlerBody(const ScriptMethod& method, const std::string& handlerName);

    std::shared_ptr<MethodStatementsProvider> provider_;
    // Factory methods the descriptor pass has followed in this class, and
    // how deep it is: byte code may name a factory that builds itself again.
    std::set<uint32_t> followedFactories_;
    int descriptorDepth_ = 0;
    // The texts of the class being parsed: its type names, imports and methods.
    std::unique_ptr<AS3SourceWriter> writer_;
};

// A text in double quotes without them ("\"\"" gives ""); anything else as it is.
std::string Unquote(std::string_view text);
// A text of three or more characters in braces without them; anything else as it is.
std::string Unbrace(std::string_view text);
bool Contains(std::string_view text, std::string_view part);
// Adds the attribute when its name, which comes from the movie, is an XML
// name; false otherwise.
bool AddMarkupAttribute(MxmlNode& node, std::string_view name, std::string_view value);

} // namespace kvx
