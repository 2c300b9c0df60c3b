/*
 * Assembles well-formed ABC blocks, reads them back and compares every table with what was put in.
 * SampleProgram gives several tests one complete class, while the others build just the records
 * they need. ExpectWhole is the check most tests run first, since a reader that falls out of step
 * by one byte gives wrong records later on. Indexes returned by the assembler are used again to
 * look up entries in the file that was read, so both sides must number their tables alike.
 */
#include "swf/records/tag_code.h"
#include "as3/abc_file.h"
#include "support/abc_asm.h"

#include "abc_test_read.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcBytes;

using test::Read;

// The position is checked as well as the flag: a reader that skips a field and stops before the
// end would not report truncation.
void ExpectWhole(const AS3AbcFile& file)
{
    EXPECT_FALSE(file.IsTruncated()) << file.GetError();
    EXPECT_EQ(file.GetReadPosition(), file.GetSize());
}

// A small but complete program: one class with a field, a method and a
// getter, a static method, its script and its bodies.
struct SampleProgram {
    AbcAsm abc;
    // Multiname indexes handed out by the assembler; the tests use them to find the same entries
    // in the pool that was read.
    uint32_t widget, base, count, run, size, make, vecInt;

    // Names and method signatures are added before the class, and the class before its script,
    // because each record refers to earlier ones by index.
    SampleProgram()
    {
        widget = abc.QName("ui", "Widget");
        base = abc.QName("", "Object");
        count = abc.QName("", "count");
        run = abc.QName("", "run");
        size = abc.QName("", "size");
        make = abc.QName("", "make");
        vecInt = abc.TypeName(abc.QName("__AS3__.vec", "Vector"), abc.QName("", "int"));
        const uint32_t intType = abc.QName("", "int");

        // Each role gets a method of its own, so a static mark or a trait name set on the wrong
        // method shows up.
        const uint32_t iinit = abc.AddMethod({});
        const uint32_t cinit = abc.AddMethod({});
        test::AbcMethod runSig;
        runSig.paramTypes = {intType, vecInt};
        runSig.returnType = intType;
        // One default value for two parameters: the reader has to go by the list's own count and
        // not by the number of parameters.
        runSig.optionalValues = {{abc.Int(-5), 0x03}};
        runSig.paramNames = {abc.String("a"), abc.String("b")};
        const uint32_t runMethod = abc.AddMethod(runSig);
        const uint32_t sizeGetter = abc.AddMethod({});
        const uint32_t makeMethod = abc.AddMethod({});
        const uint32_t scriptInit = abc.AddMethod({});

        test::AbcClass c;
        c.name = widget;
        c.superName = base;
        c.flags = 0x01;
        c.protectedNs = abc.Namespace(0x18, "ui:Widget");
        c.interfaces = {abc.QName("flash.events", "IEventDispatcher")};
        c.instanceInit = iinit;
        // The first argument of Method is the trait kind: 1 is a method, 2 a getter. The slot's
        // value is an index into the int table, chosen by the kind 0x03, and not the number 7
        // itself.
        c.instanceTraits = {test::AbcTrait::Slot(count, intType, abc.Int(7), 0x03),
                            test::AbcTrait::Method(1, run, runMethod),
                            test::AbcTrait::Method(2, size, sizeGetter)};
        c.classInit = cinit;
        c.staticTraits = {test::AbcTrait::Method(1, make, makeMethod)};
        const uint32_t widgetClass = abc.AddClass(c);
        abc.AddScript(scriptInit, {test::AbcTrait::Class(widget, widgetClass)});

        // Every method gets exactly one body, which the test relies on when it counts six bodies
        // and one for each method.
        for (uint32_t m : {iinit, cinit, runMethod, sizeGetter, makeMethod, scriptInit}) {
            test::AbcBody body;
            body.method = m;
            body.code = {0xD0, 0x30, 0x47};  // getlocal0, pushscope, returnvoid
            abc.AddBody(body);
        }
    }
};

