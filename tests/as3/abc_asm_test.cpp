#include "support/abc_asm.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

// Later decompiler tests build their branches with AbcCode; the offsets must
// follow the byte-code rules exactly.
TEST(AbcCode, BranchOffsetsCountFromTheRightPlace)
{
    test::AbcCode code;
    const auto top = code.NewLabel();
    const auto end = code.NewLabel();
    const auto other = code.NewLabel();
    code.Bind(top).Op(0x02);                 // 0: nop
    code.Branch(0x10, end);                  // 1: jump end (ends at 5)
    code.Branch(0x11, top);                  // 5: iftrue top (ends at 9)
    code.LookupSwitch(other, {end, top});    // 9: lookupswitch, 1 + 3 + 1 + 2*3 bytes
    code.Bind(other).Op(0x02);               // 20: nop
    code.Bind(end).Op(0x47);                 // 21: returnvoid
    const std::vector<uint8_t> expected = {
        0x02,
        0x10, 16, 0, 0,                      // 21 - 5
        0x11, 0xF7, 0xFF, 0xFF,              // 0 - 9
        0x1B, 11, 0, 0, 1, 12, 0, 0, 0xF7, 0xFF, 0xFF,  // from 9: 20, 21, 0
        0x02, 0x47,
    };
    EXPECT_EQ(code.Finish(), expected);
}

TEST(AbcCode, UnboundLabelIsAnError)
{
    test::AbcCode code;
    code.Branch(0x10, code.NewLabel());
    EXPECT_THROW(code.Finish(), std::logic_error);
}

} // namespace

} // namespace kvx
