/*
 * Feeds hand-built byte sequences for the DefineButton family of SWF tags to the record readers
 * and compares the records that come out. Bodies are assembled with test::Bytes from shared pieces
 * such as a matrix or a filter list, read through a RecordReader over that buffer, and reduced by
 * FieldsOf to a form that compares with ==. The button record list is checked with and without
 * colour transforms. The other cases are about endings: what a reader keeps when a list, a size or
 * an offset does not fit the record.
 */
#include "swf/records/button_records.h"

#include "swf/records/record_reader.h"

#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;


constexpr uint8_t kUpState = 0x01, kOverState = 0x02, kHitState = 0x08;

// Bits 0, 0, 00001, then one 0 bit for x and one for y: nine bits, padded to two bytes.
const ByteVector kIdentity = {0x02, 0x00};          // no scale, no rotate, translate 0 0 in 1 bit
// After the two flag bits, 00101 gives a width of 5; then 01010 is 10 and 10110 is 22 - 32 = -10.
const ByteVector kTranslate = {0x0A, 0xAB, 0x00};    // translate 10, -10
const ByteVector kNeutral = {0x00};                  // a colour transform of no terms
// Count 1, id 1, x and y as little-endian 16.16 numbers (0x00040000 is 4.0), then the flags byte.
const ByteVector kBlur = {1, 1, 0, 0, 4, 0, 0, 0, 4, 0, 0x08};  // one blur filter

// What a button record holds, in a form that compares: its filters by kind.
struct RecordFields {
    uint8_t flags;
    uint16_t characterId;
    uint16_t depth;
    // The defaults equal what kIdentity and kNeutral read as, so an expected record such as
    // {kHitState, 5, 2} needs just its first three values.
    SWFMatrix matrix = {};
    SWFCxform colorTransform = {};
    std::vector<uint8_t> filterKinds = {};
    uint8_t blendMode = 0;
    friend bool operator==(const RecordFields&, const RecordFields&) = default;
};

std::vector<RecordFields> FieldsOf(const std::vector<kvx::ButtonRecord>& records)
{
    std::vector<RecordFields> out;
    for (const kvx::ButtonRecord& r : records) {
        std::vector<uint8_t> kinds;
        // Just the id of a filter is kept, so these tests do not compare a blur's sizes or flags.
        for (const auto& filter : r.filters.filters) kinds.push_back(filter->filterId);
        out.push_back({r.flags, r.characterId, r.depth, r.matrix, r.colorTransform, kinds, r.blendMode});
    }
    return out;
}

const SWFMatrix kMoved = {0x10000, 0, 0, 0x10000, 10, -10};

