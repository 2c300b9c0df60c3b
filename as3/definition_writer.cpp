// A definition a script makes outside any class: a package-level function,
// variable, constant or namespace, written as a source file of its own.
#include "as3/source_writer.h"

#include "as3/opcode_codes.h"
#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "as3/trait_keyword.h"
#include "script/function_placeholder.h"
#include "util/string_util.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>

namespace kvx {

bool AS3SourceWriter::IsPackageDefinition(const AS3TraitInfo& trait) const
{
    const uint8_t kind = trait.Kind();
    const bool function = kind == AS3TraitInfo::Method || kind == AS3TraitInfo::Function;
    // Public and package-internal ones: what the script keeps for itself no other code names.
    const uint8_t access = file_.GetConstantPool().GetQualifiedNamespaceKind(trait.name);
    return (trait.IsSlotLike() || function) &&
           (access == AS3Namespace::PackageNamespace || access == AS3Namespace::PackageInternalNs);
}

AS3WriterState::ScriptDefinitions& AS3SourceWriter::DefinitionsOf(const AS3ScriptInfo* script,
                                                                 const std::string& package)
{
    auto found = state_.scriptDefinitions.find({script, package});
    if (found == state_.scriptDefinitions.end())
        found = state_.scriptDefinitions.emplace(std::pair(script, package),
                                                 AS3WriterState::ScriptDefinitions{AS3ClassImports(&file_, package), false, {}})
                    .first;
    return found->second;
}

bool AS3SourceWriter::WriteNamespaceDeclaration(std::ostream& out, uint8_t level, const AS3TraitInfo& trait)
{
    // Nothing is written when this gives false, so the caller can still write the trait in another
    // way. A value index of 0 means the slot has no constant value.
    if (!trait.IsSlotLike() || trait.valueIndex == 0 || !IsNamespaceConstant(trait.valueKind)) return false;
    const AS3ConstantPool& pool = file_.GetConstantPool();
    WriteNamespaceDeclaration(out, level, pool.GetAccessKeyword(trait.name), pool.GetMultinameName(trait.name),
                              DeclaredUri(trait));
    return true;
}

// Gives null when the declaration should show no URI. The string is borrowed, not owned by the
// caller.
const std::string* AS3SourceWriter::DeclaredUri(const AS3TraitInfo& trait) const
{
    const AS3ConstantPool& pool = file_.GetConstantPool();
    // The compiler gives a namespace declared without URI one of its own, package internal.
    if (pool.GetNamespace(trait.valueIndex).kind == AS3Namespace::PackageInternalNs) return nullptr;
    return &pool.GetNamespaceName(trait.valueIndex);
}

void AS3SourceWriter::WriteNamespaceDeclaration(std::ostream& out, uint8_t level, const std::string& access,
                                                const std::string& name, const std::string* uri)
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    // The access text stands directly before the keyword, so a non-empty one has to bring its own
    // trailing space.
    out << GetIndent(level) << access << kvx::Keyword("namespace") << " " << AS3Multiname::EscapeName(name);
    // Angle brackets are escaped before colouring, so that the escaping sees the URI's text alone
    // and not what the colouring adds.
    if (uri) out << " = " << formatter->Colorize(formatter->EscapeAngles(EscapeStringLiteral(*uri, true)), CK_STRING);
    out << ";\r\n";
}

// Writes the definition before the import lines, although they stand above it in the result: which
// imports are needed is known only once the text has been made.
std::string AS3SourceWriter::GetDefinitionText(const AS3TraitInfo& trait)
{
    const WriteSession session(state_);
    const AS3ScriptInfo* script = file_.ScriptHolding(trait);
    const AS3ScriptBeingWritten writing(state_, script);
    const std::string package = file_.GetConstantPool().GetMultinameNamespace(trait.name);
    AS3WriterState::ScriptDefinitions& definitions = DefinitionsOf(script, package);
    // The writing below reaches the imports through this pointer, which is set back to null as
    // soon as the definition is done.
    state_.definitionImports = &definitions.imports;
    // The imports may already hold clashes from other definitions of the same script and package,
    // so it is the change in the count that matters, not the count itself.
    const size_t clashes = definitions.imports.GetClashCount();
    std::ostringstream out;
    WriteDefinition(out, trait, definitions, script, 1);
    if (definitions.imports.GetClashCount() != clashes) {
        // A name given short clashes with one found later: both qualified.
        out.str({});
        WriteDefinition(out, trait, definitions, script, 1);
    }
    state_.definitionImports = nullptr;
    std::string imports = ImportLines(definitions.imports.GetImports(), 1, true);
    if (!imports.empty()) imports += "\r\n";
    std::string text = PackageOpening(AS3Multiname::EscapeName(package)) + imports + out.str() + "}\r\n";
    // The script's file-private definitions go into one file, that of its first trait that has a
    // file. The comparison is by address: the trait must be the script's own element, since a copy
    // would never match.
    if (script && FirstFileTrait(*script) == &trait) text += FilePrivateDefinitionsText(*script, package);
    return text;
}

// The order of the script's traits decides. A class counts if it has a source that is not private,
// other traits if IsPackageDefinition accepts them. Null means that no trait qualifies.
const AS3TraitInfo* AS3SourceWriter::FirstFileTrait(const AS3ScriptInfo& script) const
{
    for (const AS3TraitInfo& trait : script.traits) {
        if (trait.Kind() == AS3TraitInfo::Class) {
            const AS3ClassSource* c = file_.GetClassSource(trait.classIndex);
            if (c && !c->isPrivate) return &trait;
        } else if (IsPackageDefinition(trait)) {
            return &trait;
        }
    }
    return nullptr;
}

