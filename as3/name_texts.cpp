/*
 * Turns pool indexes and multinames into output text as one class would write them. Plain lookups
 * go straight to the pool, while type names go through the imports of the owner class, or of the
 * writer's current class when no owner is set, and fall back to the full pool text without
 * imports. The owner also decides how a declared namespace reads, so it has to be set before such
 * names are asked for. Names are passed to the formatter for escaping before they are returned.
 */
#include "as3/name_texts.h"

#include "script/code_formatter.h"
#include "as3/abc_file.h"
#include "as3/class_imports.h"
#include "as3/source_writer.h"
#include "util/string_util.h"

#include <utility>

namespace kvx {

namespace {

std::string EscapedName(std::string_view text) { return CCodeFormatter::GetInstance()->EscapeHtml(text); }

} // namespace

// The writer and its file are borrowed and have to outlive this object.
As3NameTexts::As3NameTexts(AS3SourceWriter* writer) : writer_(writer), file_(writer ? &writer->GetFile() : nullptr) {}

// A name made for the text is kept as it is where nothing is escaped: every
// property and type named passes here.
std::string As3NameTexts::Escaped(std::string&& text)
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    // The argument is used up: outside HTML mode its buffer moves into the result without a copy.
    return formatter->IsHtmlMode() ? formatter->EscapeHtml(text) : std::move(text);
}

const AS3ConstantPool& As3NameTexts::Pool() const
{
    // Static because a reference is returned; callers can look names up without checking for a
    // file.
    static const AS3ConstantPool kEmptyPool;
    return file_ ? file_->GetConstantPool() : kEmptyPool;
}

std::string As3NameTexts::LocalName(const AS3Multiname& multiname) const
{
    return Escaped(multiname.FormatName(&Pool()));
}

std::string As3NameTexts::QuotedString(uint32_t index) const { return QuotedText(Pool().GetString(index)); }

std::string As3NameTexts::QuotedText(std::string_view text)
{
    // String escapes are applied first, so the angle escape works on the finished literal.
    return CCodeFormatter::GetInstance()->EscapeAngles(EscapeStringLiteral(text, true));
}

std::string As3NameTexts::MultinameText(uint32_t index) const { return Escaped(Pool().GetMultinameText(index)); }

std::string As3NameTexts::MultinameName(uint32_t index) const { return Escaped(Pool().GetMultinameName(index)); }

std::string As3NameTexts::NamespaceName(uint32_t index) const { return EscapedName(Pool().GetNamespaceName(index)); }

AS3ClassImports* As3NameTexts::OwnerImports() const
{
    if (!writer_) return nullptr;
    // An explicit owner wins over the class the writer is in at the moment.
    return owner_ ? &writer_->ImportsOf(*owner_) : writer_->CurrentImports();
}

std::string As3NameTexts::ResolveName(uint32_t multiname) const
{
    if (AS3ClassImports* imports = OwnerImports()) return Escaped(imports->ResolveTypeName(multiname));
    return MultinameText(multiname);
}

std::string As3NameTexts::DeclaredNamespaceText(uint32_t ns, bool anyClass) const
{
    const AS3ClassSource* within = owner_;
    const AS3NamespaceDeclaration* declared = file_ ? file_->FindNamespaceDeclaration(ns, within, anyClass) : nullptr;
    if (!declared) return {};
    // Another class's namespace is one of its static members.
    if (declared->owner && declared->owner != within)
        return ResolveName(declared->owner->name) + "." + EscapedName(declared->name);
    // Without imports, or for a declaration with no package, the bare name below is used.
    if (AS3ClassImports* imports = OwnerImports(); imports && !declared->package.empty())
        return Escaped(imports->NameInPackage(declared->package, declared->name));
    return EscapedName(declared->name);
}

std::string As3NameTexts::SoleNamespaceText(const AS3Multiname& multiname) const
{
    const AS3MultinameKindInfo* info = FindMultinameKind(multiname.kind);
    if (!info || info->form != AS3MultinameForm::MultinameL) return {};
    // The set is taken from lookupSet, which the printed forms of a multiname leave out.
    const AS3NamespaceSet& set = Pool().GetNamespaceSet(multiname.lookupSet);
    // The size test has to come first, since front() on an empty set is undefined. One namespace
    // of another kind also gives "".
    if (set.size() != 1 || Pool().GetNamespace(set.front()).kind != kExplicitNamespace) return {};
    return DeclaredNamespaceText(set.front(), false);
}

std::string As3NameTexts::FormatTypeText(const AS3Multiname& multiname) const
{
    if (AS3ClassImports* imports = OwnerImports()) return Escaped(imports->FormatTypeName(multiname));
    return Escaped(multiname.Format(&Pool()));
}

std::string As3NameTexts::StripParentheses(std::string_view text)
{
    // The minimum of three keeps "()" whole, while "(a)" becomes "a".
    if (text.size() >= 3 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    return std::string(text);
}

std::string As3NameTexts::StripAttributeMark(std::string_view text)
{
    return std::string(text.starts_with('@') ? text.substr(1) : text);
}

std::string As3NameTexts::StripQuotes(std::string_view text)
{
    // An empty literal, just two quotes, stays as it is, so it does not vanish from the text.
    if (text.size() >= 3 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(text);
}

} // namespace kvx
