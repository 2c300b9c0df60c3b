// ActionScript 1/2 action codes the tests assemble blocks from.
#pragma once

#include <cstdint>

namespace kvx {

namespace test::action_codes {

// Names the action bytes that tests assemble blocks from, in ascending order. The value decides
// the record's shape: a code below 0x80 is the whole record, while one of 0x80 or above is
// followed by a 16-bit little-endian length and that many payload bytes. With ActionAsm that means
// Op for the first kind, and Begin, the fields and End for the second.
inline constexpr uint8_t kEnd = 0x00;
inline constexpr uint8_t kNop = 0x01;
inline constexpr uint8_t kPlay = 0x06;
inline constexpr uint8_t kStop = 0x07;
inline constexpr uint8_t kAdd = 0x0A;
inline constexpr uint8_t kSubtract = 0x0B;
inline constexpr uint8_t kMultiply = 0x0C;
inline constexpr uint8_t kNot = 0x12;
inline constexpr uint8_t kPop = 0x17;
inline constexpr uint8_t kGetVariable = 0x1C;
inline constexpr uint8_t kSetVariable = 0x1D;
inline constexpr uint8_t kSetTarget2 = 0x20;
inline constexpr uint8_t kGetProperty = 0x22;
inline constexpr uint8_t kSetProperty = 0x23;
inline constexpr uint8_t kCloneSprite = 0x24;
inline constexpr uint8_t kTrace = 0x26;
inline constexpr uint8_t kStartDrag = 0x27;
inline constexpr uint8_t kThrow = 0x2A;
inline constexpr uint8_t kImplements = 0x2C;
inline constexpr uint8_t kFLCmd = 0x2D;
inline constexpr uint8_t kDelete = 0x3A;
// Takes only a name from the stack, where kDelete takes an object and a name.
inline constexpr uint8_t kDelete2 = 0x3B;
inline constexpr uint8_t kDefineLocal = 0x3C;
inline constexpr uint8_t kCallFunction = 0x3D;
inline constexpr uint8_t kReturn = 0x3E;
inline constexpr uint8_t kNewObject = 0x40;
inline constexpr uint8_t kDefineLocal2 = 0x41;
inline constexpr uint8_t kInitArray = 0x42;
inline constexpr uint8_t kInitObject = 0x43;
inline constexpr uint8_t kEnumerate = 0x46;
inline constexpr uint8_t kAdd2 = 0x47;
inline constexpr uint8_t kLess2 = 0x48;
// Value 0x49 is the type-aware equality of SWF 5 (ActionEquals2); the older numeric one is 0x0E
// and has no constant here.
inline constexpr uint8_t kEquals = 0x49;
inline constexpr uint8_t kDup = 0x4C;
inline constexpr uint8_t kSwap = 0x4D;
inline constexpr uint8_t kGetMember = 0x4E;
inline constexpr uint8_t kSetMember = 0x4F;
inline constexpr uint8_t kIncrement = 0x50;
inline constexpr uint8_t kCallMethod = 0x52;
inline constexpr uint8_t kNewMethod = 0x53;
inline constexpr uint8_t kStrictEquals = 0x66;
inline constexpr uint8_t kGreater = 0x67;
inline constexpr uint8_t kExtends = 0x69;
inline constexpr uint8_t kGotoFrame = 0x81;
inline constexpr uint8_t kGetUrl = 0x83;
inline constexpr uint8_t kStoreRegister = 0x87;
inline constexpr uint8_t kConstantPool = 0x88;
inline constexpr uint8_t kWaitForFrame = 0x8A;
inline constexpr uint8_t kSetTarget = 0x8B;
inline constexpr uint8_t kGotoLabel = 0x8C;
inline constexpr uint8_t kWaitForFrame2 = 0x8D;
inline constexpr uint8_t kDefineFunction2 = 0x8E;
inline constexpr uint8_t kTry = 0x8F;
inline constexpr uint8_t kWith = 0x94;
inline constexpr uint8_t kPush = 0x96;
inline constexpr uint8_t kJump = 0x99;
inline constexpr uint8_t kGetUrl2 = 0x9A;
inline constexpr uint8_t kDefineFunction = 0x9B;
inline constexpr uint8_t kIf = 0x9D;
// Takes its frame from the stack, yet the code lies above 0x80, so the record still needs a length
// field, which is 0.
inline constexpr uint8_t kCall = 0x9E;
inline constexpr uint8_t kGotoFrame2 = 0x9F;

} // namespace test::action_codes

} // namespace kvx