// Makes the text that follows the package's closing brace, written at level 0, which is also how
// WriteDefinition knows to leave out access keywords.
std::string AS3SourceWriter::FilePrivateDefinitionsText(const AS3ScriptInfo& script, const std::string& package)
{
    const AS3ConstantPool& pool = file_.GetConstantPool();
    const auto filePrivate = [&pool](const AS3TraitInfo& trait) {
        const uint8_t kind = trait.Kind();
        const bool function = kind == AS3TraitInfo::Method || kind == AS3TraitInfo::Function;
        return (trait.IsSlotLike() || function) &&
               pool.GetQualifiedNamespaceKind(trait.name) == AS3Namespace::PrivateNamespace;
    };
    // Most scripts hold none: no stream for them (every class file asks).
    if (std::none_of(script.traits.begin(), script.traits.end(), filePrivate)) return {};
    const AS3ScriptBeingWritten writing(state_, &script);
    // For the same package this is the entry its other definitions use, so the import lines below
    // also list what those have gathered.
    AS3WriterState::ScriptDefinitions& definitions = DefinitionsOf(&script, package);
    std::ostringstream out;
    for (const AS3TraitInfo& trait : script.traits) {
        if (!filePrivate(trait)) continue;
        state_.definitionImports = &definitions.imports;
        out << "\r\n";
        WriteDefinition(out, trait, definitions, &script, 0);
        state_.definitionImports = nullptr;
    }
    const std::string text = out.str();
    if (text.empty()) return text;
    // Outside the package block the package's imports no longer hold.
    return ImportLines(definitions.imports.GetImports(), 0, true) + text;
}

const AS3MethodInfo* AS3SourceWriter::LiteralFunction(const std::string& value) const
{
    FunctionPlaceholder placeholder;
    // The placeholder must span the whole value. In a larger expression, such as a function that
    // is called at once, text is left before or after it and the answer is null. A negative number
    // is refused before the cast could turn it into a large index.
    if (!FindFunctionPlaceholder(value, 0, placeholder) || placeholder.start != 0 || placeholder.end != value.size() ||
        placeholder.number < 0 ||
        !std::string_view(value).substr(placeholder.headStart).starts_with(kLiteralHead))
        return nullptr;
    return file_.GetMethodInfo(uint32_t(placeholder.number));
}

// Tries three forms in turn: a namespace declaration, a variable or constant (or a function kept
// in a slot), and a method. A trait that is none of these writes nothing.
void AS3SourceWriter::WriteDefinition(std::ostream& out, const AS3TraitInfo& trait,
                                      AS3WriterState::ScriptDefinitions& definitions, const AS3ScriptInfo* script,
                                      uint8_t level)
{
    const AS3ConstantPool& pool = file_.GetConstantPool();
    const std::string name = AS3Multiname::EscapeName(pool.GetMultinameName(trait.name));
    // Outside the package block a definition takes no access keyword.
    const std::string access = level == 0 ? std::string() : pool.GetAccessKeyword(trait.name);
    if (trait.IsSlotLike() && trait.valueIndex != 0 && IsNamespaceConstant(trait.valueKind)) {
        WriteNamespaceDeclaration(out, level, access, pool.GetMultinameName(trait.name), DeclaredUri(trait));
    } else if (trait.IsSlotLike()) {
        // A value that is no constant is stored by the script's initialiser;
        // the global object is this at the script's level.
        if (trait.valueIndex == 0 && script && !definitions.decompiled) {
            // Set before the attempt, so that an initialiser that gives no result is not tried
            // again for the next variable.
            definitions.decompiled = true;
            std::optional<CAS3Decompiler> init;
            DecompileInitialiser(init, out, script->init, nullptr);
            if (init) definitions.statements = std::move(init->GetStatements());
        }
        // The initialiser may name the variable alone or through this; the plain name is tried
        // first.
        CSWFStatement* store = FindFieldStore(definitions.statements, name);
        if (!store) store = FindFieldStore(definitions.statements, "this." + name);
        // The second child of the store holds the assigned value. The pointer looks into the
        // shared statements, so they must stay unchanged until the value is written.
        const std::string* value = store ? &store->children[1]->text : nullptr;
        // A function declared outside the package block is a slot the
        // initialiser gives its function: declared again, it compiles alike.
        const AS3MethodInfo* declared = level == 0 && value ? LiteralFunction(*value) : nullptr;
        if (declared) {
            WriteFunctionText(out, level, *declared, name, access, false, TakeFullWrite(*declared));
            out << "\r\n";
            return;
        }
        // Gives, for example, "var count:int"; a type name of 0 is the untyped "*".
        out << GetIndent(level) << access << kvx::Keyword(GetTraitKeyword(trait.Kind())) << " " << name << ":"
            << (trait.typeName != 0 ? TypeText(trait.typeName) : std::string("*"));
        // Without a store the value pointer is null, and the trait's own constant is what remains
        // to go by.
        WriteFieldValue(out, level, trait, value);
        out << ";\r\n";
    } else if (const AS3MethodInfo* method = file_.GetMethodInfo(trait.methodIndex)) {
        out << GetIndent(level);
        WriteFunctionText(out, level, *method, name, access, false, TakeFullWrite(*method));
        out << "\r\n";
    }
}

} // namespace kvx
