// Names from the constant pool, property references and calls.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/class_imports.h"
#include "as3/source_writer.h"
#include "util/string_util.h"

#include <algorithm>
#include <utility>

namespace kvx {

namespace {

std::string EscapedName(std::string_view text) { return CCodeFormatter::GetInstance()->EscapeHtml(text); }

// A name made for the text is kept as it is where nothing is escaped: every
// property and type named passes here.
std::string EscapedName(std::string&& text)
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    return formatter->IsHtmlMode() ? formatter->EscapeHtml(text) : std::move(text);
}

} // namespace

std::string CAS3Decompiler::QuotedString(uint32_t index) const { return QuotedText(Pool().GetString(index)); }

std::string CAS3Decompiler::QuotedText(std::string_view text)
{
    return CCodeFormatter::GetInstance()->EscapeAngles(EscapeStringLiteral(text, true));
}

std::string CAS3Decompiler::MultinameText(uint32_t index) const { return EscapedName(Pool().GetMultinameText(index)); }

std::string CAS3Decompiler::MultinameName(uint32_t index) const { return EscapedName(Pool().GetMultinameName(index)); }

std::string CAS3Decompiler::NamespaceName(uint32_t index) const { return EscapedName(Pool().GetNamespaceName(index)); }

AS3ClassImports* CAS3Decompiler::OwnerImports() const
{
    if (!writer_) return nullptr;
    const AS3ClassSource* owner = context_.GetClassSource();
    return owner ? &writer_->ImportsOf(*owner) : writer_->CurrentImports();
}

std::string CAS3Decompiler::ResolveName(uint32_t multiname) const
{
    if (AS3ClassImports* imports = OwnerImports()) return EscapedName(imports->ResolveTypeName(multiname));
    return MultinameText(multiname);
}

std::string CAS3Decompiler::DeclaredNamespaceText(uint32_t ns, bool anyClass) const
{
    const AS3ClassSource* within = context_.GetClassSource();
    const AS3NamespaceDeclaration* declared = file_ ? file_->FindNamespaceDeclaration(ns, within, anyClass) : nullptr;
    if (!declared) return {};
    // Another class's namespace is one of its static members.
    if (declared->owner && declared->owner != within)
        return ResolveName(declared->owner->name) + "." + EscapedName(declared->name);
    if (AS3ClassImports* imports = OwnerImports(); imports && !declared->package.empty())
        return EscapedName(imports->NameInPackage(declared->package, declared->name));
    return EscapedName(declared->name);
}

std::string CAS3Decompiler::SoleNamespaceText(const AS3Multiname& multiname) const
{
    const AS3MultinameKindInfo* info = FindMultinameKind(multiname.kind);
    if (!info || info->form != AS3MultinameForm::MultinameL) return {};
    const AS3NamespaceSet& set = Pool().GetNamespaceSet(multiname.lookupSet);
    if (set.size() != 1 || Pool().GetNamespace(set.front()).kind != kExplicitNamespace) return {};
    return DeclaredNamespaceText(set.front(), false);
}

std::string CAS3Decompiler::FormatTypeText(const AS3Multiname& multiname) const
{
    if (AS3ClassImports* imports = OwnerImports()) return EscapedName(imports->FormatTypeName(multiname));
    return EscapedName(multiname.Format(&Pool()));
}