TEST(AbcReader, ReadsEveryTableOfAProgram)
{
    SampleProgram p;
    // These constants come after the program is built, which is fine because each table has its
    // own numbering: both get index 1 and no earlier index moves.
    p.abc.Double(2.5);
    p.abc.UInt(4000000000u);
    const auto file = Read(p.abc.Build());
    ExpectWhole(*file);

    EXPECT_EQ(file->GetMajorVersion(), 46);
    EXPECT_EQ(file->GetMinorVersion(), 16);
    const AS3ConstantPool& pool = file->GetConstantPool();
    EXPECT_EQ(pool.GetDouble(1), 2.5);
    // 4000000000 is above 2147483647, so a read through a signed 32-bit integer would not give it
    // back.
    EXPECT_EQ(pool.GetUInt(1), 4000000000u);

    ASSERT_EQ(file->GetClassSources().size(), 1u);
    const AS3ClassSource& c = *file->GetClassSource(0);
    EXPECT_EQ(c.GetFullName(), "ui::Widget");
    EXPECT_EQ(c.GetName(), "Widget");
    EXPECT_EQ(c.GetPackageName(), "ui");
    EXPECT_EQ(pool.GetMultinameText(c.superName), "Object");
    // The sample sets 0x01; the extra 0x08 is the flag which says that a protected namespace index
    // is stored in the class record.
    EXPECT_EQ(c.flags, 0x09);
    EXPECT_EQ(pool.GetNamespaceName(c.protectedNs), "ui:Widget");
    ASSERT_EQ(c.interfaces.size(), 1u);
    EXPECT_EQ(pool.GetMultinameText(c.interfaces[0]), "flash.events::IEventDispatcher");
    // The class points back to the file it was read from, which owns the pool its indexes refer
    // to.
    EXPECT_EQ(c.GetAbcFile(), file.get());
    EXPECT_FALSE(c.isPrivate);

    ASSERT_EQ(c.instanceTraits.size(), 3u);
    const AS3TraitInfo& slot = c.instanceTraits[0];
    EXPECT_EQ(slot.Kind(), AS3TraitInfo::Slot);
    // valueIndex has to be looked up in the table that valueKind names; here that is the int
    // table.
    EXPECT_EQ(pool.GetInt(slot.valueIndex), 7);
    EXPECT_EQ(slot.valueKind, 0x03);
    EXPECT_FALSE(slot.isStatic);
    EXPECT_EQ(c.instanceTraits[2].Kind(), AS3TraitInfo::Getter);
    ASSERT_EQ(c.staticTraits.size(), 1u);
    // isStatic comes from the list a trait is in, so it is false for the instance slot and true
    // here.
    EXPECT_TRUE(c.staticTraits[0].isStatic);

    const AS3MethodInfo& run = *file->GetMethodInfo(c.instanceTraits[1].methodIndex);
    EXPECT_EQ(pool.GetMultinameText(run.returnType), "int");
    ASSERT_EQ(run.paramTypes.size(), 2u);
    // The type name prints its base with the package and its parameter in brackets, so a nested
    // multiname is resolved too.
    EXPECT_EQ(pool.GetMultinameText(run.paramTypes[1]), "__AS3__.vec::Vector.<int>");
    ASSERT_EQ(run.optionalValues.size(), 1u);
    EXPECT_EQ(pool.GetInt(run.optionalValues[0].value), -5);
    EXPECT_EQ(run.optionalValues[0].kind, 0x03);
    ASSERT_EQ(run.paramNames.size(), 2u);
    EXPECT_EQ(pool.GetString(run.paramNames[1]), "b");
    // The method record does not hold this index; it comes from the trait that refers to the
    // method. The wider signed type leaves room for -1, which means that no trait names the
    // method.
    EXPECT_EQ(run.traitName, int64_t(p.run));
    EXPECT_FALSE(run.isStatic);
    EXPECT_EQ(run.owner, file.get());

    const AS3MethodInfo& make = *file->GetMethodInfo(c.staticTraits[0].methodIndex);
    EXPECT_TRUE(make.isStatic);
    EXPECT_EQ(make.traitName, int64_t(p.make));
    // The constructor is referred to by the class record and not by a trait, so it has no trait
    // name.
    EXPECT_EQ(file->GetMethodInfo(c.instanceInit)->traitName, -1);

    ASSERT_EQ(file->GetScripts().size(), 1u);
    EXPECT_EQ(file->GetScripts()[0].traits[0].Kind(), AS3TraitInfo::Class);

    ASSERT_EQ(file->GetMethodBodies().size(), 6u);
    for (const AS3MethodInfo& m : file->GetMethodInfos()) {
        ASSERT_EQ(m.bodies.size(), 1u) << m.index;
        EXPECT_EQ(m.bodies[0]->method, m.index);
        EXPECT_EQ(m.bodies[0]->code, (std::vector<uint8_t>{0xD0, 0x30, 0x47}));
        // codeStart counts from the start of the file's data, so it must point at the first byte
        // of the code, 0xD0.
        EXPECT_EQ(file->GetData()[m.bodies[0]->codeStart], 0xD0);
    }
}

