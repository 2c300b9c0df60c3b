/*
 * Checks the exact bytes of rectangles, matrices, colours, strings and colour transforms, written
 * one at a time to a stream. Signed bit fields share one width, set by the value that needs most.
 */
#include "swf/write/basic_records.h"

#include "write_test_util.h"

#include <gtest/gtest.h>

namespace kvx {

using test::Hex;

namespace {

TEST(BasicRecords, WriteTheirFieldsInTheRecordLayout)
{
    const auto hex = [](auto&& write) { return Hex(test::Written(write)); };
    // 11000 needs 14 bits and a sign, so the size is 15 (01111) and the order is left, right, top,
    // bottom.
    EXPECT_EQ(hex([](FBitStream& o) { FRect(0, 0, 11000, 8000).Write(o); }), "78 00 05 5F 00 00 0F A0 00");
    EXPECT_EQ(hex([](FBitStream& o) { FRect(0, 0, 0, 0).Write(o); }), "08 00");
    EXPECT_EQ(hex([](FBitStream& o) { FMatrix().Write(o); }), "00");
    EXPECT_EQ(hex([](FBitStream& o) { FMatrix(false, 0, 0, false, 0, 0, 20, -20).Write(o); }), "0C A5 80");
    EXPECT_EQ(hex([](FBitStream& o) { FColor(1, 2, 3).Write(o); }), "01 02 03");
    EXPECT_EQ(hex([](FBitStream& o) { FColor(1, 2, 3, 4).Write(o); }), "01 02 03 04");
    EXPECT_EQ(hex([](FBitStream& o) { FString("ab").Write(o, true); }), "61 62 00");
    EXPECT_EQ(hex([](FBitStream& o) { FString("ab").Write(o, false); }), "61 62");
    // The size covers the unflagged multiply terms too.
    EXPECT_EQ(hex([](FBitStream& o) { FCXFormWAlpha(true, false, 256, 256, 256, 256, 10, 0, 0, -1).Write(o); }),
              "A8 0A 00 00 0F FC");
}

} // namespace

} // namespace kvx
