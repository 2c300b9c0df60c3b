/*
 * Checks how multinames of an ABC constant pool turn into text and what lookups in that pool
 * answer for a bad index. The formatting tests share a fixture whose strings, namespaces, sets and
 * multinames refer to each other by position. Tests that need more entries append them, so the
 * fixture's own indexes stay valid. The remaining tests cover the flags a kind implies, the
 * escaping of names, and a pool built from nothing.
 */
#include "as3/constant_pool.h"
#include "as3/multiname.h"
#include "util/limits.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

// A pool with a few names and namespaces to format against.
class MultinameFormat : public ::testing::Test {
protected:
    MultinameFormat()
    {
        // Entries are linked by index, so inserting one in the middle changes what later ones
        // mean. A namespace is a kind and a string index: {0x16, 2} is flash.display and {0x08, 8}
        // is ns2. Set 1 joins those two, multiname 1 is int in the unnamed package, and multiname
        // 2 is __AS3__.vec::Vector.
        pool.strings = {"", "Sprite", "flash.display", "a b", "\tx", "int", "Vector", "__AS3__.vec", "ns2"};
        pool.namespaces = {{}, {0x16, 2}, {0x16, 7}, {0x16, 0}, {0x08, 8}};
        pool.namespaceSets = {{}, {1, 4}};
        pool.multinames = {{}, Name(AS3Multiname::QName, 5, 3), Name(AS3Multiname::QName, 6, 2)};
    }

    static AS3Multiname Name(uint8_t kind, uint32_t name, uint32_t ns = 0, uint32_t nsSet = 0)
    {
        AS3Multiname m;
        m.name = name;
        m.ns = ns;
        m.nsSet = nsSet;
        // SetKind also works out the flags that formatting depends on, which a plain write to kind
        // would leave at zero.
        m.SetKind(kind);
        return m;
    }

    AS3ConstantPool pool;
};

TEST_F(MultinameFormat, EveryKind)
{
    AS3Multiname vector;
    vector.typeBase = 2;
    vector.typeParam = 1;
    // Set by hand because SetKind leaves the flags as they are for TypeName.
    vector.flags = AS3Multiname::TypeNameFlag;
    vector.SetKind(AS3Multiname::TypeName);

    struct Case {
        AS3Multiname m;
        const char* full;
        const char* name;
        const char* ns;
    };
    // Each row gives the full text, the bare name and the namespace text, which need not agree.
    // RTQNameLA has no full text but still the name "@", and the unknown kind 0x42 has no full
    // text but keeps Sprite. A Multiname without a set prints no braces, while MultinameLA prints
    // empty ones. Index 99 is past the end of both lists and gives empty text.
    const Case cases[] = {
        {Name(AS3Multiname::QName, 1, 1), "flash.display::Sprite", "Sprite", "flash.display"},
        {Name(AS3Multiname::QName, 1, 3), "Sprite", "Sprite", ""},
        {Name(AS3Multiname::QNameA, 1, 1), "flash.display::@Sprite", "@Sprite", "flash.display"},
        {Name(AS3Multiname::RTQName, 1), "Sprite", "Sprite", ""},
        {Name(AS3Multiname::RTQNameA, 1), "@Sprite", "@Sprite", ""},
        {Name(AS3Multiname::RTQNameL, 0), "", "", ""},
        {Name(AS3Multiname::RTQNameLA, 0), "", "@", ""},
        {Name(AS3Multiname::Multiname, 1, 0, 1), "{flash.display,20ns2}::Sprite", "Sprite", "flash.display,20ns2"},
        {Name(AS3Multiname::Multiname, 1), "Sprite", "Sprite", ""},
        {Name(AS3Multiname::MultinameA, 1), "@Sprite", "@Sprite", ""},
        {Name(AS3Multiname::MultinameL, 0, 0, 1), "{flash.display,20ns2}", "", "flash.display,20ns2"},
        {Name(AS3Multiname::MultinameLA, 0), "{}", "@", ""},
        {vector, "__AS3__.vec::Vector.<int>", "Vector.<int>", ""},
        {Name(AS3Multiname::QName, 3, 1), "flash.display::a20b", "a20b", "flash.display"},
        {Name(AS3Multiname::QName, 4, 3), "_9x", "_9x", ""},
        {Name(AS3Multiname::QName, 99, 99), "", "", ""},
        {Name(0x42, 1, 1), "", "Sprite", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.Format(&pool), c.full) << c.full;
        EXPECT_EQ(c.m.FormatName(&pool), c.name) << c.full;
        EXPECT_EQ(c.m.FormatNamespace(&pool), c.ns) << c.full;
        // Without a pool even the "@" of an attribute name is left out.
        EXPECT_EQ(c.m.Format(nullptr), "");
        EXPECT_EQ(c.m.FormatName(nullptr), "");
        EXPECT_EQ(c.m.FormatNamespace(nullptr), "");
    }
}