std::string CAS3Decompiler::StripParentheses(std::string_view text)
{
    if (text.size() >= 3 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    return std::string(text);
}

std::string CAS3Decompiler::StripAttributeMark(std::string_view text)
{
    return std::string(text.starts_with('@') ? text.substr(1) : text);
}

std::string CAS3Decompiler::StripQuotes(std::string_view text)
{
    if (text.size() >= 3 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(text);
}

std::string CAS3Decompiler::FormatPropertyName(const AS3Multiname& multiname, bool hasObject, bool isSuper,
                                              PropertyParts* parts)
{
    std::unique_ptr<CSWFOperand> runtimeName;
    std::unique_ptr<CSWFOperand> runtimeNamespace;
    if (multiname.flags & AS3Multiname::RuntimeName) runtimeName = PopOperand();
    if (multiname.flags & AS3Multiname::RuntimeNamespace) runtimeNamespace = PopOperand();

    std::string prefix;
    std::unique_ptr<CSWFOperand> object;
    if (hasObject) object = PopOperand();
    const bool scopeLookup = !object || object->IsScopeObject();
    if (scopeLookup) NoteNameUse(multiname);
    // Only a name the scope chain looks up can be a definition of a package
    // open there; an object's property of the same name is no such thing.
    std::string name = (scopeLookup && !isSuper) || multiname.kind != AS3Multiname::Multiname
                           ? FormatTypeText(multiname)
                           : EscapedName(multiname.FormatName(&Pool()));
    if (hasObject) {
        // findpropstrict's receiver stands for the scope chain: no prefix,
        // except for super, which is only ever read from this.
        if (isSuper && object->IsScopeObject()) {
            name = EscapedName(multiname.FormatName(&Pool()));
            prefix = "super";
        } else if (!object->IsScopeObject()) {
            prefix = object->text;
            if (context_.IsThis(*object)) {
                // Members of this class print short, imported or not.
                name = EscapedName(multiname.FormatName(&Pool()));
                if (isSuper) prefix = "super";
            } else if (object->IsExpression()) {
                prefix = "(" + prefix + ")";
            }
        }
    }

    if (parts) parts->object = std::move(object);
    const bool attribute = multiname.flags & AS3Multiname::Attribute;
    std::string qualifier = runtimeNamespace ? runtimeNamespace->text : std::string();
    // o.ns::name and o.@ns::[name]: the attribute's @ goes before the namespace.
    const auto qualified = [&](const std::string& rest) {
        return (prefix.empty() ? std::string() : prefix + ".") + (attribute ? "@" : "") +
               (qualifier.empty() ? std::string() : qualifier + "::") + rest;
    };
    if (runtimeNamespace && !prefix.empty() && !IsDottedName(qualifier)) {
        // Only a name stands before "::": any other namespace value goes into
        // a QName, which looks up the same property.
        std::string local = runtimeName ? runtimeName->text
                                        : QuotedText(Pool().GetString(multiname.name));
        if (parts && runtimeName) parts->runtimeName = std::move(runtimeName);
        return prefix + (attribute ? ".@" : "") + "[" + kvx::Keyword("new") + " QName(" + qualifier + ", " + local +
               ")]";
    }
    if (runtimeName) {
        // o.ns::[name] names its namespace at run time or by a set of that one namespace.
        if (qualifier.empty()) qualifier = SoleNamespaceText(multiname);
        const std::string index = "[" + runtimeName->text + "]";
        std::string text = qualifier.empty() && !attribute ? prefix + index : qualified(index);
        if (parts) parts->runtimeName = std::move(runtimeName);
        return text;
    }
    // A name in a namespace the block declares is qualified by it: o.ns::name.
    if (qualifier.empty() && Pool().GetQualifiedNamespaceKind(multiname) == kExplicitNamespace)
        qualifier = DeclaredNamespaceText(multiname.ns, false);
    if (!qualifier.empty()) {
        const std::string shortName = StripAttributeMark(EscapedName(multiname.FormatName(&Pool())));
        return qualified(shortName.empty() ? "*" : shortName);
    }
    if (prefix.empty()) return name;
    if (name.empty()) name = "*";
    else if ((multiname.flags & AS3Multiname::Attribute) && name == "@") name = "@*";
    return prefix + "." + name;
}

std::string CAS3Decompiler::BuildArgumentList(uint32_t count, bool popOrder,
                                              std::vector<std::unique_ptr<CSWFOperand>>* keep)
{
    std::vector<std::unique_ptr<CSWFOperand>> values = PopValues(count);
    if (popOrder) std::reverse(values.begin(), values.end());
    std::string text = "(";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) kvx::AppendCapped(text, ", ");
        kvx::AppendCapped(text, values[i]->text);
    }
    kvx::AppendCapped(text, ")");
    if (keep)
        for (auto& value : values) keep->push_back(std::move(value));
    return text;
}

void CAS3Decompiler::BuildPropertyCall(uint32_t argumentCount, uint32_t multiname, bool isSuper)
{
    std::vector<std::unique_ptr<CSWFOperand>> arguments;
    std::string text = BuildArgumentList(argumentCount, false, &arguments);
    if (multiname != 0) text = FormatPropertyName(Pool().GetMultiname(multiname), true, isSuper) + text;
    std::unique_ptr<CSWFOperand> call = NewOperand(std::move(text), VT_OBJECT, OF_SIDE_EFFECT);
    call->arguments = std::move(arguments);
    PushOperand(std::move(call));
}

} // namespace kvx
