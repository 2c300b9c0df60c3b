// Writes the text of an ABC block's classes, functions and scripts: CR LF
// lines, coloured for the code formatter's mode in force. A writer reads
// its block through a const reference and keeps everything a write changes
// (mode, layout, indents, the class being written, each class text's
// imports, the nesting guards, the bodies written) to itself, so writers of
// one block may run side by side, on other threads too. Nested functions
// and classes are written once at a time: one that would contain itself,
// or lie deeper than the render-depth cap, shows a cut marker instead.
#pragma once

#include "as3/field_values.h"
#include "as3/pcode_listing.h"
#include "as3/writer_state.h"

#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvx {

class AS3AbcFile;
class AS3ClassSource;
class CAS3Decompiler;
class CSWFStatement;
struct AS3MethodBody;
struct AS3NamespaceDeclaration;
struct AS3MethodInfo;
struct AS3ScriptInfo;
struct AS3TraitInfo;

class AS3SourceWriter {
public:
    explicit AS3SourceWriter(const AS3AbcFile& file) : file_(file) {}

    const AS3AbcFile& GetFile() const { return file_; }

    // AS3_SOURCE, AS3_PCODE or AS3_PCODE_BYTES.
    void SetOutputMode(int mode) { state_.outputMode = mode; }
    int GetOutputMode() const { return state_.outputMode; }
    // A negative indent width counts as 0; very wide ones are capped.
    void SetLayoutOptions(uint8_t endComments, int braceOnSameLine, int indentWidth);
    // level times the indent width in spaces.
    const std::string& GetIndent(uint8_t level);
    const AS3ClassSource* GetClassBeingWritten() const { return state_.classBeingWritten; }
    // The script of the package-level definition or script being written.
    const AS3ScriptInfo* GetScriptBeingWritten() const { return state_.scriptBeingWritten; }
    // Bodies decompiled or listed by this writer.
    uint64_t GetBodiesWritten() const { return state_.bodiesWritten; }

    // The type names and imports of the class's text, as far as this writer
    // has written it.
    AS3ClassImports& ImportsOf(const AS3ClassSource& classSource);
    // Those of the class being written, else of the package-level definition
    // being written; null when neither is.
    AS3ClassImports* CurrentImports();
    // A type name: by the type-name rule of the class being written, or the
    // multiname's full text when none is.
    std::string ResolveTypeName(uint32_t multiname);

    // The class's source file: "package", the import lines, the class, the
    // closing brace and the trailing classes (a class's text decides its
    // imports, so it is written first).
    std::string GetSourceText(const AS3ClassSource& classSource, uint8_t level);
    // Whether a script's trait is a public or internal definition of its package (a
    // function, variable, constant or namespace), which has a file of its own.
    bool IsPackageDefinition(const AS3TraitInfo& trait) const;
    // The source file of such a definition: "package", the definition, "}".
    std::string GetDefinitionText(const AS3TraitInfo& trait);
    // The file with a block of text after the imports and no trailing
    // classes, as one page in HTML mode.
    void WriteSourceWithInsert(std::ostream& out, const AS3ClassSource& classSource, const std::string& insert,
                               uint8_t level);
    // Only the import lines (uncoloured) at the indent of the level.
    void WriteImports(std::ostream& out, const AS3ClassSource& classSource, uint8_t level);

    // The whole class: header, fields, constructor, methods, class traits
    // and the rest of the static initialiser.
    void WriteClass(std::ostream& out, uint8_t level, const AS3ClassSource& classSource);
    // One trait. A slot takes its value from `values` (taken from an
    // initialiser) when the trait has none of its own.
    void WriteTraits(std::ostream& out, uint8_t level, const AS3TraitInfo& trait, const AS3FieldValues* values);
    // A constant whose value is a namespace is that namespace's definition:
    // "access namespace name = uri;" (false for any other trait).
    bool WriteNamespaceDeclaration(std::ostream& out, uint8_t level, const AS3TraitInfo& trait);
    // Without a uri (null): "access namespace name;".
    void WriteNamespaceDeclaration(std::ostream& out, uint8_t level, const std::string& access,
                                   const std::string& name, const std::string* uri);
    // The URI a namespace constant's text gives; null for one declared without.
    const std::string* DeclaredUri(const AS3TraitInfo& trait) const;
    // A member's namespace as the class being written names it, imported from its package.
    std::string NamespaceText(const AS3NamespaceDeclaration& space);
    // One function: signature, then the body in the output mode.
    void WriteFunction(std::ostream& out, uint8_t level, const AS3MethodInfo& method, const std::string& name,
                       const std::string& modifiers, bool leadingBreak);
    // The function as a method of the class.
    void WriteMethodOfClass(std::ostream& out, uint8_t level, const AS3MethodInfo& method,
                            const AS3ClassSource& classSource, const std::string& name, const std::string& modifiers,
                            bool leadingBreak);
    // The nested function of a placeholder or of newfunction in a listing:
    // "function ()" when the block has no such method.
    void WriteNestedFunction(std::ostream& out, uint8_t level, int64_t methodIndex, std::string_view declaredName = {});
    // A script: its initialiser as function script<index>$init(), then every
    // trait (classes in full), names as full multiname texts.
    void WriteScript(std::ostream& out, uint8_t level, const AS3ScriptInfo& script, uint32_t index);
    // A decompiled body's statements, from the given block level; a whole
    // function's leaves out the return that ends it, as the source did.
    void WriteDecompiledBody(std::ostream& out, CAS3Decompiler& decompiler, uint8_t level,
                             bool wholeFunction = false);
    // A statement text with its nested functions written out, without line end.
    // declaresFunction: the text is a nested function declaration, its
    // placeholder's head the function's name.
    // True when the text was a declared function alone, whose own last line ended it.
    bool WriteStatementText(std::ostream& out, uint8_t level, std::string_view text, bool declaresFunction = false);
    // The p-code listing with line labels and branch targets.
    void WriteListingText(std::ostream& out, const As3Listing& listing, As3ListingLabels& labels);
    // Each listing line's text and a line end.
    void WriteListingLines(std::ostream& out, const As3Listing& listing);
    // The parameter names of the methods named so far: a body and its
    // signature name them alike, and finding them decodes the body.
    std::unordered_map<const AS3MethodInfo*, std::vector<std::string>>& ParamNamesFound() { return paramNames_; }

private:
    // Open for the life of each public write; the outermost one starts the
    // nesting guards afresh.
    class WriteSession {
    public:
        explicit WriteSession(AS3WriterState& state);
        ~WriteSession() { --state_.openWrites; }
        WriteSession(const WriteSession&) = delete;
        WriteSession& operator=(const WriteSession&) = delete;