TEST(AbcReader, DoAbc2SkipsFlagsAndNameButDoAbcStartsWithTheVersion)
{
    SampleProgram p;
    // A DoABC2 tag has four bytes of flags and a name ending in a zero byte before the version;
    // both must be skipped to find version 46.
    const auto abc2 = Read(p.abc.BuildDoAbc2(1, "frame1"), TagCode::DoAbc2);
    ExpectWhole(*abc2);
    EXPECT_EQ(abc2->GetMajorVersion(), 46);
    EXPECT_EQ(abc2->GetClassSources().size(), 1u);

    // The same bytes read as DoABC take the flags for the version.
    const auto asAbc = Read(p.abc.BuildDoAbc2(0x00100001, "x"), TagCode::DoAbc);
    EXPECT_EQ(asAbc->GetMinorVersion(), 1);
    EXPECT_EQ(asAbc->GetMajorVersion(), 0x10);
}

TEST(AbcReader, SecondConstructorCopiesFromTheMovieBufferAtAnOffset)
{
    SampleProgram p;
    // Ten filler bytes stand before the block and one after it. Starting at the wrong place would
    // read 0xEE as the version, and taking in the last byte would make the size differ from the
    // block's.
    std::vector<uint8_t> movie(10, 0xEE);
    const auto block = p.abc.Build();
    movie.insert(movie.end(), block.begin(), block.end());
    movie.push_back(0xEE);
    AS3AbcFile file(movie.data(), 10, block.size(), TagCode::DoAbc, nullptr);
    file.Parse(false);
    // The read position counts from the start of the block, not of the movie, and is compared with
    // the block's size; the place in the movie is kept as the offset.
    ExpectWhole(file);
    EXPECT_EQ(file.GetOffset(), 10u);
    EXPECT_EQ(file.GetClassSources().size(), 1u);
}

TEST(AbcReader, ParseReadsOnceAndHeaderOnlyStopsAfterThePool)
{
    SampleProgram p;
    const auto bytes = p.abc.Build();
    AS3AbcFile file(bytes.data(), bytes.size(), TagCode::DoAbc, nullptr);
    file.Parse(true);
    // A read of the header alone also counts as parsed, so IsParsed does not tell that the classes
    // are there.
    EXPECT_TRUE(file.IsParsed());
    EXPECT_EQ(file.GetConstantPool().GetMultinameText(p.widget), "ui::Widget");
    EXPECT_TRUE(file.GetMethodInfos().empty());
    // The full read asked for here does nothing, so a caller that needs classes must not have
    // asked for the header first on the same object.
    file.Parse(false);  // the first call decided
    EXPECT_TRUE(file.GetClassSources().empty());
}

TEST(AbcReader, TableCountsZeroAndOneLeaveOnlyEntryZero)
{
    // A pool count is one more than the number of stored entries, so 0 and 1 both mean that none
    // follow. Taking 0 - 1 as an unsigned count would run off the end of the block.
    for (uint8_t count : {0, 1}) {
        AbcBytes b;
        b.U16(16).U16(46);
        for (int table = 0; table < 7; ++table) b.U30(count);
        // The five zeros are the empty tables after the pool: methods, metadata, classes, scripts
        // and bodies.
        b.U30(0).U30(0).U30(0).U30(0).U30(0);
        const auto file = Read(b.bytes());
        ExpectWhole(*file);
        const AS3ConstantPool& pool = file->GetConstantPool();
        EXPECT_EQ(pool.ints.size(), 1u);
        EXPECT_EQ(pool.uints.size(), 1u);
        EXPECT_EQ(pool.doubles.size(), 1u);
        EXPECT_EQ(pool.strings.size(), 1u);
        EXPECT_EQ(pool.namespaces.size(), 1u);
        EXPECT_EQ(pool.namespaceSets.size(), 1u);
        EXPECT_EQ(pool.multinames.size(), 1u);
    }
}

TEST(AbcReader, FlexNeedsBothWholeStrings)
{
    // Both strings must be in the pool and match in full; a longer string that merely starts with
    // one of them does not count.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"Application"}, false},
        {{"UIComponentDescriptor"}, false},
        {{"Application", "UIComponentDescriptor"}, true},
        {{"ApplicationX", "UIComponentDescriptor"}, false},
        {{"Application", "UIComponentDescriptors"}, false},
    };
    for (const auto& [strings, flex] : cases) {
        AbcAsm abc;
        for (const std::string& s : strings) abc.String(s);
        EXPECT_EQ(Read(abc.Build())->IsFlexApplication(), flex) << strings[0];
    }
}

