/*
 * Checks the small control records of a SWF movie, such as labels, limits and ids, by comparing
 * whole records with expected ones. Three kinds go through both their reader and their writer, and
 * the rest are read from literal bytes by ReadOf. Several kinds are read twice, once complete and
 * once cut short, to pin down which values a truncated body yields.
 */
#include "swf/records/control_records.h"

#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

#include "round_trip.h"
#include "support/swf_fixture_builder.h"

namespace kvx {

namespace {

using test::ByteVector;

// The bytes live until the end of the calling expression, so a record that points into them can be
// compared there but must not be kept longer.
template <typename Read>
auto ReadOf(const ByteVector& bytes, Read read)
{
    kvx::RecordReader in(bytes.data(), bytes.size());
    return read(in);
}

TEST(ControlRecordValues, RoundTrip)
{
    // Words are stored low byte first, so depth 0x1234 is 34 12. The uint8_t parameter is unnamed
    // in these lambdas because the bodies do not depend on it.
    test::ExpectRoundTrips<kvx::RemoveObject2Record>(
        {{"depth", 6, {0x1234}, {0x34, 0x12}}},
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadRemoveObject2(in); },
        [](FBitStream& out, const kvx::RemoveObject2Record& r, uint8_t) { kvx::WriteRemoveObject2(out, r); });
    // The body has three bytes in the order red, green, blue. The reader fills alpha with 0xFF and
    // the writer drops it, so an opaque colour is what survives the round trip.
    test::ExpectRoundTrips<kvx::SetBackgroundColorRecord>(
        {{"rgb", 6, {0xFF112233}, {0x11, 0x22, 0x33}}},
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadSetBackgroundColor(in); },
        [](FBitStream& out, const kvx::SetBackgroundColorRecord& r, uint8_t) { kvx::WriteSetBackgroundColor(out, r); });
    test::ExpectRoundTrips<kvx::DefineSpriteHeader>(
        {{"id and frame count", 6, {7, 2}, {0x07, 0x00, 0x02, 0x00}}},
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadDefineSpriteHeader(in); },
        [](FBitStream& out, const kvx::DefineSpriteHeader& h, uint8_t) { kvx::WriteDefineSpriteHeader(out, h); });
}

// One case a kind; the cut bodies read their missing bytes as zeros.
TEST(ControlRecordValues, ReadEveryField)
{
    using namespace kvx;
    const ByteVector password = {'p', 'w', 0};
    const ByteVector uuid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const ByteVector payload = {0xAA, 0xBB};

    EXPECT_TRUE(ReadOf({5, 0, 2, 0}, ReadRemoveObject) == (RemoveObjectRecord{5, 2}));
    // A lone byte still gives 5: the high byte of the id and the whole depth read as zero.
    EXPECT_TRUE(ReadOf({5}, ReadRemoveObject) == (RemoveObjectRecord{5, 0}));
    EXPECT_TRUE(ReadOf({'a', 0}, ReadFrameLabel) == (FrameLabelRecord{"a", false}));
    // A byte after the label's NUL sets the flag; without it the flag is false.
    EXPECT_TRUE(ReadOf({'a', 0, 1}, ReadFrameLabel) == (FrameLabelRecord{"a", true}));
    EXPECT_TRUE(ReadOf({'a', 'b'}, ReadFrameLabel) == (FrameLabelRecord{"ab", false})) << "no NUL before the end";
    EXPECT_TRUE(ReadOf({}, ReadProtect) == ProtectRecord{});
    // The password stays as raw bytes with its NUL, unlike the debugger records below, which hold
    // it as a string without one.
    EXPECT_TRUE(ReadOf(password, ReadProtect) == (ProtectRecord{password}));
    // ReadOf passes just the reader, so the tag code is bound here. It decides whether a 16-bit
    // word comes before the password; without one that field is 0.
    const auto debugger = [](uint16_t code) {
        return [code](RecordReader& in) { return ReadEnableDebugger(in, code); };
    };
    EXPECT_TRUE(ReadOf({'p', 'w', 0}, debugger(TagCode::EnableDebugger)) == (EnableDebuggerRecord{0, "pw"}));
    EXPECT_TRUE(ReadOf({1, 0, 'p', 'w', 0}, debugger(TagCode::EnableDebugger2)) == (EnableDebuggerRecord{1, "pw"}));
    EXPECT_TRUE(ReadOf({0x00, 0x01, 0x3C, 0x00}, ReadScriptLimits) == (ScriptLimitsRecord{256, 60}));
    EXPECT_TRUE(ReadOf({3, 0, 4, 0}, ReadSetTabIndex) == (SetTabIndexRecord{3, 4}));
    EXPECT_TRUE(ReadOf({0x19, 0, 0, 0}, ReadFileAttributes) == (FileAttributesRecord{0x19}));
    // One byte of the four is enough, as the flags sit in the lowest one.
    EXPECT_TRUE(ReadOf({0x19}, ReadFileAttributes) == (FileAttributesRecord{0x19}));
    EXPECT_TRUE(ReadOf({'<', 'x', '/', '>', 0}, ReadMetadata) == (MetadataRecord{"<x/>"}));
    // Two 32-bit numbers, two single bytes, then two 64-bit numbers: 26 bytes. 0x39 0x30 is
    // 0x3039, or 12345.
    EXPECT_TRUE(ReadOf({3, 0, 0, 0, 1, 0, 0, 0, 10, 1, 0x39, 0x30, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8},
                       ReadProductInfo) == (ProductInfoRecord{3, 1, 10, 1, 12345, 0x0807060504030201}));
    EXPECT_TRUE(ReadOf({3, 0, 0, 0, 1}, ReadProductInfo) == (ProductInfoRecord{3, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(ReadOf(uuid, ReadDebugId) == (DebugIdRecord{uuid}));
    EXPECT_TRUE(ReadOf({5, 0, 'b', 0}, ReadNameCharacter) == (NameCharacterRecord{5, "b"}));
    EXPECT_TRUE(ReadOf({5, 0}, ReadFreeCharacter) == (FreeCharacterRecord{5}));
    // 00111 | 10 20 30 40 in 7 bits.
    EXPECT_TRUE(ReadOf({5, 0, 0x38, 0xA2, 0x87, 0x94, 0x00}, ReadDefineScalingGrid) ==
                (DefineScalingGridRecord{5, {10, 20, 30, 40}}));
    EXPECT_TRUE(ReadOf({5, 0, 0, 0, 0, 0, 0xAA, 0xBB}, ReadDefineBinaryData) ==
                (DefineBinaryDataRecord{5, 0, payload}));
    // The record ends halfway through the four bytes between the id and the data, which leaves the
    // data empty.
    EXPECT_TRUE(ReadOf({5, 0, 0, 0}, ReadDefineBinaryData) == (DefineBinaryDataRecord{5, 0, {}}));
    EXPECT_TRUE(ReadOf({7}, ReadDefineSpriteHeader) == (DefineSpriteHeader{7, 0}));
}

} // namespace

} // namespace kvx
