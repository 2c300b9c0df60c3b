/*
 * Feeds damaged or misleading ABC blocks to the reader and checks that it stops within the data
 * and reports what went wrong. The blocks come from ready-made samples, from programs assembled
 * and then cut short, or from bytes written one by one. After each read the tests look at the
 * truncation flag, and where it matters at the error text, the read position and the records that
 * were kept. Some blocks read whole although an entry in them is odd, and for those the constant
 * pool's text must still be right and short.
 */
#include "swf/records/tag_code.h"
#include "as3/abc_file.h"
#include "support/abc_asm.h"

#include "abc_test_read.h"
#include "support/abc_hostile_blocks.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvx {

namespace {

using test::AbcBytes;

using test::Read;

// Blocks of a few bytes that declare 2^30 entries of one table.
TEST(AbcReaderHostile, HugeCountsInATinyBlockStopAtItsEnd)
{
    for (const auto& [name, bytes] : test::HugeCountAbcBlocks()) {
        const auto file = Read(bytes);
        EXPECT_TRUE(file->IsTruncated()) << name;
        EXPECT_EQ(file->GetReadPosition(), file->GetSize()) << name;
        // Tables hold only what was read: at most one entry per byte.
        const AS3ConstantPool& pool = file->GetConstantPool();
        // A table sized from the declared count would fail here, and would cost a huge allocation
        // for a few bytes of input.
        EXPECT_LE(pool.ints.size() + pool.multinames.size() + file->GetMethodInfos().size(), bytes.size()) << name;
        EXPECT_TRUE(file->GetMethodBodies().empty()) << name;
    }
}

TEST(AbcReaderHostile, TruncationSaysWhereAndKeepsWholeRecords)
{
    test::AbcAsm abc;
    abc.String("first");
    abc.AddMethod({});
    abc.AddMethod({.paramTypes = {0, 0, 0}});
    auto bytes = abc.Build();
    // Cut inside the second method's parameter types: drop the four empty
    // tables after it (one byte each) and its last two types, name and flags.
    bytes.resize(bytes.size() - 4 - 4);
    const auto file = Read(bytes);
    EXPECT_TRUE(file->IsTruncated());
    EXPECT_EQ(file->GetConstantPool().GetString(1), "first");
    // The first method was read whole and stays; the second was cut inside and is dropped. The
    // error counts from zero, so it calls the second one "method 1".
    EXPECT_EQ(file->GetMethodInfos().size(), 1u);
    EXPECT_NE(file->GetError().find("method 1"), std::string::npos) << file->GetError();
}

TEST(AbcReaderHostile, EveryCutOfAProgramReadsSafely)
{
    // The program puts something into many kinds of record, so that the cuts fall inside as many
    // different reads as possible.
    test::AbcAsm abc;
    const uint32_t name = abc.QName("p", "C");
    abc.Double(1.5);
    abc.Multiname(0x09, {abc.String("m"), abc.NamespaceSet({abc.PackageNamespace("p")})});
    abc.TypeName(abc.QName("__AS3__.vec", "Vector"), name);
    const uint32_t m = abc.AddMethod({.paramTypes = {name}, .optionalValues = {{1, 6}}, .paramNames = {1}});
    abc.AddMetadata(abc.String("K"), {{1, 1}});
    abc.AddClass({.name = name, .protectedNs = 1, .instanceInit = m,
                  .instanceTraits = {test::AbcTrait::Slot(name, name, 1, 1)}, .classInit = m});
    abc.AddScript(m, {test::AbcTrait::Class(name, 0)});
    abc.AddBody({.method = m, .code = {0x47}, .exceptions = {{0, 1, 1, name, name}},
                 .traits = {test::AbcTrait::Slot(name, 0)}});
    const auto whole = abc.BuildDoAbc2(1, "n");
    // The loop tries each length from 0 to one byte less than the whole. Every one must report
    // truncation with a reason and leave the position at the cut, so no read may run past the end
    // or stop early unnoticed.
    for (size_t size = 0; size < whole.size(); ++size) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
        const auto file = Read(cut, TagCode::DoAbc2);
        EXPECT_TRUE(file->IsTruncated()) << size;
        EXPECT_FALSE(file->GetError().empty()) << size;
        EXPECT_EQ(file->GetReadPosition(), size);
    }
    // The uncut block must read without truncation; otherwise the loop above would prove nothing.
    EXPECT_FALSE(Read(whole, TagCode::DoAbc2)->IsTruncated());
}

TEST(AbcReaderHostile, UnknownMultinameKindReadsNothingMore)
{
    AbcBytes b;
    // The version, minor 16 and major 46, then empty int, uint and double tables.
    b.U16(16).U16(46).U30(0).U30(0).U30(0);
    b.U30(2).String("a");          // strings
    b.U30(0).U30(0);               // namespaces, sets
    // A count of 3 means two stored entries, since entry 0 is implied. The unknown kind takes its
    // one byte and nothing more; if the reader also skipped operands, the QName after it would be
    // misread and entry 2 would not print "a".
    b.U30(3).U8(0x42).U8(0x07).U30(0).U30(1);  // an unknown kind, then a QName
    b.U30(0).U30(0).U30(0).U30(0).U30(0);
    const auto file = Read(b.bytes());
    EXPECT_FALSE(file->IsTruncated()) << file->GetError();
    const AS3ConstantPool& pool = file->GetConstantPool();
    EXPECT_EQ(pool.multinames[1].kind, 0x42);
    EXPECT_EQ(pool.GetMultinameText(1), "");
    EXPECT_EQ(pool.GetMultinameText(2), "a");
}

TEST(AbcReaderHostile, SelfReferringTypeNamePrintsInBoundedTime)
{
    test::AbcAsm abc;
    // Multiname 1 is a type name whose base and parameter are itself.
    abc.Multiname(0x1D, {1, 1, 1});
    // The block itself is well formed, so reading succeeds; the loop matters when the name is
    // turned into text.
    const auto file = Read(abc.Build());
    ASSERT_FALSE(file->IsTruncated()) << file->GetError();
    const std::string text = file->GetConstantPool().GetMultinameText(1);
    // The text must be short yet contain ".<", so the type name is expanded at least once before
    // the recursion is stopped.
    EXPECT_LT(text.size(), 1000u);
    EXPECT_NE(text.find(".<"), std::string::npos);
    EXPECT_LT(file->GetConstantPool().GetMultinameName(1).size(), 1000u);
}

TEST(AbcReaderHostile, DoAbc2NameWithoutEndIsTruncated)
{
    // Four bytes of flags, then a name whose closing zero byte is missing.
    const std::vector<uint8_t> bytes = {1, 0, 0, 0, 'a', 'b'};
    const auto file = Read(bytes, TagCode::DoAbc2);
    EXPECT_TRUE(file->IsTruncated());
    EXPECT_NE(file->GetError().find("DoABC2 header"), std::string::npos) << file->GetError();
}

} // namespace

} // namespace kvx
