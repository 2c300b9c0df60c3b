// Classes and traits: the class header, fields with their values, the
// constructor, methods, accessors, classes of class traits and what is left
// of the static initialiser.
#include "as3/source_writer.h"

#include "as3/opcode_codes.h"
#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "as3/field_values.h"
#include "as3/function_signature.h"
#include "as3/trait_keyword.h"
#include "util/limits.h"

#include <ostream>
#include <optional>
#include <set>

namespace kvx {

namespace {

constexpr uint8_t kFinalAttribute = 0x10;
constexpr uint8_t kOverrideAttribute = 0x20;
// Kinds past const have no keyword and print nothing.
constexpr uint8_t kLastPrintedKind = AS3TraitInfo::Const;

uint8_t DeeperLevel(uint8_t level) { return level < UINT8_MAX ? level + 1 : level; }

} // namespace

void AS3SourceWriter::WriteClass(std::ostream& out, uint8_t level, const AS3ClassSource& classSource)
{
    const WriteSession session(state_);
    const AS3WritingGuard guard(state_, state_.classesInProgress, classSource.classIndex);
    int& writes = state_.classWrites[classSource.classIndex];
    if (!guard.Entered() || writes++ >= kvx::GetLimits().nestedRepeats.load()) {
        // A class inside itself, nested past the depth cap, or written again and again.
        out << GetIndent(level) << kvx::Comment(kvx::kCutMarker) << "\r\n";
        return;
    }
    const AS3ClassBeingWritten writing(state_, &classSource);
    WriteClassHeader(out, level, classSource);

    // The static initialiser and the constructor are decompiled first:
    // fields take their values from them.
    // In place, not allocated: a decompiler is too big for the allocator's small bins.
    std::optional<CAS3Decompiler> init;
    DecompileInitialiser(init, out, classSource.classInit, &classSource);
    const std::string initUnstructured = init ? init->UnstructuredReason() : std::string();
    const AS3FieldValues staticValues =
        init && initUnstructured.empty()
            ? TakeFieldValues(init->GetStatements(), ValuedFieldNames(classSource.staticTraits), nullptr)
            : AS3FieldValues();
    // An interface has no constructor to write.
    const AS3MethodInfo* constructor =
        classSource.flags & AS3ClassSource::kInterface ? nullptr : file_.GetMethodInfo(classSource.instanceInit);
    const std::string className = ClassNameText(classSource);
    std::optional<CAS3Decompiler> constructorBody;
    if (constructor && state_.outputMode == AS3_SOURCE) DecompileBody(constructorBody, out, *constructor, className);
    AS3FieldValues instanceValues;
    if (constructorBody && StoresBeforeBaseCall(constructorBody->GetStatements()) &&
        constructorBody->UnstructuredReason().empty()) {
        std::vector<std::string> locals = AS3Function::ParamNames(this, *constructor);
        locals.insert(locals.end(), {"_loc_", "arguments"});
        instanceValues =
            TakeFieldValues(constructorBody->GetStatements(), ValuedFieldNames(classSource.instanceTraits), &locals);
    }

    const uint8_t inner = DeeperLevel(level);
    // The class's namespaces come first: its members are declared in them.
    std::set<const AS3TraitInfo*> namespaces;
    for (const AS3TraitInfo& trait : classSource.staticTraits)
        if (WriteNamespaceDeclaration(out, inner, trait)) namespaces.insert(&trait);
    for (const AS3NamespaceDeclaration* implied : file_.GetImpliedNamespaces(classSource))
        WriteNamespaceDeclaration(out, inner, kvx::Keyword("private") + " ", implied->name, &implied->impliedUri);
    for (const AS3TraitInfo& trait : classSource.instanceTraits)
        if (trait.IsSlotLike()) WriteTraits(out, inner, trait, &instanceValues);
    for (const AS3TraitInfo& trait : classSource.staticTraits)
        if (trait.IsSlotLike() && !namespaces.contains(&trait)) WriteTraits(out, inner, trait, &staticValues);
    if (!instanceValues.empty()) HideLeadingBaseCall(constructorBody->GetStatements());

    if (constructor && !state_.DraftIsStale())
        WriteFunctionText(out, inner, *constructor, className, ClassAccessKeyword(classSource), true,
                          TakeFullWrite(*constructor), constructorBody ? &*constructorBody : nullptr);

    for (const auto* traits : {&classSource.instanceTraits, &classSource.staticTraits})
        for (const AS3TraitInfo& trait : *traits)
            if (trait.IsMethodLike() && !state_.DraftIsStale()) WriteTraits(out, inner, trait, nullptr);
    for (const auto* traits : {&classSource.instanceTraits, &classSource.staticTraits})
        for (const AS3TraitInfo& trait : *traits)
            if (trait.IsClass()) WriteTraits(out, inner, trait, nullptr);

    if (init && !state_.DraftIsStale()) {
        for (const auto& statement : init->GetStatements())
            if (statement->code == kOpReturnVoid) statement->kind = SK_HIDDEN;
        out << "\r\n";
        if (!initUnstructured.empty())
            WriteUnstructuredBody(out, inner, *init, initUnstructured);
        else
            WriteDecompiledBody(out, *init, inner);
    }
    out << GetIndent(level) << "}\r\n";
}

void AS3SourceWriter::DecompileInitialiser(std::optional<CAS3Decompiler>& init, std::ostream& out,
                                           uint32_t methodIndex, const AS3ClassSource* classSource)
{
    const AS3MethodInfo* method = file_.GetMethodInfo(methodIndex);
    if (!method || method->bodies.empty()) return;
    ++state_.bodiesWritten;
    init.emplace(this, &out, method->bodies.front()->code);
    init->GetContext().InitMethod(classSource, method, {});
    init->Decompile();
}

// Most constructors store nothing before they call the base class's: they
// need no look for field values.
bool AS3SourceWriter::StoresBeforeBaseCall(const std::list<std::unique_ptr<CSWFStatement>>& statements)
{
    for (const auto& statement : statements) {
        if (statement->code == kOpConstructSuper) return false;
        if (statement->kind != SK_HIDDEN) return true;
    }
    return false;
}

// With the field values taken out, super() is where every constructor starts again.
void AS3SourceWriter::HideLeadingBaseCall(std::list<std::unique_ptr<CSWFStatement>>& statements)
{
    for (const auto& statement : statements) {
        if (statement->kind == SK_HIDDEN) continue;
        if (statement->code == kOpConstructSuper && statement->text == kvx::Keyword("super") + "()")
            statement->kind = SK_HIDDEN;
        return;
    }
}

std::set<std::string> AS3SourceWriter::ValuedFieldNames(const std::vector<AS3TraitInfo>& traits)
{
    std::set<std::string> names;
    for (const AS3TraitInfo& trait : traits)
        if (trait.IsSlotLike()) names.insert(TypeText(trait.name));
    return names;
}

std::string AS3SourceWriter::ClassNameText(const AS3ClassSource& classSource)
{
    // Registers the name with the text's imports; a class names itself short.
    TypeText(classSource.name);
    const AS3ConstantPool& pool = file_.GetConstantPool();
    return CCodeFormatter::GetInstance()->EscapeHtml(pool.GetMultiname(classSource.name).FormatName(&pool));
}

std::string AS3SourceWriter::ClassAccessKeyword(const AS3ClassSource& classSource) const
{
    // A class outside its package block has none.
    return classSource.isPrivate ? std::string() : file_.GetAccessKeyword(classSource.name);
}

void AS3SourceWriter::WriteClassHeader(std::ostream& out, uint8_t level, const AS3ClassSource& classSource)
{
    const bool isInterface = classSource.flags & AS3ClassSource::kInterface;
    std::string header = ClassAccessKeyword(classSource);
    if (isInterface) {
        header += kvx::Keyword("interface") + " ";
    } else {
        header += kvx::Keyword("class") + " ";
        if (!(classSource.flags & AS3ClassSource::kSealed)) header = kvx::Keyword("dynamic") + " " + header;
        if (classSource.flags & AS3ClassSource::kFinal) header = kvx::Keyword("final") + " " + header;
    }
    out << GetIndent(level) << header << ClassNameText(classSource);
    const AS3ConstantPool& pool = file_.GetConstantPool();
    // Every class extends Object unless it says otherwise.
    if (classSource.superName != 0 && pool.GetMultiname(classSource.superName).Format(&pool) != "Object")
        out << " " << kvx::Keyword("extends") << " " << TypeText(classSource.superName);
    if (!classSource.interfaces.empty()) {
        out << " " << kvx::Keyword(isInterface ? "extends" : "implements") << " ";
        for (size_t i = 0; i < classSource.interfaces.size(); ++i) {
            const uint32_t name = classSource.interfaces[i];
            const uint8_t kind = pool.GetMultiname(name).kind;
            std::string text = TypeText(name);
            // Named through a namespace set that a name of the block's pool qualifies.
            if (kind != AS3Multiname::QName && kind != AS3Multiname::QNameA && i < classSource.interfacePackages.size() &&
                !classSource.interfacePackages[i].empty())
                text = CCodeFormatter::GetInstance()->EscapeHtml(
                    ImportsOf(classSource).NameInPackage(classSource.interfacePackages[i], pool.GetMultinameName(name)));
            out << (i > 0 ? ", " : "") << text;
        }
    }
    if (state_.braceOnSameLine == 0) out << "\r\n" << GetIndent(level) << "{\r\n";
    else out << " {\r\n";
}

std::string AS3SourceWriter::NamespaceText(const AS3NamespaceDeclaration& space)
{
    if (space.package.empty() || !state_.classBeingWritten) return space.name;
    return ImportsOf(*state_.classBeingWritten).NameInPackage(space.package, space.name);
}

void AS3SourceWriter::WriteTraits(std::ostream& out, uint8_t level, const AS3TraitInfo& trait,
                                  const AS3FieldValues* values)
{
    const WriteSession session(state_);
    const uint8_t kind = trait.Kind();
    if (kind > kLastPrintedKind) return;

    const std::string name = TypeText(trait.name);
    // A member of a namespace the block declares is qualified by its name.
    std::string modifiers = file_.GetAccessKeyword(trait.name);
    if (const AS3NamespaceDeclaration* space = file_.FindMemberNamespace(trait.name, state_.classBeingWritten))
        modifiers = NamespaceText(*space) + " ";
    if (trait.isStatic) modifiers += "static ";
    if (trait.kindByte & kOverrideAttribute) modifiers = "override " + modifiers;
    if ((trait.kindByte & kFinalAttribute) && !trait.isStatic) modifiers = "final " + modifiers;
    modifiers = kvx::Keyword(modifiers);

    if (trait.IsSlotLike()) {
        out << GetIndent(level) << modifiers << kvx::Keyword(GetTraitKeyword(kind)) << " " << name << ":"
            << (trait.typeName != 0 ? TypeText(trait.typeName) : std::string("*"));
        const auto value = values ? values->find(name) : AS3FieldValues::const_iterator();
        const bool valued = values && value != values->end();
        // A constant of the trait stands for its store, unless code went into the store's value.
        const bool folded = valued && value->second.statements.size() > 1;
        WriteFieldValue(out, level, trait, valued ? &value->second.text : nullptr, folded);
        // What is left of the initialiser is written where it was.
        if (valued)
            for (CSWFStatement* statement : value->second.statements) statement->kind = SK_HIDDEN;
        out << ";\r\n";
    } else if (trait.IsMethodLike()) {
        const AS3MethodInfo* method = file_.GetMethodInfo(trait.methodIndex);
        if (!method) return;
        std::string functionName = name;
        if (kind == AS3TraitInfo::Getter) functionName = kvx::Keyword("get ") + name;
        if (kind == AS3TraitInfo::Setter) functionName = kvx::Keyword("set ") + name;
        // Real code binds each method by one trait; in a block whose traits
        // share one, only its owner writes it in full, so the text grows with
        // the traits and not with traits times the method.
        const bool full = method->ownerTrait == int64_t{trait.order} && TakeFullWrite(*method);
        WriteFunctionText(out, level, *method, functionName, modifiers, true, full);
    } else if (const AS3ClassSource* inner = file_.GetClassSource(trait.classIndex)) {
        WriteClass(out, level, *inner);
    }
}

CSWFStatement* AS3SourceWriter::FindFieldStore(std::list<std::unique_ptr<CSWFStatement>>& statements,
                                               const std::string& name)
{
    for (const auto& statement : statements)
        if (statement->kind != SK_HIDDEN && (statement->code == kSetPropertyCode || statement->code == kOpSetSlot) &&
            statement->children.size() == 2 &&
            statement->children[0]->text == name)
            return statement.get();
    return nullptr;
}

void AS3SourceWriter::WriteFieldValue(std::ostream& out, uint8_t level, const AS3TraitInfo& trait,
                                      const std::string* value, bool preferValue)
{
    if (trait.valueIndex != 0 && !preferValue) {
        const std::string value = file_.GetConstantPool().FormatConstant(trait.valueIndex, trait.valueKind);
        out << " = " << CCodeFormatter::GetInstance()->Colorize(value, CK_STRING);
    } else if (value) {
        out << " = ";
        // The value may hold a function literal.
        WriteStatementText(out, level, *value);
    }
}

} // namespace kvx
