/*
 * Turns the multinames of a constant pool into printable text. The format methods build a
 * short-lived printer over the pool, which follows type names to their base and parameter under
 * one budget; the full text takes its layout from the kind table, the short name needs only the
 * name string. Names leave through the control-character escape. SetKind uses the same table to
 * keep a multiname's flags in step with its kind.
 */
#include "as3/multiname.h"

#include "as3/constant_pool.h"
#include "util/limits.h"

#include <algorithm>
#include <array>

namespace kvx {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Prints one multiname, sharing one budget of followed multinames across the
// type-name parameters it visits.
class MultinamePrinter {
public:
    // separator joins the namespace and the name of a qualified name.
    MultinamePrinter(const AS3ConstantPool& pool, std::string_view separator)
        : pool_(pool), separator_(separator), budget_(kvx::GetLimits().typeNameParts.load())
    {
    }

    std::string Full(const AS3Multiname& m)
    {
        // A type name may refer back to itself through its base or parameter; the budget ends that
        // recursion with empty text. A base Vector with parameter int costs three: the type name,
        // the base and the parameter. With a budget of two it prints as "Vector.<>".
        if (!Spend()) return {};
        const AS3MultinameKindInfo* info = FindMultinameKind(m.kind);
        if (!info) return {};
        // The mark follows the kind's row, not the multiname's stored flags, which the short name
        // reads instead.
        const std::string at = (info->setFlags & AS3Multiname::Attribute) ? "@" : "";
        std::string text;
        switch (info->form) {
        case AS3MultinameForm::QName: {
            const std::string ns = pool_.GetNamespaceName(m.ns);
            text = ns.empty() ? at + pool_.GetString(m.name) : ns + std::string(separator_) + at + pool_.GetString(m.name);
            break;
        }
        case AS3MultinameForm::Multiname: {
            const std::string set = pool_.GetNamespaceSetText(m.nsSet);
            text = set.empty() ? at + pool_.GetString(m.name) : "{" + set + "}::" + at + pool_.GetString(m.name);
            break;
        }
        // The namespace is supplied at run time, so the name stands alone. MultinameL is the
        // reverse: its set is known and its name is not. RTQNameL knows neither and stays empty.
        case AS3MultinameForm::RTQName:
            text = at + pool_.GetString(m.name);
            break;
        case AS3MultinameForm::MultinameL:
            text = "{" + pool_.GetNamespaceSetText(m.nsSet) + "}";
            break;
        case AS3MultinameForm::TypeName: {
            // Base before parameter: both draw on the one budget.
            const std::string base = Full(pool_.GetMultiname(m.typeBase));
            text = base + ".<" + Full(pool_.GetMultiname(m.typeParam)) + ">";
            break;
        }
        case AS3MultinameForm::RTQNameL:
            break;
        }
        // Nested parts arrive escaped already, and a second pass changes nothing because escaped
        // text holds no byte up to 0x20.
        return AS3Multiname::EscapeName(text);
    }

    std::string Short(const AS3Multiname& m)
    {
        if (!Spend()) return {};
        // The kind table is not consulted here, so an unknown kind still prints its name string.
        if (m.kind == AS3Multiname::TypeName) {
            const std::string base = Short(pool_.GetMultiname(m.typeBase));
            return AS3Multiname::EscapeName(base + ".<" + Short(pool_.GetMultiname(m.typeParam)) + ">");
        }
        const std::string& name = pool_.GetString(m.name);
        return AS3Multiname::EscapeName((m.flags & AS3Multiname::Attribute) ? "@" + name : name);
    }

private:
    bool Spend() { return budget_-- > 0; }

    const AS3ConstantPool& pool_;
    std::string_view separator_;
    int budget_;
};

} // namespace

const AS3MultinameKindInfo* FindMultinameKind(uint8_t code)
{
    // Every name printed looks its kind up: one slot per byte value.
    static const auto byCode = [] {
        std::array<const AS3MultinameKindInfo*, 256> table{};
        // The first row wins if two share a code; bytes without a row stay null.
        for (const AS3MultinameKindInfo& row : kAS3MultinameKinds)
            if (!table[row.code]) table[row.code] = &row;
        return table;
    }();
    return byCode[code];
}

void AS3Multiname::SetKind(uint8_t newKind)
{
    kind = newKind;
    // Clearing comes before setting, and other bits survive: flags 0x41 given the kind QName
    // become 0x40, then 0x42.
    if (const AS3MultinameKindInfo* info = FindMultinameKind(newKind))
        flags = uint8_t((flags & ~info->clearFlags) | info->setFlags);
}

std::string AS3Multiname::Format(const AS3ConstantPool* pool) const
{
    return pool ? MultinamePrinter(*pool, "::").Full(*this) : std::string();
}

std::string AS3Multiname::FormatQualified(const AS3ConstantPool* pool) const
{
    // Only the QName form uses the separator; a name with a namespace set keeps "::" after the
    // braces.
    return pool ? MultinamePrinter(*pool, ".").Full(*this) : std::string();
}

std::string AS3Multiname::FormatName(const AS3ConstantPool* pool) const
{
    return pool ? MultinamePrinter(*pool, "::").Short(*this) : std::string();
}

std::string AS3Multiname::FormatNamespace(const AS3ConstantPool* pool) const
{
    const AS3MultinameKindInfo* info = pool ? FindMultinameKind(kind) : nullptr;
    if (!info) return {};
    if (info->form == AS3MultinameForm::QName) return EscapeName(pool->GetNamespaceName(ns));
    if (info->form == AS3MultinameForm::Multiname || info->form == AS3MultinameForm::MultinameL)
        return EscapeName(pool->GetNamespaceSetText(nsSet));
    // Type names and kinds whose namespace comes at run time have no namespace text.
    return {};
}

std::string AS3Multiname::EscapeName(std::string_view text)
{
    // Names are printed by the million and hardly ever hold a control character.
    const auto control = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    if (std::none_of(text.begin(), text.end(), control)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte > 0x20) {
            out += char(byte);
            continue;
        }
        if (i == 0) out += '_';
        // Bytes below 0x10 give one digit, the others two: "my name" becomes "my20name", and a
        // leading line feed becomes "_a".
        if (byte >= 0x10) out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
    return out;
}

} // namespace kvx
