/*
 * Checks the bytes of action records: a code byte, a 16-bit little-endian data length, then the
 * data. Each case writes one record through its Write method and compares the hex text. Data too
 * long for the length field leaves an error on the stream.
 */
#include "swf/write/action_records.h"

#include "write_test_util.h"

#include <gtest/gtest.h>
#include <memory>

namespace kvx {

using test::Hex;

namespace {

TEST(ActionRecords, WriteCodeLengthAndData)
{
    // A push value whose first byte is already its type; it is written unchanged after the length.
    const uint8_t rawValue[] = {0x07, 0x05, 0x00, 0x00, 0x00};
    const struct {
        std::shared_ptr<FActionRecord> record;
        const char* bytes;
    } cases[] = {
        {std::make_shared<FActionGotoFrame2>(1, 0), "9F 01 00 01"},
        {std::make_shared<FActionGotoFrame2>(3, 2), "9F 03 00 03 02 00"},
        {std::make_shared<FActionPush>(std::string()), "96 02 00 00 00"},
        {std::make_shared<FActionPush>(1.0f), "96 05 00 01 00 00 80 3F"},
        {std::make_shared<FActionPush>(std::string("ab")), "96 04 00 00 61 62 00"},
        {std::make_shared<FActionPush>(std::span<const uint8_t>(rawValue)), "96 05 00 07 05 00 00 00"},
        {std::make_shared<FActionGetURL2>(0x42), "9A 01 00 42"},
        {std::make_shared<FActionGotoLabel>("a"), "8C 02 00 61 00"},
        {std::make_shared<FActionSetTarget>(""), "8B 01 00 00"},
        {std::make_shared<FActionWaitForFrame2>(3), "8D 01 00 03"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(test::Written([&](FBitStream& out) { c.record->Write(out); })), c.bytes);
}

TEST(ActionRecords, DataTooLongForTheLengthFieldIsReported)
{
    FBitStream out;
    // A pushed string adds a type byte and a terminator: 65,534 + 2 is one byte too many, 65,533 +
    // 2 just fits.
    FActionPush(std::string(65534, 'x')).Write(out);
    EXPECT_EQ(out.Error(), "action 0x96 holds more than 65,535 bytes");
    FBitStream fits;
    FActionPush(std::string(65533, 'x')).Write(fits);
    EXPECT_TRUE(fits.Error().empty());
}

} // namespace

} // namespace kvx
