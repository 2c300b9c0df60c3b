#include "as3/opcode_table.h"
#include "as3_decompile_helpers.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcCode;

std::string OpcodeName(uint8_t opcode)
{
    // Starts with a character of its own to show that the name is appended and earlier text kept.
    std::string name = "[";
    AppendAs3OpcodeName(name, opcode);
    return name;
}

TEST(As3OpcodeTable, NamesFollowTheListingForm)
{
    // Short forms such as 0xD0 show their built-in register in angle brackets, unlike the general
    // 0x62. Opcodes without a mnemonic print their value as two uppercase hex digits.
    EXPECT_EQ(OpcodeName(0x62), "[_as3_getlocal");
    EXPECT_EQ(OpcodeName(0x4F), "[_as3_callpropvoid");
    EXPECT_EQ(OpcodeName(0x5A), "[_as3_newcatch");
    EXPECT_EQ(OpcodeName(0xD0), "[_as3_getlocal <0>");
    EXPECT_EQ(OpcodeName(0xD7), "[_as3_setlocal <3>");
    EXPECT_EQ(OpcodeName(0x00), "[_as3_OP_0x00");
    EXPECT_EQ(OpcodeName(0xF4), "[_as3_OP_0xF4");
    EXPECT_EQ(OpcodeName(0x9C), "[_as3_OP_0x9C");
}

TEST(As3OpcodeTable, ExactlyTheReservedOpcodesAreUnnamed)
{
    std::set<int> expected = {0x00, 0x0A, 0x0B, 0x22, 0x33, 0x34, 0x3F, 0x54, 0x5B, 0x5C, 0x69, 0x6B, 0x98, 0x99, 0xF4};
    for (const auto& [first, last] : {std::pair{0x79, 0x7F}, {0x8A, 0x8F}, {0x9C, 0x9F}, {0xB5, 0xBF},
                                      {0xC8, 0xCF}, {0xD8, 0xED}})
        for (int code = first; code <= last; ++code) expected.insert(code);
    // Guards the list itself: 15 single codes and ranges of 7, 6, 4, 11, 8 and 22 make 73.
    ASSERT_EQ(expected.size(), 73u);

    std::set<int> unnamed;
    std::set<std::string_view> mnemonics;
    for (int code = 0; code < 256; ++code) {
        // Unnamed opcodes need a handler too. The insert below fails on a mnemonic used twice.
        EXPECT_NE(As3OpcodeTable[code].handler, nullptr) << code;
        if (As3OpcodeTable[code].mnemonic.empty()) unnamed.insert(code);
        else EXPECT_TRUE(mnemonics.insert(As3OpcodeTable[code].mnemonic).second) << As3OpcodeTable[code].mnemonic;
    }
    EXPECT_EQ(unnamed, expected);
}

// Each opcode followed by the operands its row declares, then a label: the
// label must be decoded as the instruction right after, so every handler
// reads exactly the operands the table says.
TEST(As3OpcodeTable, EveryHandlerReadsExactlyTheOperandsOfItsRow)
{
    for (int code = 0; code < 256; ++code) {
        AbcAsm abc;
        test::AbcBytes bytes;
        bytes.U8(uint8_t(code));
        switch (As3OpcodeTable[code].operands) {
        case As3Operands::kNone: break;
        case As3Operands::kU8: bytes.U8(1); break;
        // 300 takes two bytes as a U30, so a handler that read a single byte would leave the
        // second to be taken for an instruction.
        case As3Operands::kU30: bytes.U30(300); break;
        case As3Operands::kU30U30: bytes.U30(300).U30(2); break;
        case As3Operands::kS24: bytes.S24(0); break;
        // The U30 is the case count less one: 2 is followed by three case offsets, after the
        // default offset in front.
        case As3Operands::kLookupSwitch: bytes.S24(0).U30(2).S24(0).S24(0).S24(0); break;
        case As3Operands::kDebug: bytes.U8(1).U30(300).U8(2).U30(400); break;
        }
        const size_t labelAt = bytes.bytes().size();
        bytes.U8(test::op::kLabel);
        test::DecompiledMethod method(abc, bytes.bytes(), {}, 8, {}, {}, -1, true);
        const auto& statements = method.decompiler().GetStatements();
        // Must stop the test here, as back() on an empty list is undefined.
        ASSERT_FALSE(statements.empty()) << OpcodeName(uint8_t(code));
        EXPECT_EQ(statements.back()->text, "// label") << OpcodeName(uint8_t(code));
        EXPECT_EQ(statements.back()->offset, labelAt) << OpcodeName(uint8_t(code));
        EXPECT_FALSE(method.decompiler().EndedInsideInstruction()) << OpcodeName(uint8_t(code));
    }
}

} // namespace

} // namespace kvx
