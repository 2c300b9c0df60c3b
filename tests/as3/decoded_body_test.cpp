// A method body decoded once: each instruction's operands by its layout, and
// code that ends inside an instruction marked, its operands ending there.
#include "as3/decoded_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvx {

namespace {

// An instruction as "offset-end opcode: operand@end ...".
std::string DecodedText(const As3DecodedBody& body)
{
    std::string text;
    for (const As3Instruction& instruction : body.Instructions()) {
        text += std::to_string(instruction.offset) + "-" + std::to_string(instruction.end) + " " +
                std::to_string(instruction.opcode) + ":";
        for (const As3Operand& operand : body.OperandsOf(instruction))
            text += " " + std::to_string(int32_t(operand.value)) + "@" + std::to_string(operand.end);
        text += "; ";
    }
    return text + (body.Cut() ? "cut" : "whole");
}

TEST(As3DecodedBody, OperandsFollowTheLayouts)
{
    const struct {
        const char* name;
        std::vector<uint8_t> code;
        const char* decoded;
    } cases[] = {
        {"every layout",
         {0x24, 0xFF,                    // pushbyte -1 (u8)
          0x62, 0xAC, 0x02,              // getlocal 300 (u30)
          0x46, 0x01, 0x02,              // callproperty 1, 2 (u30 u30)
          0x10, 0xFC, 0xFF, 0xFF,        // jump -4 (s24)
          0xEF, 0x01, 0x02, 0x03, 0x04,  // debug
          0x1B, 0x08, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x0C, 0x00, 0x00,  // lookupswitch
          0x47},
         "0-2 36: 255@2; 2-5 98: 300@5; 5-8 70: 1@7 2@8; 8-12 16: -4@12; 12-17 239: 1@14 2@15 3@16 4@17; "
         "17-28 27: 8@21 1@22 4@25 12@28; 28-29 71:; whole"},
        {"a u30 cut short", {0x62, 0x85}, "0-2 98: 5@2; cut"},
        {"a branch cut short", {0x47, 0x10, 0x01, 0x00}, "0-1 71:; 1-4 16: 0@4; cut"},
        // The table promises two cases more than the code holds: the bytes
        // left over after the one it holds belong to it.
        {"a jump table cut short", {0x1B, 0x10, 0x00, 0x00, 0x02, 0x04, 0x00, 0x00, 0x01, 0x0A},
         "0-10 27: 16@4 2@5 4@8; cut"},
    };
    for (const auto& c : cases) {
        const As3DecodedBody body(c.code);
        EXPECT_EQ(DecodedText(body), c.decoded) << c.name;
    }
}

TEST(As3DecodedBody, JumpTablesAreFoundByTheirOffset)
{
    const std::vector<uint8_t> code{0x47, 0x1B, 0x10, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x47};
    const As3DecodedBody body(code);
    const As3LookupSwitch table = body.SwitchAt(1);
    EXPECT_TRUE(table.Complete());
    EXPECT_EQ(table.defaultOffset, 16);
    EXPECT_EQ(table.caseOffsets, std::vector<int32_t>{4});
    EXPECT_EQ(table.end, 9u);
    EXPECT_FALSE(body.SwitchAt(0).Complete());
    EXPECT_FALSE(body.SwitchAt(2).Complete());
    EXPECT_EQ(body.IndexAt(2), 2u);
}

// Branches count from the next instruction, a jump table from itself; the
// handlers' starts, ends and targets are continued at too.
TEST(As3DecodedBody, BranchTargetsCountFromWhereTheFormatSays)
{
    const std::vector<uint8_t> code{0x10, 0x02, 0x00, 0x00,                          // 0: jump +2
                                    0x47, 0x47,                                      // 4, 5: returnvoid
                                    0x1B, 0xFA, 0xFF, 0xFF, 0x00, 0x07, 0x00, 0x00,  // 6: lookupswitch -6 [+7]
                                    0x47};                                           // 14
    const AS3ExceptionInfo handler{4, 5, 14, 0, 0};
    const std::vector<bool> targets = As3DecodedBody(code).BranchTargets({&handler, 1});
    std::vector<size_t> marked;
    for (size_t offset = 0; offset < targets.size(); ++offset)
        if (targets[offset]) marked.push_back(offset);
    EXPECT_EQ(targets.size(), code.size() + 1);
    EXPECT_EQ(marked, (std::vector<size_t>{0, 4, 5, 6, 13, 14}));
}

} // namespace

} // namespace kvx
