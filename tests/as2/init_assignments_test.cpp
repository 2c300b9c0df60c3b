/*
 * Checks the records that CollectInitAssignments gathers from a block of parameter assignments. A
 * SetVariable with a name and a value gives one record with its kind, name and value text;
 * SetMember actions that follow for the same object fill the record's parallel lists of keys and
 * values. Each test assembles code, runs it through Collect and compares the records, while the
 * last one mainly requires that damaged and random code gets through.
 */
#include "as2/action_decompiler.h"
#include "support/action_asm.h"
#include "support/action_codes.h"
#include "support/random_action_blocks.h"

#include <gtest/gtest.h>

#include <random>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using V = test::PushValue;
using Strings = std::vector<std::string>;

std::vector<InitAssignment> Collect(const std::vector<uint8_t>& code)
{
    CSWFActionDecompiler decompiler(code.data(), static_cast<uint32_t>(code.size()), 5);
    std::vector<InitAssignment> records;
    decompiler.CollectInitAssignments(records);
    return records;
}

// object[key] = value, as the compiler writes it.
ActionAsm& SetMember(ActionAsm& code, const char* object, V key, V value)
{
    // GetVariable turns the pushed name into the object before key and value go on top of it. The
    // caller's builder is extended in place and returned.
    return code.Push({V::Str(object)}).Op(kGetVariable).Push({key, value}).Op(kSetMember);
}

TEST(InitAssignments, StringArrayAndObjectParameters)
{
    ActionAsm code;
    code.Push({V::Str("a"), V::Str("x")}).Op(kSetVariable);
    // The array starts with a count of 0; its elements arrive through the SetMember calls below.
    code.Push({V::Str("b"), V::Int(0)}).Op(kInitArray).Op(kSetVariable);
    SetMember(code, "b", V::Int(0), V::Int(1));
    SetMember(code, "b", V::Int(1), V::Double(2));
    code.Push({V::Str("c"), V::Int(0)}).Op(kInitObject).Op(kSetVariable);
    SetMember(code, "c", V::Str("label"), V::Str("OK"));
    // The latest record is "c", so a member of "other" belongs to no record, and "c" keeps its
    // single key.
    SetMember(code, "other", V::Str("label"), V::Str("ignored"));
    code.Push({V::Str("d"), V::Bool(true)}).Op(kSetVariable);
    code.Push({V::Str("e"), V::Float(0.5f)}).Op(kSetVariable);
    code.Push({V::Str("f"), V::Double(1.5e-7)}).Op(kSetVariable);
    const auto records = Collect(code.Bytes());

    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].kind, IAK_STRING);
    EXPECT_EQ(records[0].name, "a");
    EXPECT_EQ(records[0].value, "x");
    EXPECT_TRUE(records[0].keys.empty());
    EXPECT_EQ(records[1].kind, IAK_ARRAY);
    EXPECT_EQ(records[1].value, "[]");
    // Keys and values pair by index: element "0" holds "1" and element "1" holds "2", while the
    // value text stays "[]".
    EXPECT_EQ(records[1].keys, Strings({"0", "1"}));
    // Numbers read as the decompiled source shows them: the text gives back the value.
    EXPECT_EQ(records[1].values, Strings({"1", "2"}));
    EXPECT_EQ(records[2].kind, IAK_OBJECT);
    EXPECT_EQ(records[2].keys, Strings{"label"});
    EXPECT_EQ(records[2].values, Strings{"OK"});
    EXPECT_EQ(records[3].kind, IAK_BOOLEAN);
    EXPECT_EQ(records[3].value, "true");
    EXPECT_EQ(records[4].kind, IAK_NUMBER);
    EXPECT_EQ(records[4].value, "0.5");
    EXPECT_EQ(records[5].value, "1.5e-7");
}

TEST(InitAssignments, ValuesFromTheConstantPoolAndMemberPaths)
{
    ActionAsm code;
    code.ConstantPool({"name", "value"});
    code.Push({V::Constant(0), V::Constant(1)}).Op(kSetVariable);
    // The pool has two strings, so index 7 lies past its end. The record is kept, as a string with
    // the text "NULL".
    code.Push({V::Constant(0), V::Constant(7)}).Op(kSetVariable);
    // GetMember joins "a" and "b" into a.b and leaves "p" below as the name, so the value reads
    // eval(a.b).
    code.Push({V::Str("p"), V::Str("a"), V::Str("b")}).Op(kGetMember).Op(kSetVariable);
    const auto records = Collect(code.Bytes());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].value, "value");
    EXPECT_EQ(records[1].kind, IAK_STRING);
    EXPECT_EQ(records[1].value, "NULL");
    EXPECT_EQ(records[2].value, "eval(a.b)");
}

// A SetVariable short of operands starts a record of its own, which has no
// name and is dropped: it never repeats the parameter before it.
TEST(InitAssignments, ShortSetVariable_RepeatsNothing_FirstKindIsZero)
{
    ActionAsm code;
    code.Push({V::Str("a"), V::Null()}).Op(kSetVariable);
    code.Push({V::Str("b"), V::Str("x")}).Op(kSetVariable);
    code.Op(kSetVariable);
    // One operand where two are needed: the name is missing, so this record is dropped like the
    // one before it.
    code.Push({V::Str("stray")}).Op(kSetVariable);
    // The key set on an empty object name must not end up in "b", the last record that is kept;
    // the check for empty keys below proves it.
    SetMember(code, "", V::Str("k"), V::Str("v"));
    const auto records = Collect(code.Bytes());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, 0);
    EXPECT_EQ(records[0].value, "null");
    EXPECT_EQ(records[1].name, "b");
    EXPECT_TRUE(records[1].keys.empty());
}

TEST(InitAssignments, DamagedCodeStaysInsideTheActions)
{
    // A double cut short by the code end, a pool counting more strings than
    // it holds (then a SetVariable its strings would run into), and a Push
    // whose string has no end.
    const std::vector<std::vector<uint8_t>> blocks = {
        ActionAsm().Begin(kPush).U8(6).U16(0).End().Bytes(),
        ActionAsm().Begin(kConstantPool).U16(60000).Str("a").End().Push({V::Str("n"), V::Constant(0)}).Op(kSetVariable)
            .Bytes(),
        ActionAsm().Push({V::Str("n")}).Raw({kPush, 0x03, 0x00, 0x00, 'a', 'b'}).Op(kSetVariable).Bytes(),
    };
    // The results are ignored here; it is enough that collecting comes back from each block.
    for (const auto& block : blocks) Collect(block);
    // The pool claims 60000 strings but its record holds one, and index 0 still finds "a".
    const auto pool = Collect(blocks[1]);
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool[0].value, "a");

    std::mt19937 random(20240707);
    for (int i = 0; i < 3000; ++i) Collect(test::RandomActionBlock(random));
}

} // namespace

} // namespace kvx