TEST(AbcReader, MetadataKeepsAllKeysThenAllValues)
{
    AbcAsm abc;
    abc.AddMetadata(abc.String("Event"), {{abc.String("name"), abc.String("change")},
                                          {abc.String("type"), abc.String("flash.events.Event")}});
    const auto file = Read(abc.Build());
    ExpectWhole(*file);
    ASSERT_EQ(file->GetMetadata().size(), 1u);
    const AS3MetadataInfo& m = file->GetMetadata()[0];
    const AS3ConstantPool& pool = file->GetConstantPool();
    EXPECT_EQ(pool.GetString(m.name), "Event");
    ASSERT_EQ(m.keys.size(), 2u);
    ASSERT_EQ(m.values.size(), 2u);
    // The two lists run in parallel: keys[0] "name" belongs to values[0] "change", and keys[1]
    // "type" to values[1].
    EXPECT_EQ(pool.GetString(m.keys[0]), "name");
    EXPECT_EQ(pool.GetString(m.keys[1]), "type");
    EXPECT_EQ(pool.GetString(m.values[0]), "change");
    EXPECT_EQ(pool.GetString(m.values[1]), "flash.events.Event");
}

TEST(AbcReader, SlotWithoutValueHasNoValueKindByte)
{
    AbcAsm abc;
    const uint32_t x = abc.QName("", "x");
    const uint32_t y = abc.QName("", "y");
    // The order of the slots matters: x has no value and comes first, so a reader that took a kind
    // byte for it anyway would read y from the wrong place.
    test::AbcTrait withMetadata = test::AbcTrait::Slot(y, 0, abc.UInt(9), 0x04);
    withMetadata.metadata = {0};
    abc.AddMetadata(abc.String("Bindable"), {});
    abc.AddScript(abc.AddMethod({}), {test::AbcTrait::Slot(x, 0), withMetadata});
    const auto file = Read(abc.Build());
    ExpectWhole(*file);
    const auto& traits = file->GetScripts().at(0).traits;
    ASSERT_EQ(traits.size(), 2u);
    EXPECT_EQ(traits[0].valueIndex, 0u);
    EXPECT_EQ(traits[0].valueKind, 0);
    EXPECT_EQ(traits[1].valueKind, 0x04);
    // Metadata is numbered from zero, unlike the constant pools, so index 0 is a real entry,
    // "Bindable".
    EXPECT_EQ(traits[1].metadata, std::vector<uint32_t>{0});
}

TEST(AbcReader, StringKeepsItsZeroBytesAndIsReadToItsFullLength)
{
    AbcAsm abc;
    // The length 5 is passed because a string made from the bare literal would end at the zero
    // byte, after "ab". The string after it checks that all five bytes were used up.
    abc.String(std::string("ab\0cd", 5));
    abc.String("next");
    const auto file = Read(abc.Build());
    ExpectWhole(*file);
    EXPECT_EQ(file->GetConstantPool().GetString(1), std::string("ab\0cd", 5));
    EXPECT_EQ(file->GetConstantPool().GetString(2), "next");
}

TEST(AbcReader, BodyOfAMissingMethodIsKeptButAttachedToNone)
{
    AbcAsm abc;
    abc.AddMethod({});
    test::AbcBody body;
    // The file has one method, number 0, so the index 5 fits none. The body must still be read to
    // its end, exceptions included, to keep the reader in step.
    body.method = 5;
    body.code = {0x47};
    body.exceptions = {{0, 1, 1, 0, 0}};
    abc.AddBody(body);
    const auto file = Read(abc.Build());
    ExpectWhole(*file);
    ASSERT_EQ(file->GetMethodBodies().size(), 1u);
    EXPECT_EQ(file->GetMethodBodies()[0].method, 5u);
    EXPECT_EQ(file->GetMethodBodies()[0].exceptions.size(), 1u);
    EXPECT_TRUE(file->GetMethodInfo(0)->bodies.empty());
    // An index past the end gives a null pointer, so a caller must test the result before using
    // it.
    EXPECT_EQ(file->GetMethodInfo(1), nullptr);
}

TEST(AbcReader, TraitOfAMissingMethodMarksNone)
{
    AbcAsm abc;
    abc.AddMethod({});
    const uint32_t cinit = abc.AddMethod({});
    // The static trait names method 9, but there are only methods 0 and 1. The class must read
    // whole, and no other method may take the name or the static mark.
    abc.AddClass({.name = abc.QName("", "C"),
                  .classInit = cinit,
                  .staticTraits = {test::AbcTrait::Method(1, abc.QName("", "f"), 9)}});
    const auto file = Read(abc.Build());
    ExpectWhole(*file);
    EXPECT_FALSE(file->GetMethodInfo(0)->isStatic);
    EXPECT_EQ(file->GetMethodInfo(0)->traitName, -1);
    // The static initialiser runs on the class.
    EXPECT_TRUE(file->GetMethodInfo(cinit)->isStatic);
}

