// One multiname of an ABC constant pool and its texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

class AS3ConstantPool;

struct AS3Multiname {
    // Kind bytes as stored.
    enum Kind : uint8_t {
        QName = 0x07,
        QNameA = 0x0D,
        RTQName = 0x0F,
        RTQNameA = 0x10,
        RTQNameL = 0x11,
        RTQNameLA = 0x12,
        Multiname = 0x09,
        MultinameA = 0x0E,
        MultinameL = 0x1B,
        MultinameLA = 0x1C,
        TypeName = 0x1D,
    };
    // Flags that follow from the kind (SetKind); TypeNameFlag is set by the reader.
    enum Flag : uint8_t {
        Attribute = 0x01,
        Qualified = 0x02,
        RuntimeNamespace = 0x04,
        RuntimeName = 0x08,
        TypeNameFlag = 0x40,
    };

    uint8_t kind = 0;
    uint32_t name = 0;       // string index
    uint32_t ns = 0;         // namespace index
    uint32_t nsSet = 0;      // namespace-set index
    uint32_t lookupSet = 0;  // namespace-set index of a name looked up through a set, kept but not printed
    uint32_t typeBase = 0;   // multiname index of a type name's base (Vector)
    uint32_t typeParam = 0;  // multiname index of a type name's first parameter
    uint8_t flags = 0;

    // Stores the kind and sets the flags it implies; unknown kinds and
    // TypeName leave the flags as they are.
    void SetKind(uint8_t newKind);

    // Full text ("flash.display::Sprite", "@attr", "Vector.<int>"), the short
    // name, and the namespace text; each escaped, "" without a pool.
    std::string Format(const AS3ConstantPool* pool) const;
    std::string FormatName(const AS3ConstantPool* pool) const;
    std::string FormatNamespace(const AS3ConstantPool* pool) const;
    // The full text as source code spells a fully qualified type: package,
    // dot and name ("flash.display.Sprite", "__AS3__.vec.Vector.<int>").
    std::string FormatQualified(const AS3ConstantPool* pool) const;

    // Bytes 0x00..0x20 become lower-case hex ("_" first when the byte opens the
    // text), so a name never prints with invisible characters.
    static std::string EscapeName(std::string_view text);
};

// How the fields after the kind byte are laid out, and how the kind prints.
enum class AS3MultinameForm : uint8_t { QName, RTQName, RTQNameL, Multiname, MultinameL, TypeName };

struct AS3MultinameKindInfo {
    uint8_t code;
    std::string_view name;
    AS3MultinameForm form;
    uint8_t setFlags;
    uint8_t clearFlags;
};

// Every known kind; SetKind, the reader and the formatters are driven from it.
inline constexpr AS3MultinameKindInfo kAS3MultinameKinds[] = {
    // code                     name           form                         set   clear
    {AS3Multiname::QName,       "QName",       AS3MultinameForm::QName,      0x02, 0x01},
    {AS3Multiname::QNameA,      "QNameA",      AS3MultinameForm::QName,      0x03, 0x00},
    {AS3Multiname::RTQName,     "RTQName",     AS3MultinameForm::RTQName,    0x06, 0x11},
    {AS3Multiname::RTQNameA,    "RTQNameA",    AS3MultinameForm::RTQName,    0x07, 0x10},
    {AS3Multiname::RTQNameL,    "RTQNameL",    AS3MultinameForm::RTQNameL,   0x0E, 0x11},
    {AS3Multiname::RTQNameLA,   "RTQNameLA",   AS3MultinameForm::RTQNameL,   0x0F, 0x10},
    {AS3Multiname::Multiname,   "Multiname",   AS3MultinameForm::Multiname,  0x00, 0x01},
    {AS3Multiname::MultinameA,  "MultinameA",  AS3MultinameForm::Multiname,  0x01, 0x00},
    {AS3Multiname::MultinameL,  "MultinameL",  AS3MultinameForm::MultinameL, 0x08, 0x01},
    {AS3Multiname::MultinameLA, "MultinameLA", AS3MultinameForm::MultinameL, 0x09, 0x00},
    {AS3Multiname::TypeName,    "TypeName",    AS3MultinameForm::TypeName,   0x00, 0x00},
};

// The row of a kind byte, or null for an unknown kind.
const AS3MultinameKindInfo* FindMultinameKind(uint8_t code);

} // namespace kvx
