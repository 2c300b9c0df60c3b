// The script block of a rebuilt MXML document: the members and methods the
// author wrote, told apart from those the Flex compiler generated for the
// markup, and their text.
#include "web/flex/banana_parse.h"

#include "as3/opcode_codes.h"
#include "as3/abc_file.h"
#include "as3/source_writer.h"
#include "script/code_formatter.h"

#include <cctype>
#include <set>
#include <sstream>

namespace kvx {

namespace {

constexpr std::string_view kScriptLineEnd = "\r\n";
constexpr std::string_view kMemberIndent = "        ";


bool IsWrittenRole(int role)
{
    return !(role >= kDroppedMethod && role <= kSetterMethod) && role != kValidatorFactory &&
           role != kElementFactory && role != kRootListenerMethod && role != kComponentHandlerMethod;
}

// The value the class initialiser assigns to the static: the first
// "name = value" store with exactly its two operands.
std::string ClassInitValue(const StatementList& statements, const std::string& name)
{
    for (const auto& statement : statements) {
        if (statement->code != kOpSetProperty || statement->children.size() != 2) continue;
        if (statement->children[0]->text == name) return statement->children[1]->text;
    }
    return {};
}

// The import of a definition of the package named like the class (for class
// Main, "Main.X" or "com.Main.X") becomes the import of mx.events; only the
// first such line.
void RewriteClassPackageImport(std::string& text, const std::string& className)
{
    if (className.empty()) return;
    for (size_t importWord = text.find("import "); importWord != std::string::npos;
         importWord = text.find("import ", importWord + 1)) {
        const size_t start = importWord + 7;
        const size_t end = text.find(';', start);
        if (end == std::string::npos) return;
        const std::string_view name = std::string_view(text).substr(start, end - start);
        const size_t dot = name.rfind('.');
        if (dot == std::string_view::npos) continue;
        // The class name must be the package's whole last part.
        const std::string_view package = name.substr(0, dot);
        if (package != className && !package.ends_with("." + className)) continue;
        text.replace(start, end - start, "mx.events.*");
        return;
    }
}

// The name a [Bindable] variable's backing slot keeps after the compiler's
// "_" and hash number ("_1175537958hideBar" gives "hideBar"); empty for
// another name.
std::string_view BoundPropertyName(std::string_view slotName)
{
    if (!slotName.starts_with('_')) return {};
    size_t at = 1;
    if (at < slotName.size() && slotName[at] == '-') ++at;
    const size_t digits = at;
    while (at < slotName.size() && std::isdigit(uint8_t(slotName[at]))) ++at;
    return at == digits ? std::string_view() : slotName.substr(at);
}

} // namespace

void CBananaParse::IsGeneratedMember(ScriptMember& member) const
{
    const std::string& name = member.name;
    const std::string prefix = GeneratedPrefix();
    const bool generated =
        (name.starts_with('_') && name.size() > 4 && LeadingInteger(std::string_view(name).substr(1, 3)) != 0) ||
        Contains(name, "_embed_mxml_") || Contains(name, "_documentDescriptor_") || Contains(name, "_bindings") ||
        Contains(name, "_watchers") || name.starts_with(prefix) ||
        (Contains(name, prefix) && Contains(name, "Validator")) || name == prefix + "StylesInit_done" ||
        name == "_watcherSetupUtil";
    if (generated) member.kind = ScriptMember::kGenerated;
}

ScriptMember CBananaParse::SlotMember(const AS3TraitInfo& trait, bool isStatic, const StatementList* classInit)
{
    ScriptMember member;
    member.name = ResolveTypeName(trait.name);
    IsGeneratedMember(member);
    if (member.kind == ScriptMember::kGenerated) return member;
    const uint8_t kind = trait.Kind();
    if (kind != AS3TraitInfo::Slot && kind != AS3TraitInfo::Const) {
        member.kind = ScriptMember::kGenerated;
        return member;
    }
    const bool staticWord = isStatic && trait.isStatic;
    std::string word = kind == AS3TraitInfo::Slot ? "var " : "const ";
    if (staticWord) word = "static " + word;
    member.declaration = abcFile->GetAccessKeyword(trait.name) + word;
    if (trait.typeName != 0) member.type = ResolveTypeName(trait.typeName);
    if (trait.valueIndex != 0) member.value = abcFile->GetConstantPool().FormatConstant(trait.valueIndex, trait.valueKind);
    if (isStatic && kind == AS3TraitInfo::Const && trait.valueIndex == 0 && classInit)
        member.value = ClassInitValue(*classInit, member.name);
    member.kind = staticWord ? ScriptMember::kStatic : ScriptMember::kInstance;
    return member;
}

ScriptMember CBananaParse::BindableMember(const AS3TraitInfo& slot,
                                          const std::map<std::string, const AS3TraitInfo*>& getters)
{
    ScriptMember member;
    member.kind = ScriptMember::kGenerated;
    const std::string slotName = ResolveTypeName(slot.name);
    const auto getter = getters.find(std::string(BoundPropertyName(slotName)));
    if (getter == getters.end() || slot.Kind() != AS3TraitInfo::Slot) return member;
    member.name = getter->first;
    member.declaration = "[Bindable]" + std::string(kScriptLineEnd) + std::string(kMemberIndent) +
                         abcFile->GetAccessKeyword(getter->second->name) + "var ";
    if (slot.typeName != 0) member.type = ResolveTypeName(slot.typeName);
    if (slot.valueIndex != 0) member.value = abcFile->GetConstantPool().FormatConstant(slot.valueIndex, slot.valueKind);
    member.kind = ScriptMember::kInstance;
    return member;
}

void CBananaParse::CollectMembers(const AS3ClassSource& classSource)
{
    if (!abcFile) return;
    const kvx::FormatModeScope plain(kvx::FormatMode::kPlain);
    // A [Bindable] variable became a backing slot behind a getter and a
    // setter of its name, which the script block writes as the variable again.
    std::map<std::string, const AS3TraitInfo*> getters;
    for (const AS3TraitInfo& trait : classSource.instanceTraits)
        if (trait.Kind() == AS3TraitInfo::Getter) getters.emplace(ResolveTypeName(trait.name), &trait);
    for (const AS3TraitInfo& trait : classSource.instanceTraits) {
        if (trait.IsSlotLike()) {
            ScriptMember member = SlotMember(trait, false, nullptr);
            if (member.kind == ScriptMember::kGenerated) member = BindableMember(trait, getters);
            if (member.kind != ScriptMember::kGenerated) members.push_back(std::move(member));
        } else if (trait.IsMethodLike()) {
            ScriptMethod method{ResolveTypeName(trait.name), &trait, kPlainMethod};
            ClassifyMethod(method);
            if (method.role != kDroppedMethod) methods.push_back(std::move(method));
        }
    }
    const std::unique_ptr<DecompiledMethod> classInit = DecompileMethod(classSource.classInit, "");
    for (const AS3TraitInfo& trait : classSource.staticTraits) {
        if (!trait.IsSlotLike()) continue;
        ScriptMember member = SlotMember(trait, true, classInit ? &classInit->Statements() : nullptr);
        if (member.kind != ScriptMember::kGenerated) members.push_back(std::move(member));
    }
}

void CBananaParse::DropElementMembers()
{
    std::set<std::string> ids;
    // Without recursion: element trees from byte code may be deep.
    std::vector<const MxmlNode*> pending{root.get()};
    while (!pending.empty()) {
        const MxmlNode* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        for (size_t i = 0; i < node->attributeNames.size() && i < node->attributeValues.size(); ++i)
            if (node->attributeNames[i] == "id") ids.insert(node->attributeValues[i]);
        for (const auto& child : node->children) pending.push_back(child.get());
    }
    std::erase_if(members, [&](const ScriptMember& member) { return ids.contains(member.name); });
}

void CBananaParse::ClassifyMethod(ScriptMethod& method)
{
    const std::string& name = method.name;
    const std::string prefix = GeneratedPrefix();
    if (name == "status" || name == "initialize" || name == prefix + "bindingExprs") {
        method.role = kDroppedMethod;
    } else if (name == prefix + "StylesInit") {
        method.role = kStylesInitMethod;
    } else if (name == className) {
        method.role = kClassNamedMethod;
    } else if (name == prefix + "bindingsSetup") {
        method.role = kBindingsSetupMethod;
    } else if ((Contains(name, "String") || Contains(name, "Array")) && !Contains(name, "Validator") &&
               MakeDeclarationMember(method)) {
        // A method that only has such a name (doStringWork) but builds no
        // declaration is the author's: it goes on to the rules below.
        method.role = kDeclarationFactory;
    } else if (Contains(name, "XMLList")) {
        method.role = kDeclarationFactory;
        ParseXmlList(method);
    } else if (Contains(name, prefix) && Contains(name, "Validator")) {
        method.role = kValidatorFactory;
        BuildValidator(method);
    } else if (Contains(name, prefix) && name.ends_with("_i") && BuildFactoryElement(method)) {
        method.role = kElementFactory;
    } else if (method.trait && method.trait->Kind() == AS3TraitInfo::Getter) {
        method.role = kGetterMethod;
    } else if (method.trait && method.trait->Kind() == AS3TraitInfo::Setter) {
        method.role = kSetterMethod;
    }
}

bool CBananaParse::MakeDeclarationMember(const ScriptMethod& method)
{
    if (!method.trait) return false;
    const std::unique_ptr<DecompiledMethod> decompiled = DecompileMethod(method.trait->methodIndex, method.name);
    if (!decompiled || decompiled->Statements().size() <= 2) return false;
    // The factory builds the value in a local, then stores it in the member.
    auto statement = decompiled->Statements().begin();
    const std::string* value = OperandText(**statement, 1);
    if (!value || (*statement)->children.size() < 2) return false;
    ++statement;
    const std::string* name = (*statement)->children.size() < 2 ? nullptr : OperandText(**statement, 0);
    if (!name || name->empty() || value->empty()) return false;

    ScriptMember member;
    member.name = *name;
    member.declaration = "public var ";
    member.type = Contains(method.name, "Array") ? "Array" : Contains(method.name, "String") ? "String" : "";
    member.value = *value;
    members.push_back(std::move(member));
    return true;
}

std::string CBananaParse::GetScriptText()
{
    if (!currentClass || !abcFile || !writer_) return {};
    const kvx::FormatModeScope plain(kvx::FormatMode::kPlain);
    // The layout of the import lines stays in force for the methods: end
    // comments, braces on their own lines, an indent of four.
    writer_->SetOutputMode(AS3_SOURCE);
    writer_->SetLayoutOptions(1, 0, 4);
    std::ostringstream imports;
    imports << kScriptLineEnd;
    writer_->WriteImports(imports, *currentClass, 2);
    std::string text = imports.str();
    RewriteClassPackageImport(text, className);

    if (!members.empty()) {
        text += kScriptLineEnd;
        for (const ScriptMember& member : members) {
            if (member.kind != ScriptMember::kInstance && member.kind != ScriptMember::kStatic) continue;
            text += kMemberIndent;
            text += member.declaration + " " + member.name;
            // A member without a type is declared without one.
            if (!member.type.empty()) text += ":" + member.type;
            if (!member.value.empty()) text += " = " + member.value;
            text += ";";
            text += kScriptLineEnd;
        }
    }
    if (!methods.empty()) {
        text += kScriptLineEnd;
        for (const ScriptMethod& method : methods) {
            if (!IsWrittenRole(method.role) || !method.trait) continue;
            const AS3MethodInfo* info = abcFile->GetMethodInfo(method.trait->methodIndex);
            if (!info) continue;
            std::ostringstream methodText;
            writer_->WriteMethodOfClass(methodText, 2, *info, *currentClass, method.name, "", true);
            std::string written = methodText.str();
            // The text starts with a line end and the indent of level 2, then "function".
            const std::string lead = std::string(kScriptLineEnd) + std::string(kMemberIndent);
            if (written.starts_with(lead)) written.insert(lead.size(), "public ");
            text += written;
        }
    }
    text += "    ";
    return text;
}

} // namespace kvx
