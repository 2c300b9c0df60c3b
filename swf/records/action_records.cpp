/*
 * Reads and writes single action records: a code byte, a 16-bit length for codes from 0x80 up,
 * then the body. Each reader takes its body through ReadActionData, and each writer puts out the
 * header first with a length it must work out beforehand. The PushValueBytes family encodes one
 * typed value each, in the form that the values of a push record hold.
 */
#include "swf/records/action_records.h"

#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"

#include <bit>
#include <cstdio>
#include <string>

namespace kvx {

namespace {

// The codes of the records written here; the decompiler's table of every
// action lies above this layer.
constexpr uint8_t kActionSetTarget = 0x8B;
constexpr uint8_t kActionGotoLabel = 0x8C;
constexpr uint8_t kActionWaitForFrame2 = 0x8D;
constexpr uint8_t kActionPush = 0x96;
constexpr uint8_t kActionGetUrl2 = 0x9A;
constexpr uint8_t kActionGotoFrame2 = 0x9F;

} // namespace

void WriteActionHeader(FBitStream& out, uint8_t code, size_t length)
{
    out.WriteByte(code);
    // Short actions consist of the code alone, so the length argument is ignored for them.
    if (code < 0x80) return;
    if (length > 0xFFFF) {
        char name[8];
        std::snprintf(name, sizeof name, "0x%02X", code);
        out.SetError(std::string("action ") + name + " holds more than 65,535 bytes");
    }
    // Held at the maximum because a plain cast would wrap: 65,536 would be written as 0. The error
    // set above marks the output as bad, since callers still write their whole body.
    out.WriteWord(static_cast<uint16_t>(length > 0xFFFF ? 0xFFFF : length));
}

// Reads the code only to learn whether a length follows; it does not check that the code is the
// one the caller expects.
RecordReader ReadActionData(RecordReader& in)
{
    const uint8_t code = in.U8();
    return in.Sub(code < 0x80 ? 0 : in.U16());
}

std::vector<uint8_t> PushValueBytes(std::string_view text)
{
    std::vector<uint8_t> bytes{ActionPushRecord::kString};
    bytes.insert(bytes.end(), text.begin(), text.end());
    // The value carries no length, so this zero is what ends the string.
    bytes.push_back(0);
    return bytes;
}

std::vector<uint8_t> PushValueBytes(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    // Low byte first: 1.0f has the bits 0x3F800000 and gives 00 00 80 3F after the type byte.
    return {ActionPushRecord::kFloat, uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

std::vector<uint8_t> PushBooleanBytes(bool value)
{
    return {ActionPushRecord::kBoolean, uint8_t(value ? 1 : 0)};
}

std::vector<uint8_t> PushDoubleBytes(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    std::vector<uint8_t> bytes{ActionPushRecord::kDouble};
    // The high 32-bit half goes first, each half low byte first. 1.0 has the bits
    // 0x3FF0000000000000 and gives 00 00 F0 3F 00 00 00 00.
    for (const int shift : {32, 40, 48, 56, 0, 8, 16, 24}) bytes.push_back(uint8_t(bits >> shift));
    return bytes;
}

std::vector<uint8_t> PushIntegerBytes(int32_t value)
{
    const auto bits = uint32_t(value);
    // Negative values go out in two's complement: -2 gives FE FF FF FF.
    return {ActionPushRecord::kInteger, uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

ActionGetUrl2Record ReadActionGetUrl2(RecordReader& in)
{
    RecordReader data = ReadActionData(in);
    return {data.U8()};
}

ActionGotoFrame2Record ReadActionGotoFrame2(RecordReader& in)
{
    RecordReader data = ReadActionData(in);
    ActionGotoFrame2Record action;
    action.flags = data.U8();
    // The bias is present only when its flag is set; reading it regardless would run past a
    // one-byte body.
    if (action.flags & ActionGotoFrame2Record::kHasSceneBias) action.sceneBias = data.U16();
    return action;
}

ActionGotoLabelRecord ReadActionGotoLabel(RecordReader& in)
{
    RecordReader data = ReadActionData(in);
    return {data.String()};
}

ActionSetTargetRecord ReadActionSetTarget(RecordReader& in)
{
    RecordReader data = ReadActionData(in);
    return {data.String()};
}

ActionWaitForFrame2Record ReadActionWaitForFrame2(RecordReader& in)
{
    RecordReader data = ReadActionData(in);
    return {data.U8()};
}

ActionPushRecord ReadActionPush(RecordReader& in)
{
    RecordReader data = ReadActionData(in);
    return {data.Rest()};
}

void WriteActionGetUrl2(FBitStream& out, const ActionGetUrl2Record& action)
{
    WriteActionHeader(out, kActionGetUrl2, 1);
    out.WriteByte(action.flags);
}

void WriteActionGotoFrame2(FBitStream& out, const ActionGotoFrame2Record& action)
{
    const bool hasSceneBias = (action.flags & ActionGotoFrame2Record::kHasSceneBias) != 0;
    // One byte of flags, plus two for the bias. The flag alone decides, so a bias set without it
    // is not written.
    WriteActionHeader(out, kActionGotoFrame2, hasSceneBias ? 3 : 1);
    out.WriteByte(action.flags);
    if (hasSceneBias) out.WriteWord(action.sceneBias);
}

void WriteActionGotoLabel(FBitStream& out, const ActionGotoLabelRecord& action)
{
    // The length counts the closing zero too: the label "end" gives 4.
    WriteActionHeader(out, kActionGotoLabel, action.label.size() + 1);
    out.WriteString(action.label);
}

void WriteActionSetTarget(FBitStream& out, const ActionSetTargetRecord& action)
{
    WriteActionHeader(out, kActionSetTarget, action.target.size() + 1);
    out.WriteString(action.target);
}

void WriteActionWaitForFrame2(FBitStream& out, const ActionWaitForFrame2Record& action)
{
    WriteActionHeader(out, kActionWaitForFrame2, 1);
    out.WriteByte(action.skipCount);
}

void WriteActionPush(FBitStream& out, const ActionPushRecord& action)
{
    WriteActionHeader(out, kActionPush, action.values.size());
    // The values are already encoded, type bytes included, and are copied as they stand.
    for (const uint8_t b : action.values) out.WriteByte(b);
}

} // namespace kvx
