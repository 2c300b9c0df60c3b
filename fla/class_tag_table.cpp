/*
 * Writes objects to an FLA stream so that a class is named once and referred to by number
 * afterwards. WriteObject emits the class tag and then lets the entry write its content, while one
 * counter numbers classes and objects together. An entry gets its number as it is written, and
 * WriteReference takes such a number.
 */
#include "fla/class_tag_table.h"

#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"

namespace kvx {

namespace {

constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kSchema = 1;
constexpr uint16_t kClassReference = 0x8000;
// Indexes from here on take the long reference form.
constexpr int32_t kLongReference = 0x7FFF;

// A class's first object carries 5 at versions 9 and 10; every later object 4.
void WriteRecordVersion(FlaStream& stream, bool firstOfClass)
{
    const int version = FlaTargetVersion();
    if (version <= 6)
        stream.WriteByte(1);
    else if (version == 7)
        stream.WriteByte(2);
    else if (!firstOfClass || version == 8)
        stream.WriteByte(4);
    else if (version <= 10)
        stream.WriteByte(5);
}

} // namespace

int32_t CFlaClassTagTable::WriteObject(CFLAEntry& entry)
{
    const std::string name = entry.ClassName();
    const auto known = classes_.find(name);
    if (known == classes_.end()) {
        stream_.WriteUInt16(kNewClassTag).WriteUInt16(kSchema).WriteClassName(name);
        WriteRecordVersion(stream_, true);
        classes_.emplace(name, counter_ + 1);
        // A new class uses two numbers, its own and its object's. From a counter of 0 the class is
        // 1 and the object 2; the next object of that class is 3.
        counter_ += 2;
    } else {
        const int32_t index = known->second;
        // Index 3 is written as 0x8003, index 0x7FFF as 0x7FFF and then 0x80007FFF. The high bit
        // marks a class; WriteReference leaves it clear for objects.
        if (index < kLongReference)
            stream_.WriteUInt16(uint16_t(kClassReference + index));
        else
            stream_.WriteUInt16(uint16_t(kLongReference)).WriteUInt32(0x80000000u | uint32_t(index));
        WriteRecordVersion(stream_, false);
        counter_ += 1;
    }
    // Set before Write, which receives this table and can move the counter on by writing further
    // objects.
    entry.objectIndex = counter_;
    return entry.Write(*this);
}

void CFlaClassTagTable::WriteReference(int32_t objectIndex)
{
    if (objectIndex < kLongReference)
        stream_.WriteUInt16(uint16_t(objectIndex));
    else
        stream_.WriteUInt16(uint16_t(kLongReference)).WriteUInt32(uint32_t(objectIndex));
}

} // namespace kvx
