// Classes and traits: the class header, fields with their values, the
// constructor, methods, accessors, classes of class traits and what is left
// of the static initialiser.
#include "as3/source_writer.h"

#include "as3/opcode_codes.h"
#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "as3/trait_keyword.h"
#include "util/limits.h"

#include <ostream>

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

    // The static initialiser is decompiled first: fields take their values from it.
    std::unique_ptr<CAS3Decompiler> init = DecompileInitialiser(out, classSource.classInit, &classSource);
    CAS3Decompiler::StatementList* initStatements = init ? &init->GetStatements() : nullptr;

    const uint8_t inner = DeeperLevel(level);
    for (const auto* traits : {&classSource.instanceTraits, &classSource.staticTraits})
        for (const AS3TraitInfo& trait : *traits)
            if (trait.IsSlotLike()) WriteTraits(out, inner, trait, initStatements);

    if (const AS3MethodInfo* constructor = file_.GetMethodInfo(classSource.instanceInit))
        WriteFunction(out, inner, *constructor, ClassNameText(classSource), ClassAccessKeyword(classSource), true);

    for (const auto* traits : {&classSource.instanceTraits, &classSource.staticTraits})
        for (const AS3TraitInfo& trait : *traits)
            if (trait.IsMethodLike()) WriteTraits(out, inner, trait, nullptr);
    for (const auto* traits : {&classSource.instanceTraits, &classSource.staticTraits})
        for (const AS3TraitInfo& trait : *traits)
            if (trait.IsClass()) WriteTraits(out, inner, trait, nullptr);

    if (init) {
        for (const auto& statement : *initStatements)
            if (statement->code == kOpReturnVoid) statement->kind = SK_HIDDEN;
        out << "\r\n";
        WriteDecompiledBody(out, *init, inner);
    }
    out << GetIndent(level) << "}\r\n";
}

std::unique_ptr<CAS3Decompiler> AS3SourceWriter::DecompileInitialiser(std::ostream& out, uint32_t methodIndex,
                                                                     const AS3ClassSource* classSource)
{
    const AS3MethodInfo* method = file_.GetMethodInfo(methodIndex);
    if (!method || method->bodies.empty()) return nullptr;
    ++state_.bodiesWritten;
    auto init = std::make_unique<CAS3Decompiler>(this, &out, method->bodies.front()->code);
    init->GetContext().InitMethod(classSource, method, {});
    init->Decompile();
    return init;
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
    if (classSource.superName != 0) out << " " << kvx::Keyword("extends") << " " << TypeText(classSource.superName);
    if (!classSource.interfaces.empty()) {
        out << " " << kvx::Keyword(isInterface ? "extends" : "implements") << " ";
        const AS3ConstantPool& pool = file_.GetConstantPool();
        for (size_t i = 0; i < classSource.interfaces.size(); ++i) {
            const uint32_t name = classSource.interfaces[i];
            const uint8_t kind = pool.GetMultiname(name).kind;
            std::string text = TypeText(name);
            // Named through a namespace set: its package was looked up.
            if (kind != AS3Multiname::QName && kind != AS3Multiname::QNameA && i < classSource.interfacePackages.size())
                text = CCodeFormatter::GetInstance()->EscapeHtml(
                    ImportsOf(classSource).NameInPackage(classSource.interfacePackages[i], pool.GetMultinameName(name)));
            out << (i > 0 ? ", " : "") << text;
        }
    }
    if (state_.braceOnSameLine == 0) out << "\r\n" << GetIndent(level) << "{\r\n";
    else out << " {\r\n";
}

void AS3SourceWriter::WriteTraits(std::ostream& out, uint8_t level, const AS3TraitInfo& trait,
                                  std::list<std::unique_ptr<CSWFStatement>>* initStatements)
{
    const WriteSession session(state_);
    const uint8_t kind = trait.Kind();
    if (kind > kLastPrintedKind) return;

    const std::string name = TypeText(trait.name);
    // A member of a namespace the block declares is qualified by its name.
    std::string modifiers = file_.GetNamespaceQualifier(trait.name);
    if (trait.isStatic) modifiers += "static ";
    if (trait.kindByte & kOverrideAttribute) modifiers = "override " + modifiers;
    if ((trait.kindByte & kFinalAttribute) && !trait.isStatic) modifiers = "final " + modifiers;
    modifiers = kvx::Keyword(modifiers);

    if (trait.IsSlotLike()) {
        out << GetIndent(level) << modifiers << kvx::Keyword(GetTraitKeyword(kind)) << " " << name << ":"
            << (trait.typeName != 0 ? TypeText(trait.typeName) : std::string("Object"));
        CSWFStatement* store = initStatements ? FindFieldStore(*initStatements, name) : nullptr;
        WriteFieldValue(out, level, trait, store);
        // The rest of the static initialiser follows the methods.
        if (store) store->kind = SK_HIDDEN;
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
                                      CSWFStatement* store)
{
    if (trait.valueIndex != 0) {
        const std::string value = file_.GetConstantPool().FormatConstant(trait.valueIndex, trait.valueKind);
        out << " = " << CCodeFormatter::GetInstance()->Colorize(value, CK_STRING);
    } else if (store) {
        out << " = ";
        // The value may hold a function literal.
        WriteStatementText(out, level, store->children[1]->text);
    }
}

} // namespace kvx
