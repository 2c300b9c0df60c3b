/*
 * Checks the records written for placed objects, the filter list, and the component parameters
 * read from clip action code. Instance tests wrap an object in a character key, write the matching
 * record and look at offsets or at the record's tail, since the layout before it changes with the
 * target version. Filter tests write a list straight into a stream and read its fields back with
 * InstanceInt and InstanceFloat. Parameter tests assemble bytecode, store it in event blocks of a
 * zelAction and inspect what CollectComponentParams gathers.
 */
#include "fla/class_tag_table.h"
#include "fla/component_param.h"
#include "fla/filter_list.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla/instance_records.h"
#include "fla/timeline_records.h"
#include "model/action/zel_action.h"
#include "model/shape/shape.h"
#include "model/timeline/character.h"
#include "model/timeline/character_key.h"
#include "model/timeline/sprite.h"
#include "support/action_asm.h"
#include "support/action_codes.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>

namespace kvx {

namespace {

using test::ByteVector;
using namespace test::action_codes;
using test::ActionAsm;
using V = test::PushValue;

// Uses at(), so a record that came out too short throws and fails the test instead of reading
// beyond the buffer.
int32_t InstanceInt(const ByteVector& bytes, size_t at)
{
    return int32_t(uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8 | uint32_t(bytes.at(at + 2)) << 16 |
                   uint32_t(bytes.at(at + 3)) << 24);
}
float InstanceFloat(const ByteVector& bytes, size_t at) { return std::bit_cast<float>(InstanceInt(bytes, at)); }

// A key placing the object with one entry.
std::unique_ptr<zelCharacterKey> PlacedKey(zelObj& object, const zelCxform& cxform = {})
{
    auto key = std::make_unique<zelCharacterKey>();
    // The key gets the address of an object that the tests keep on the stack, so the object must
    // outlive the key.
    key->SetCharacter(&object);
    auto entry = std::make_unique<zelCharacter>();
    entry->cxform = cxform;
    key->AddEntry(std::move(entry));
    return key;
}

// Calls Write directly instead of going through table.WriteObject, so there is no class tag and
// offset 0 is the first byte of the record itself.
ByteVector RecordBytes(kvx::CFLAEntry& record)
{
    kvx::FlaStream stream;
    kvx::CFlaClassTagTable table(stream);
    record.Write(table);
    return stream.TakeBytes();
}


TEST(FlaInstances, FilterSlotAndColourEffectFollowTheVersionAndTheTransform)
{
    zelShape shape;
    shape.characterId = 0x1234;
    zelCxform tinted;
    tinted.redAdd = 10;
    // The tail after the id 0x1234 shrinks with the version: nine bytes at 8, five at 7 and two at
    // 6. The mode depends on the transform alone: 0 for identity, 3 once redAdd is set.
    struct Case {
        int version;
        bool identity;
        ByteVector tail;  // from the character id on
        uint16_t mode;
    } cases[] = {
        {8, true, {0x34, 0x12, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 0},
        {8, false, {0x34, 0x12, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 3},
        {7, true, {0x34, 0x12, 0, 0, 0, 0, 0}, 0},
        {6, false, {0x34, 0x12, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        kvx::ScopedFlaTargetVersion version(c.version);
        auto key = PlacedKey(shape, c.identity ? zelCxform() : tinted);
        kvx::CFLASymbol record(*key);
        const ByteVector bytes = RecordBytes(record);
        // Guards the subtraction from end() below, which would leave the buffer if the record were
        // shorter than the tail.
        ASSERT_GE(bytes.size(), c.tail.size());
        EXPECT_EQ(ByteVector(bytes.end() - ptrdiff_t(c.tail.size()), bytes.end()), c.tail);
        // lead, no children, point, [0, cache], version, matrix, 0, 1, colour transform: then the mode.
        const size_t modeAt = 1 + 2 + 8 + (c.version >= 8 ? 2 : 0) + 1 + 24 + 4 + 1 + 16;
        // The mode is a little-endian 16-bit value, at offset 59 for version 8 and 57 below it,
        // because the two bytes before the version are absent there.
        EXPECT_EQ(bytes.at(modeAt) | bytes.at(modeAt + 1) << 8, c.mode);
    }
}

TEST(FlaInstances, MovieClipWithoutActionHasAnEmptyScriptAndNoParameters)
{
    kvx::ScopedFlaTargetVersion version(8);
    zelSprite sprite;
    auto key = PlacedKey(sprite);
    kvx::CFLASprite record(*key);
    const ByteVector bytes = RecordBytes(record);
    // Instance name "", byte 2, no parameters, 1 0 1, then 1, 0 and an empty text.
    const ByteVector tail = {0xFF, 0xFE, 0xFF, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                        1,    0,    0,    0, 0, 0xFF, 0xFE, 0xFF, 0};
    // The tail is 30 bytes: the name (4), a byte 2, the int32 parameter count 0, three int32
    // values 1 0 1, an int32 1, a byte 0 and the empty text (4). Both texts are in the marker form
    // of version 8.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(ByteVector(bytes.end() - ptrdiff_t(tail.size()), bytes.end()), tail);
}

TEST(FlaInstances, InstanceRecordsPerPlacedType)
{
    kvx::ScopedFlaTargetVersion version(8);
    zelShape shape;
    zelSprite sprite;
    zelAction unplaceable;
    struct Case {
        zelObj* object;
        const char* className;
    } cases[] = {{&shape, "CPicSymbol"}, {&sprite, "CPicSprite"}, {&unplaceable, nullptr}};
    for (const Case& c : cases) {
        kvx::FlaStream stream;
        kvx::CFlaClassTagTable table(stream);
        auto key = PlacedKey(*c.object);
        const int32_t index = kvx::WriteInstanceRecord(*key, table);
        // An object that cannot be placed must be refused before anything is written. The stream
        // has to stay empty, without even a class tag.
        if (!c.className) {
            EXPECT_EQ(index, -1);
            EXPECT_EQ(stream.Size(), 0u);
            continue;
        }
        const std::string name(c.className);
        const ByteVector& bytes = stream.Bytes();
        EXPECT_GT(index, 0);
        // WriteInstanceRecord also writes the class tag, which holds the name as plain ASCII, so
        // finding the name tells which record type was chosen.
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()), bytes.end()) << name;
    }
}

TEST(FlaFilters, AnglesAreCutToWholeDegrees)
{
    // Turns degrees into 16.16 fixed-point radians, the input form of RoundFilterAngle. 180
    // degrees becomes 205887, slightly less than pi, yet it must count as 180 and not be cut to
    // 179. 45.9 and -45.9 are cut towards zero.
    const auto fixedRadians = [](double degrees) {
        return int32_t(std::lround(degrees * std::numbers::pi / 180 * 65536));
    };
    const struct {
        double degrees;
        int whole;
    } cases[] = {{45, 45}, {45.9, 45}, {-45.9, -45}, {0, 0}, {180, 180}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(kvx::RoundFilterAngle(fixedRadians(c.degrees)), float(c.whole) / 180.0f * 3.1415927f)
            << c.degrees;
}

TEST(FlaFilters, ShadowStrengthBlurQualityAndUnknownKindsLeftOut)
{
    std::vector<std::unique_ptr<CSWFFilter>> filters;
    auto shadow = std::make_unique<CSWFFilterShadow>();
    // Strength is 8.8 fixed point: 0x80 is one half and is written as 50 percent.
    shadow->strength = 0x80;
    // The low five bits hold the quality, so 0x23 gives 3. The remaining bit 0x20 comes with a 0
    // in the composite field.
    shadow->flags = 0x23;
    filters.push_back(std::move(shadow));
    filters.push_back(std::make_unique<CSWFConvolutionFilter>());
    auto blur = std::make_unique<CSWFFilterBlur>();
    // Blur keeps its quality above the low three bits: 0x18 >> 3 is 3.
    blur->flags = 0x18;
    filters.push_back(std::move(blur));
    kvx::FlaStream stream;
    kvx::WriteFilterList(stream, filters);
    const ByteVector& bytes = stream.Bytes();

    EXPECT_EQ(InstanceInt(bytes, 0), 2);  // the convolution is not counted
    EXPECT_EQ(bytes[4], kFilterDropShadow);
    // id, 4, 1, then 1, colour, distance, blur x, blur y, angle, inner, knockout, quality, strength, composite.
    const size_t shadowFields = 7;
    EXPECT_EQ(InstanceInt(bytes, shadowFields + 32), 3);
    EXPECT_EQ(InstanceInt(bytes, shadowFields + 36), 50);
    EXPECT_EQ(InstanceInt(bytes, shadowFields + 40), 0);
    // Shadow fields start at 7 and take 44 bytes, so the blur's id is at 51. Its own fields begin
    // four bytes after the id, where the shadow's begin after three, which brings the list to 99
    // bytes.
    const size_t blurAt = shadowFields + 44;
    ASSERT_EQ(bytes.at(blurAt), kFilterBlur);  // the convolution's id is not in the list either
    EXPECT_FLOAT_EQ(InstanceFloat(bytes, blurAt + 4 + 20), std::bit_cast<float>(0x3F490FF9u));
    EXPECT_EQ(InstanceInt(bytes, blurAt + 4 + 32), 3);
    EXPECT_EQ(bytes.size(), blurAt + 4 + 44);

    kvx::FlaStream full;
    // A default shadow has full strength. The other two filters stay in the list, but the shadow
    // is first, so its offsets are unchanged.
    filters[0] = std::make_unique<CSWFFilterShadow>();
    kvx::WriteFilterList(full, filters);
    EXPECT_EQ(InstanceInt(full.Bytes(), shadowFields + 36), 100);
}

TEST(FlaComponentParams, InitializeHandlerGivesValueArrayAndObject)
{
    ActionAsm code;
    code.Push({V::Str("speed"), V::Int(5)}).Op(kSetVariable);
    // A count of 0 makes an empty array, which the loop below fills one index at a time. The
    // collector therefore has to follow the later member writes to reach three values.
    code.Push({V::Str("list"), V::Int(0)}).Op(kInitArray).Op(kSetVariable);
    for (int i = 0; i < 3; ++i) code.Push({V::Str("list")}).Op(kGetVariable).Push({V::Int(i), V::Int(i)}).Op(kSetMember);
    code.Push({V::Str("pairs"), V::Int(0)}).Op(kInitObject).Op(kSetVariable);
    for (const char* member : {"a", "b"})
        code.Push({V::Str("pairs")}).Op(kGetVariable).Push({V::Str(member), V::Str("v")}).Op(kSetMember);
    zelAction action;
    action.blocks.push_back({code.Bytes(), 0x200, 0, 0});
    // Holds the same code as the block before it, so a collector that ignored the event flags
    // would report more than three parameters.
    action.blocks.push_back({code.Bytes(), 0x1, 0, 0});  // an enterFrame handler adds nothing

    const auto params = kvx::CollectComponentParams(action);
    // Stops the test here if the count is wrong, since the lines below index into params.
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0]->name, "speed");
    EXPECT_EQ(params[0]->valueCount, 1);
    EXPECT_EQ(params[0]->values.size(), 1u);
    EXPECT_EQ(params[1]->valueKind, 2);
    EXPECT_EQ(params[1]->valueCount, 3);
    EXPECT_EQ(params[1]->values.size(), 3u);
    EXPECT_EQ(params[2]->valueKind, 3);
    EXPECT_EQ(params[2]->valueCount, 2);
    EXPECT_EQ(params[2]->objectFlag, 1);
    // An object's values are stored flat as name and value in turn, so two members give four
    // strings while valueCount stays 2.
    EXPECT_EQ(params[2]->values, (std::vector<std::string>{"a", "v", "b", "v"}));
}

TEST(FlaComponentParams, CodeThatDoesNotDecodeGivesNoParameters)
{
    zelAction action;
    // The two blocks carry different event flags. Neither may throw or leave a partly read
    // parameter behind.
    action.blocks.push_back({{0x96, 0xFF, 0xFF, 0x00, 0x1D, 0x4F}, 0x40000, 0, 0});
    action.blocks.push_back({{0xFF}, 0x200, 0, 0});
    EXPECT_TRUE(kvx::CollectComponentParams(action).empty());
}

} // namespace

} // namespace kvx
