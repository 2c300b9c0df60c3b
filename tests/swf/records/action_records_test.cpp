/*
 * Checks that ActionScript action records survive a round trip between values and bytes, and that
 * a reader stays within the length an action states. The expected bytes hold the whole action: its
 * code, a 16-bit little-endian length, then the data.
 */
#include "swf/records/action_records.h"

#include "swf/records/record_reader.h"

#include "round_trip.h"

namespace kvx {

namespace {

using namespace kvx;

// The writer's action records take no version; one is named for the table.
template <typename T, typename Read, typename Write>
void ExpectActions(const std::vector<test::RoundTripCase<T>>& cases, Read read, Write write)
{
    // The shared helper passes a version to both callbacks, and these two adapters drop it.
    test::ExpectRoundTrips<T>(
        cases, [&](RecordReader& in, uint8_t) { return read(in); },
        [&](FBitStream& out, const T& action, uint8_t) { write(out, action); });
}

TEST(ActionRecordValues, RoundTrip)
{
    const std::vector<uint8_t> text = PushValueBytes("ab");
    const std::vector<uint8_t> one = PushValueBytes(1.0f);
    ExpectActions<ActionGetUrl2Record>({{"method", 6, {0x42}, {0x9A, 0x01, 0x00, 0x42}}}, ReadActionGetUrl2,
                                       WriteActionGetUrl2);
    // Bit 1 of the flags says whether a scene bias follows: flags 1 take one data byte, flags 3
    // take three, the bias being a 16-bit word.
    ExpectActions<ActionGotoFrame2Record>(
        {
            {"play", 6, {1, 0}, {0x9F, 0x01, 0x00, 0x01}},
            {"play with a scene bias", 6, {3, 2}, {0x9F, 0x03, 0x00, 0x03, 0x02, 0x00}},
        },
        ReadActionGotoFrame2, WriteActionGotoFrame2);
    ExpectActions<ActionGotoLabelRecord>({{"label", 6, {"a"}, {0x8C, 0x02, 0x00, 'a', 0x00}}}, ReadActionGotoLabel,
                                         WriteActionGotoLabel);
    // An empty target still stores its closing NUL, so the length is 1 and not 0.
    ExpectActions<ActionSetTargetRecord>({{"empty target", 6, {""}, {0x8B, 0x01, 0x00, 0x00}}}, ReadActionSetTarget,
                                         WriteActionSetTarget);
    ExpectActions<ActionWaitForFrame2Record>({{"skip count", 6, {3}, {0x8D, 0x01, 0x00, 0x03}}},
                                             ReadActionWaitForFrame2, WriteActionWaitForFrame2);
    // Each pushed value starts with a type byte, 0 for the string and 1 for the float, whose 1.0
    // is 0x3F800000 stored low byte first.
    ExpectActions<ActionPushRecord>(
        {
            {"string", 6, {text}, {0x96, 0x04, 0x00, 0x00, 'a', 'b', 0x00}},
            {"float", 6, {one}, {0x96, 0x05, 0x00, 0x01, 0x00, 0x00, 0x80, 0x3F}},
        },
        ReadActionPush, WriteActionPush);
}

TEST(ActionRecordValues, DataIsBoundedByItsLength)
{
    // A label whose length stops before its NUL; the next action is not read.
    const std::vector<uint8_t> bytes = {0x8C, 0x01, 0x00, 'a', 'b', 0x00, 0x07};
    RecordReader in(bytes.data(), bytes.size());
    // The label ends where the length does, even without a NUL: three header bytes and one of data
    // leave the reader at 4, before the 'b'.
    EXPECT_EQ(ReadActionGotoLabel(in).label, "a");
    EXPECT_EQ(in.Position(), 4u);
}

} // namespace

} // namespace kvx
