// Texts of pool entries as class text prints them: default values and
// access keywords.
#include "as3/constant_pool.h"

#include "script/code_formatter.h"
#include "script/source_text.h"
#include "util/number_text.h"
#include "util/string_util.h"

#include <string>

namespace kvx {

namespace {

// How a constant of each AVM2 constant kind prints.
enum class ConstantForm : uint8_t { kNone, kUndefined, kString, kInt, kUInt, kDouble, kFalse, kTrue, kNull, kNamespace, kNamespaceSet, kMultiname };

constexpr ConstantForm FormOf(uint8_t kind)
{
    using F = ConstantForm;
    switch (kind) {
    case 0x00: return F::kUndefined;  // Undefined
    case 0x01: return F::kString;     // Utf8
    case 0x03: return F::kInt;        // Int
    case 0x04: return F::kUInt;       // UInt
    case 0x06: return F::kDouble;     // Double
    case 0x0A: return F::kFalse;      // False
    case 0x0B: return F::kTrue;       // True
    case 0x0C: return F::kNull;       // Null
    case 0x05:                        // PrivateNs
    case 0x08: return F::kNamespace;  // Namespace
    case 0x15: return F::kNamespaceSet;
    case 0x07:                        // QName
    case 0x09: return F::kMultiname;  // Multiname
    default: break;
    }
    if (kind >= 0x16 && kind <= 0x1A) return F::kNamespace;  // package, internal, protected, explicit, static protected
    if ((kind >= 0x0D && kind <= 0x14) || (kind >= 0x1B && kind <= 0x1D)) return F::kMultiname;
    return F::kNone;
}

std::string Escaped(std::string_view text) { return CCodeFormatter::GetInstance()->EscapeHtml(text); }

} // namespace

std::string AS3ConstantPool::FormatConstant(uint32_t index, uint8_t kind) const
{
    using F = ConstantForm;
    switch (FormOf(kind)) {
    case F::kString:
        return CCodeFormatter::GetInstance()->Colorize(Escaped(EscapeStringLiteral(GetString(index), true)), CK_STRING);
    case F::kInt: return std::to_string(GetInt(index));
    case F::kUInt: return std::to_string(GetUInt(index));
    // The same text as pushdouble: a default or constant value must read back unchanged.
    case F::kDouble: return kvx::FormatDoubleConstant(GetDouble(index));
    case F::kFalse: return kvx::Keyword("false");
    case F::kTrue: return kvx::Keyword("true");
    case F::kNull: return kvx::Keyword("null");
    case F::kUndefined: return kvx::Keyword("undefined");
    case F::kNamespace: return Escaped(GetNamespaceName(index));
    case F::kNamespaceSet: return Escaped(GetNamespaceSetText(index));
    case F::kMultiname: return Escaped(GetMultinameText(index));
    case F::kNone: break;
    }
    return {};
}

std::string AS3ConstantPool::GetAccessKeyword(uint32_t multiname) const
{
    const AS3Multiname m = GetMultiname(multiname);
    if (m.kind != AS3Multiname::QName && m.kind != AS3Multiname::QNameA) return {};
    switch (GetNamespace(m.ns).kind) {
    case AS3Namespace::PrivateNamespace: return kvx::Keyword("private") + " ";
    case AS3Namespace::PackageNamespace: return kvx::Keyword("public") + " ";
    case AS3Namespace::ProtectedNamespace:
    case AS3Namespace::StaticProtectedNs: return kvx::Keyword("protected") + " ";
    default: return {};
    }
}

} // namespace kvx
