// The action records (ACTIONRECORD) that carry data and that the writer
// makes: GetURL2, GotoFrame2, GotoLabel, SetTarget, WaitForFrame2 and Push.
// Each is its code byte, a 16-bit length and its data; strings and values
// are views into the bytes read.
#pragma once

#include "swf/records/byte_view.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kvx {

class FBitStream;

class RecordReader;

// Code byte, then for codes 0x80 and up the 16-bit length. A length that does
// not fit is reported on the stream.
void WriteActionHeader(FBitStream& out, uint8_t code, size_t length);
// Reads the code byte and the length and passes over the data, which the
// returned reader covers.
RecordReader ReadActionData(RecordReader& in);

// The send method in the low two bits, load target 0x40, load variables 0x80.
struct ActionGetUrl2Record {
    uint8_t flags = 0;
    friend bool operator==(const ActionGetUrl2Record&, const ActionGetUrl2Record&) = default;
};

// Play 0x01; 0x02 says a scene bias follows.
struct ActionGotoFrame2Record {
    static constexpr uint8_t kPlay = 0x01;
    static constexpr uint8_t kHasSceneBias = 0x02;
    uint8_t flags = 0;
    uint16_t sceneBias = 0;
    friend bool operator==(const ActionGotoFrame2Record&, const ActionGotoFrame2Record&) = default;
};

struct ActionGotoLabelRecord {
    std::string_view label;
    friend bool operator==(const ActionGotoLabelRecord&, const ActionGotoLabelRecord&) = default;
};

struct ActionSetTargetRecord {
    std::string_view target;
    friend bool operator==(const ActionSetTargetRecord&, const ActionSetTargetRecord&) = default;
};

struct ActionWaitForFrame2Record {
    uint8_t skipCount = 0;
    friend bool operator==(const ActionWaitForFrame2Record&, const ActionWaitForFrame2Record&) = default;
};

// The values as stored, each led by its type byte.
struct ActionPushRecord {
    static constexpr uint8_t kString = 0;
    static constexpr uint8_t kFloat = 1;
    static constexpr uint8_t kBoolean = 5;
    static constexpr uint8_t kDouble = 6;
    static constexpr uint8_t kInteger = 7;
    ByteView values;
    friend bool operator==(const ActionPushRecord&, const ActionPushRecord&) = default;
};

// The stored form of one string or float value of a Push.
std::vector<uint8_t> PushValueBytes(std::string_view text);
std::vector<uint8_t> PushValueBytes(float value);
// The stored form of a boolean (one byte), a double (its high 32-bit word
// first, each word little-endian) and an integer value of a Push.
std::vector<uint8_t> PushBooleanBytes(bool value);
std::vector<uint8_t> PushDoubleBytes(double value);
std::vector<uint8_t> PushIntegerBytes(int32_t value);

ActionGetUrl2Record ReadActionGetUrl2(RecordReader& in);
ActionGotoFrame2Record ReadActionGotoFrame2(RecordReader& in);
ActionGotoLabelRecord ReadActionGotoLabel(RecordReader& in);
ActionSetTargetRecord ReadActionSetTarget(RecordReader& in);
ActionWaitForFrame2Record ReadActionWaitForFrame2(RecordReader& in);
ActionPushRecord ReadActionPush(RecordReader& in);

void WriteActionGetUrl2(FBitStream& out, const ActionGetUrl2Record& action);
void WriteActionGotoFrame2(FBitStream& out, const ActionGotoFrame2Record& action);
void WriteActionGotoLabel(FBitStream& out, const ActionGotoLabelRecord& action);
void WriteActionSetTarget(FBitStream& out, const ActionSetTargetRecord& action);
void WriteActionWaitForFrame2(FBitStream& out, const ActionWaitForFrame2Record& action);
void WriteActionPush(FBitStream& out, const ActionPushRecord& action);

} // namespace kvx