TEST(AbcReader, PrivateClassesAreMarked)
{
    AbcAsm abc;
    abc.AddClass({.name = abc.QName("pkg", "Helper")});
    // The namespace kind 0x05 makes these two private, not the class name: "Helper" occurs once in
    // a package and once here.
    abc.AddClass({.name = abc.QName(abc.Namespace(0x05, "Main.as$1"), "Helper")});
    abc.AddClass({.name = abc.QName(abc.Namespace(0x05, "Main.as$1"), "Other")});
    const auto file = Read(abc.Build());
    ExpectWhole(*file);
    EXPECT_FALSE(file->GetClassSource(0)->isPrivate);
    EXPECT_TRUE(file->GetClassSource(1)->isPrivate);
    EXPECT_TRUE(file->GetClassSource(2)->isPrivate);
    // Three classes were added, so index 3 is past the end and gives null.
    EXPECT_EQ(file->GetClassSource(3), nullptr);
}

TEST(AbcReader, TypeNameWithSeveralParametersStaysInStep)
{
    AbcAsm abc;
    const uint32_t map = abc.QName("", "Map");
    const uint32_t key = abc.QName("", "String");
    const uint32_t value = abc.QName("", "int");
    // The operands are the base, the count 2 and two parameters. The text shows the first
    // parameter alone, but both must be read: with one left over, its index would be taken for the
    // kind of the next multiname, and "after" would be lost.
    const uint32_t typeName = abc.Multiname(0x1D, {map, 2, key, value});
    const uint32_t after = abc.QName("", "after");
    const auto file = Read(abc.Build());
    ExpectWhole(*file);
    const AS3ConstantPool& pool = file->GetConstantPool();
    EXPECT_EQ(pool.GetMultinameText(typeName), "Map.<String>");
    EXPECT_EQ(pool.GetMultinameText(after), "after");
}

TEST(AbcReader, NegativeIntsComeFromTheirFiveByteForm)
{
    AbcAsm abc;
    // The 32 bits are written in groups of seven, lowest first, so -1 takes five bytes, the last
    // holding the top four bits. A reader that kept 30 bits or stopped after four bytes would lose
    // the sign.
    abc.Int(-1);
    abc.Int(INT32_MIN);
    abc.Int(0x7FFFFFFF);
    const auto file = Read(abc.Build());
    ExpectWhole(*file);
    EXPECT_EQ(file->GetConstantPool().GetInt(1), -1);
    EXPECT_EQ(file->GetConstantPool().GetInt(2), INT32_MIN);
    EXPECT_EQ(file->GetConstantPool().GetInt(3), 0x7FFFFFFF);
}

TEST(AbcReader, ByteReadersAreLittleEndianAndU30DropsBitsAbove32)
{
    const std::vector<uint8_t> bytes = {
        0x34, 0x12,                                      // u16
        0x78, 0x56, 0x34, 0x12,                          // u32
        0xFF, 0xFF, 0xFF, 0xFF, 0x7F,                    // u30, fifth byte carries 3 extra bits
        0x80, 0x80, 0x80, 0x80, 0x80, 0x01,              // u30 stops after five bytes; 0x01 is next
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                    // double 1.0
    };
    // One reader goes through all the values in turn, so each check also depends on the one before
    // it having used the right number of bytes.
    AS3AbcInput in(bytes);
    EXPECT_EQ(in.ReadU16(), 0x1234);
    EXPECT_EQ(in.ReadU32(), 0x12345678u);
    // Four bytes give 28 bits, so the fifth has room for four: of 0x7F the low 0xF is kept and the
    // rest dropped.
    EXPECT_EQ(in.ReadU30(), 0xFFFFFFFFu);
    // The fifth 0x80 still has its continuation bit set, but the number ends there; the 0x01 after
    // it is read as a byte of its own.
    EXPECT_EQ(in.ReadU30(), 0u);
    EXPECT_EQ(in.ReadU8(), 0x01);
    EXPECT_EQ(in.ReadDouble(), 1.0);
    // Reaching the end exactly is not truncation. The flag is set by the first read past it, which
    // returns 0.
    EXPECT_FALSE(in.Truncated());
    EXPECT_EQ(in.ReadU8(), 0);
    EXPECT_TRUE(in.Truncated());
}

} // namespace

} // namespace kvx