// Records end at their 0 or at the record end; the actions are the rest,
// unless the records ran past the end.
TEST(ButtonRecordValues, DefineButton_RecordsThenActions)
{
    const ByteVector actions = {0x07, 0x00};
    const ByteVector twoRecords =
        test::Bytes().U8(kUpState | kOverState).U16(3).U16(1).Raw(kTranslate)
            .U8(kHitState).U16(5).U16(2).Raw(kIdentity).U8(0);
    // The four cases separate two endings. Records that stop exactly at the record end leave an
    // empty action view, while a record whose matrix is missing leaves no actions at all. That cut
    // record is still kept, with the identity matrix.
    const struct {
        const char* name;
        ByteVector bytes;
        std::vector<RecordFields> records;
        std::optional<ByteVector> actions;
    } cases[] = {
        {"two records and actions",
         test::Bytes().U16(4).Raw(twoRecords).Raw(actions),
         {{kUpState | kOverState, 3, 1, kMoved}, {kHitState, 5, 2}},
         actions},
        // Filters and blend modes follow the flags in DefineButton too.
        {"filters and blend mode",
         test::Bytes().U16(4).U8(kUpState | 0x30).U16(3).U16(1).Raw(kIdentity).Raw(kBlur).U8(3).U8(0),
         {{kUpState | 0x30, 3, 1, {}, {}, {kFilterBlur}, 3}},
         ByteVector{}},
        {"no end byte", test::Bytes().U16(4).U8(kUpState).U16(3).U16(1).Raw(kIdentity), {{kUpState, 3, 1}},
         ByteVector{}},
        {"records past the end", test::Bytes().U16(4).U8(kUpState).U16(3).U16(1), {{kUpState, 3, 1}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordReader in(c.bytes.data(), c.bytes.size());
        const kvx::DefineButtonRecord button = kvx::ReadDefineButton(in);
        EXPECT_EQ(button.id, 4);
        EXPECT_EQ(FieldsOf(button.records), c.records);
        // An ASSERT, because the dereference below needs a value whenever the case expects one.
        ASSERT_EQ(button.actions.has_value(), c.actions.has_value());
        if (c.actions) {
            EXPECT_TRUE(*button.actions == kvx::ByteView(*c.actions));
        }
    }
}

// DefineButton2 before its records: id, track-as-menu, action offset.
ByteVector Button2Head(uint8_t trackFlags, uint16_t actionOffset)
{
    // Five bytes in all. The offset counts from its own field at byte 3, so 3 means byte 6: past
    // the two offset bytes and the one end byte of an empty record list.
    return test::Bytes().U16(10).U8(trackFlags).U16(actionOffset);
}

TEST(ButtonRecordValues, DefineButton2_RecordsWithColourTransforms)
{
    // Add terms 1 2 3 -1 in 3 bits, with alpha.
    const ByteVector addTerms = {0x8C, 0xA7, 0xC0};
    // The add terms are the bits 1, 0, 0011, then 001, 010, 011 and 111: add present, no multiply,
    // width 3, and red 1, green 2, blue 3, alpha -1.
    const ByteVector bytes = test::Bytes()
                                 .Raw(Button2Head(0xFF, 0))
                                 .U8(kUpState)
                                 .U16(3)
                                 .U16(1)
                                 .Raw(kTranslate)
                                 .Raw(addTerms)
                                 .U8(kOverState)
                                 .U16(4)
                                 .U16(2)
                                 .Raw(kIdentity)
                                 .Raw(kNeutral)
                                 .U8(0);
    RecordReader in(bytes.data(), bytes.size());
    const kvx::DefineButton2Record button = kvx::ReadDefineButton2(in);
    EXPECT_EQ(button.id, 10);
    EXPECT_TRUE(button.trackAsMenu);
    EXPECT_EQ(button.actionOffset, 0);
    // Multiply and add pairs in the order alpha, red, green, blue, though the bytes hold alpha
    // last. A multiply of 256 is 1.0.
    const SWFCxform added = {256, -1, 256, 1, 256, 2, 256, 3};
    EXPECT_EQ(FieldsOf(button.records),
              (std::vector<RecordFields>{{kUpState, 3, 1, kMoved, added}, {kOverState, 4, 2}}));
    EXPECT_TRUE(button.conditions.empty());
    EXPECT_TRUE(in.AtEnd() && !in.Overran());
}

// The condition records after one empty button record list (offset 3).
TEST(ButtonRecordValues, DefineButton2_ConditionListEndingRules)
{
    const ByteVector a = {0x07, 0x00};
    const ByteVector none = {};
    // A size counts its own two bytes and the two of the condition, so 6 means two action bytes
    // and 4 means none. A size of 40 with six bytes left drops that record and keeps those before
    // it. Size 0 marks the last record, which needs a whole condition word to be kept.
    const struct {
        const char* name;
        ByteVector conditions;
        std::vector<ButtonCondAction> list;
    } cases[] = {
        {"a size past the end", test::Bytes().U16(6).U16(1).Raw(a).U16(40).U16(2).Raw(a), {{6, 1, a}}},
        {"a record ending at the end", test::Bytes().U16(6).U16(1).Raw(a).U16(6).U16(2).Raw(a), {{6, 1, a}, {6, 2, a}}},
        {"the last takes the rest", test::Bytes().U16(4).U16(1).U16(0).U16(2).Raw(a), {{4, 1, none}, {0, 2, a}}},
        {"a last size with nothing after it", test::Bytes().U16(6).U16(1).Raw(a).U16(0), {{6, 1, a}}},
        // Size 2 reaches into its own condition word: left out, the list goes on at 2.
        {"a record shorter than its fields", test::Bytes().U16(2).U16(6).U16(5).Raw(a), {{6, 5, a}}},
        {"a last record cut in its condition", test::Bytes().U16(0).U8(1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteVector bytes = test::Bytes().Raw(Button2Head(0, 3)).U8(0).Raw(c.conditions);
        RecordReader in(bytes.data(), bytes.size());
        EXPECT_EQ(kvx::ReadDefineButton2(in).conditions, c.list);
    }
}

// An offset of 0, one into the button records and one past the record give
// no conditions.
TEST(ButtonRecordValues, DefineButton2_ActionOffsetsOutsideTheActions)
{
    // Read at the right place this would give one condition record, so an empty list shows the
    // offset was refused. The right offset here is 11: two bytes of offset field, eight of button
    // record and one end byte.
    const ByteVector conditions = test::Bytes().U16(0).U16(1).U8(0);
    for (const uint16_t offset : {0, 3, 500}) {
        SCOPED_TRACE(offset);
        const ByteVector record = test::Bytes().U8(kUpState).U16(3).U16(1).Raw(kIdentity).Raw(kNeutral);
        const ByteVector bytes = test::Bytes().Raw(Button2Head(0, offset)).Raw(record).U8(0).Raw(conditions);
        RecordReader in(bytes.data(), bytes.size());
        const kvx::DefineButton2Record button = kvx::ReadDefineButton2(in);
        // The button records are read in sequence, whatever the offset says.
        EXPECT_EQ(button.records.size(), 1u);
        EXPECT_TRUE(button.conditions.empty());
    }
}

// A SOUNDINFO follows each sound id but 0; states stop where fewer than
// two bytes are left.
TEST(ButtonRecordValues, DefineButtonSound_InfoOnlyWithASound)
{
    kvx::SoundInfo looped, ranged;
    looped.loopCount = 2;
    ranged.inPoint = 44;
    // After id 10 come sound 0 with no info, sound 9 with flag 0x04 and a loop count, sound 0
    // again, and sound 9 with flag 0x01 and a 32-bit in point. The last two bytes are a fifth word
    // that must stay unread.
    const ByteVector bytes = test::Bytes().U16(10).U16(0).U16(9).U8(0x04).U16(2).U16(0).U16(9).U8(0x01).U32(44).U16(0);
    RecordReader in(bytes.data(), bytes.size());
    EXPECT_EQ(kvx::ReadDefineButtonSound(in),
              (kvx::DefineButtonSoundRecord{10, {{0, {}}, {9, looped}, {0, {}}, {9, ranged}}}));
    EXPECT_EQ(in.Left(), 2u) << "four states at most";

    // One byte follows the first state, too few for a sound id, so the list holds one state and no
    // half-read second.
    const ByteVector cut = test::Bytes().U16(10).U16(0).U8(9);
    RecordReader cutIn(cut.data(), cut.size());
    EXPECT_EQ(kvx::ReadDefineButtonSound(cutIn), (kvx::DefineButtonSoundRecord{10, {{0, {}}}}));
}

TEST(ButtonRecordValues, DefineButtonCxform_WithoutAlpha)
{
    // Multiply terms 128 256 -512 in 10 bits.
    const ByteVector bytes = test::Bytes().U16(10).U8(0x68).U8(0x80).U8(0x40).U8(0x20).U8(0x00);
    RecordReader in(bytes.data(), bytes.size());
    // The bits are 0, 1, 1010, then 0010000000, 0100000000 and 1000000000, which as a signed
    // 10-bit number is -512. Those 36 bits fill five bytes. Alpha has no term in this form and
    // keeps 256 and 0.
    EXPECT_EQ(kvx::ReadDefineButtonCxform(in), (kvx::DefineButtonCxformRecord{10, {256, 0, 128, 0, 256, 0, -512, 0}}));
    EXPECT_TRUE(in.AtEnd() && !in.Overran());
}

} // namespace

} // namespace kvx