    private:
        AS3WriterState& state_;
    };

    // "package <name>", "{" and the import lines.
    std::string PackageHead(const AS3ClassSource& classSource);
    // "package name" and its opening brace, placed as the layout options say.
    std::string PackageOpening(const std::string& escapedName) const;
    std::string ImportLines(const AS3ClassSource& classSource, uint8_t level, bool coloured);
    std::string ImportLines(const std::set<std::string>& names, uint8_t level, bool coloured);
    // The class into a buffer at the level.
    std::string WriteClassText(const AS3ClassSource& classSource, uint8_t level);
    // A type name (through the class being written) for the output mode.
    std::string TypeText(uint32_t multiname);
    // The name a nested function prints with: that of the trait binding it, else
    // the declared one (empty for a function expression).
    std::string NestedFunctionName(const AS3MethodInfo& method, std::string_view declaredName);
    // Counts one write of the function in the text; false once it has been
    // written in full as often as real code never does.
    bool TakeFullWrite(const AS3MethodInfo& method);
    // The body of a class's or a script's initialiser decompiled into init
    // (its statements give fields their values); left empty when it has none.
    void DecompileInitialiser(std::optional<CAS3Decompiler>& init, std::ostream& out, uint32_t methodIndex,
                              const AS3ClassSource* classSource);
    // The definition's line (or function) of its file.
    void WriteDefinition(std::ostream& out, const AS3TraitInfo& trait, AS3WriterState::ScriptDefinitions& definitions,
                         const AS3ScriptInfo* script, uint8_t level);
    // The function of a value that is only an unnamed function literal; null for any other value.
    const AS3MethodInfo* LiteralFunction(const std::string& value) const;
    AS3WriterState::ScriptDefinitions& DefinitionsOf(const AS3ScriptInfo* script, const std::string& package);
    // The trait of the script's first source file (a class or a package
    // definition): the file that also holds the script's private definitions.
    const AS3TraitInfo* FirstFileTrait(const AS3ScriptInfo& script) const;
    // The script's private functions and variables with their imports, to
    // follow a package block; "" when it has none.
    std::string FilePrivateDefinitionsText(const AS3ScriptInfo& script, const std::string& package);
    std::string ClassAccessKeyword(const AS3ClassSource& classSource) const;
    // The class's name in its header and constructor.
    std::string ClassNameText(const AS3ClassSource& classSource);
    void WriteClassHeader(std::ostream& out, uint8_t level, const AS3ClassSource& classSource);
    // The first store of an initialiser's statements into the field of that name.
    static CSWFStatement* FindFieldStore(std::list<std::unique_ptr<CSWFStatement>>& statements,
                                         const std::string& name);
    // " = value": the trait's constant (unless preferValue), else the value given.
    void WriteFieldValue(std::ostream& out, uint8_t level, const AS3TraitInfo& trait, const std::string* value,
                         bool preferValue = false);
    static bool StoresBeforeBaseCall(const std::list<std::unique_ptr<CSWFStatement>>& statements);
    static void HideLeadingBaseCall(std::list<std::unique_ptr<CSWFStatement>>& statements);
    // The names slot traits print with.
    std::set<std::string> ValuedFieldNames(const std::vector<AS3TraitInfo>& traits);
    // The body decompiled for the class being written.
    void DecompileBody(std::optional<CAS3Decompiler>& decompiler, std::ostream& out, const AS3MethodInfo& method,
                       const std::string& name);
    // writeBody false: the parameters and the body show a cut marker.
    // decompiled: the body decompiled already (by DecompileBody), else null.
    void WriteFunctionText(std::ostream& out, uint8_t level, const AS3MethodInfo& method, const std::string& name,
                           const std::string& modifiers, bool leadingBreak, bool writeBody,
                           CAS3Decompiler* decompiled = nullptr);
    // The body's p-code listing, in the p-code output modes.
    void WriteListedBody(std::ostream& out, const AS3MethodInfo& method, const AS3MethodBody& body,
                         const As3DecodedBody& decoded);
    // The decompiled body's statements (or its p-code when unstructured).
    void WriteBody(std::ostream& out, uint8_t level, CAS3Decompiler& decompiler);
    // A body the passes could not structure: why, its p-code in comments, a throw.
    void WriteUnstructuredBody(std::ostream& out, uint8_t level, CAS3Decompiler& decompiler, const std::string& reason);
    void WriteCutBody(std::ostream& out, uint8_t level);

    const AS3AbcFile& file_;
    AS3WriterState state_;
    std::unordered_map<const AS3MethodInfo*, std::vector<std::string>> paramNames_;
};

} // namespace kvx