TEST_F(MultinameFormat, QualifiedNamespaceKindOnlyForQualifiedNames)
{
    // The fixture already holds multinames 0 to 2, so these two land at 3 and 4. Both carry
    // namespace 4, of kind 0x08, and differ only in their own kind.
    pool.multinames.push_back(Name(AS3Multiname::QName, 1, 4));
    pool.multinames.push_back(Name(AS3Multiname::Multiname, 1, 4));
    EXPECT_EQ(pool.GetQualifiedNamespaceKind(3), 0x08);
    EXPECT_EQ(pool.GetQualifiedNamespaceKind(4), 0);
    EXPECT_EQ(pool.GetQualifiedNamespaceKind(99), 0);
}

TEST_F(MultinameFormat, TypeNameNestingIsBounded)
{
    // Vector.<Vector.<...>> 40 deep: followed within the cap, cut beyond it.
    for (int i = 0; i < 40; ++i) {
        AS3Multiname m;
        m.typeBase = 2;
        // The parameter is the entry added just before, so each round wraps the last one. The
        // first round finds index 2, plain Vector.
        m.typeParam = uint32_t(pool.multinames.size() - 1);
        m.SetKind(AS3Multiname::TypeName);
        pool.multinames.push_back(m);
    }
    const auto last = uint32_t(pool.multinames.size() - 1);
    // Seven parts are enough for three Vector levels written in full; the fourth has lost both its
    // base and its parameter and shows as ".<>".
    const kvx::ScopedLimit<int> cap(kvx::GetLimits().typeNameParts, 7);
    EXPECT_EQ(pool.GetMultinameText(last), "__AS3__.vec::Vector.<__AS3__.vec::Vector.<__AS3__.vec::Vector.<.<>>>>");
}

TEST(MultinameKind, SetKindFlags)
{
    // The values add up from bits: attribute forms add 0x01, qualified ones have 0x02, RTQ forms
    // add 0x04 and L forms 0x08. RTQNameLA thus has all four, 0x0F. An unknown kind is stored as
    // given, with no flags.
    const std::pair<uint8_t, uint8_t> cases[] = {
        {AS3Multiname::QName, 0x02},     {AS3Multiname::QNameA, 0x03},      {AS3Multiname::RTQName, 0x06},
        {AS3Multiname::RTQNameA, 0x07},  {AS3Multiname::RTQNameL, 0x0E},    {AS3Multiname::RTQNameLA, 0x0F},
        {AS3Multiname::Multiname, 0x00}, {AS3Multiname::MultinameA, 0x01},  {AS3Multiname::MultinameL, 0x08},
        {AS3Multiname::MultinameLA, 0x09}, {AS3Multiname::TypeName, 0x00}, {0x42, 0x00},
    };
    for (const auto& [kind, flags] : cases) {
        AS3Multiname m;
        m.SetKind(kind);
        EXPECT_EQ(m.kind, kind);
        EXPECT_EQ(m.flags, flags) << int(kind);
    }
    // Non-attribute kinds clear the attribute flag; TypeName keeps what it has.
    AS3Multiname m;
    m.flags = AS3Multiname::Attribute | 0x10 | AS3Multiname::TypeNameFlag;
    m.SetKind(AS3Multiname::RTQName);
    // 0x46 is RTQName's own 0x06 plus the type name flag, which survives; the attribute bit and
    // 0x10 are gone.
    EXPECT_EQ(m.flags, 0x46);
    m.SetKind(AS3Multiname::TypeName);
    EXPECT_EQ(m.flags, 0x46);
}

TEST(MultinameKind, EscapeName)
{
    // A space or control character becomes its hex code without padding, so a newline is "a". At
    // the start of a name an underscore goes first, since an identifier cannot begin with a digit.
    // UTF-8 bytes pass unchanged. The NUL case needs an explicit length, or the string would be
    // empty.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a b", "a20b"},
        {"\tname", "_9name"},
        {"x\ny", "xay"},
        {std::string("\0", 1), "_0"},
        {" ", "_20"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(AS3Multiname::EscapeName(in), out) << out;
}

TEST(ConstantPool, IndexesPastTheEndGiveNeutralValues)
{
    // A new pool already has its entry 0, so the first value pushed is found at index 1.
    AS3ConstantPool pool;
    pool.ints.push_back(5);
    pool.strings.push_back("s");
    pool.namespaces.push_back({0x16, 1});
    EXPECT_EQ(pool.GetInt(1), 5);
    EXPECT_EQ(pool.GetInt(2), 0);
    EXPECT_EQ(pool.GetUInt(7), 0u);
    EXPECT_EQ(pool.GetDouble(7), 0.0);
    EXPECT_EQ(pool.GetString(2), "");
    EXPECT_EQ(pool.GetNamespace(9).kind, 0);
    EXPECT_EQ(pool.GetNamespace(9).name, 0u);
    EXPECT_TRUE(pool.GetNamespaceSet(9).empty());
    EXPECT_EQ(pool.GetMultiname(9).kind, 0);
    EXPECT_EQ(pool.GetNamespaceSetText(9), "");
    EXPECT_EQ(pool.GetMultinameText(9), "");
    EXPECT_EQ(pool.GetNamespaceName(1), "s");
}

} // namespace

} // namespace kvx
