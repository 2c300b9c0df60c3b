// ActionScript 1/2 action codes the decompiler tests for by name.
#pragma once

#include <cstdint>

namespace kvx {

// The values are fixed by the SWF format and are compared with raw code bytes, so they cannot be
// renumbered. Codes below 0x80 are records of a single byte.
inline constexpr uint8_t kActionEnd = 0x00;
// A StoreRegister whose code byte was overwritten with this no longer counts in
// CodeStoresRegister, which reads the bytes as they stand at its first call.
inline constexpr uint8_t kActionNop = 0x01;
inline constexpr uint8_t kActionNextFrame = 0x04;
inline constexpr uint8_t kActionPrevFrame = 0x05;
inline constexpr uint8_t kActionPlay = 0x06;
inline constexpr uint8_t kActionStop = 0x07;
inline constexpr uint8_t kActionStopSounds = 0x09;
inline constexpr uint8_t kActionAdd = 0x0A;
inline constexpr uint8_t kActionSubtract = 0x0B;
inline constexpr uint8_t kActionMultiply = 0x0C;
inline constexpr uint8_t kActionDivide = 0x0D;
inline constexpr uint8_t kActionNot = 0x12;
inline constexpr uint8_t kActionPop = 0x17;
inline constexpr uint8_t kActionGetVariable = 0x1C;
inline constexpr uint8_t kActionSetVariable = 0x1D;
inline constexpr uint8_t kActionSetTarget2 = 0x20;
inline constexpr uint8_t kActionGetProperty = 0x22;
inline constexpr uint8_t kActionSetProperty = 0x23;
inline constexpr uint8_t kActionCloneSprite = 0x24;
inline constexpr uint8_t kActionStartDrag = 0x27;
inline constexpr uint8_t kActionEndDrag = 0x28;
inline constexpr uint8_t kActionThrow = 0x2A;
inline constexpr uint8_t kActionImplements = 0x2C;
inline constexpr uint8_t kActionDefineLocal = 0x3C;
inline constexpr uint8_t kActionReturn = 0x3E;
inline constexpr uint8_t kActionInitArray = 0x42;
inline constexpr uint8_t kActionInitObject = 0x43;
inline constexpr uint8_t kActionGetMember = 0x4E;
inline constexpr uint8_t kActionSetMember = 0x4F;
inline constexpr uint8_t kActionExtends = 0x69;
// From 0x80 on, a 16-bit length, low byte first, follows the code, and the payload starts 3 bytes
// after the record's start.
inline constexpr uint8_t kActionGotoFrame = 0x81;
inline constexpr uint8_t kActionGetUrl = 0x83;
// The payload is the register number: 87 01 00 02 stores into register 2. CodeStoresRegister reads
// it at start + 3 and skips a record too short to hold it.
inline constexpr uint8_t kActionStoreRegister = 0x87;
inline constexpr uint8_t kActionConstantPool = 0x88;
inline constexpr uint8_t kActionWaitForFrame = 0x8A;
inline constexpr uint8_t kActionSetTarget = 0x8B;
inline constexpr uint8_t kActionGotoLabel = 0x8C;
inline constexpr uint8_t kActionWaitForFrame2 = 0x8D;
inline constexpr uint8_t kActionDefineFunction2 = 0x8E;
inline constexpr uint8_t kActionTry = 0x8F;
inline constexpr uint8_t kActionWith = 0x94;
inline constexpr uint8_t kActionPush = 0x96;
inline constexpr uint8_t kActionJump = 0x99;
inline constexpr uint8_t kActionGetUrl2 = 0x9A;
inline constexpr uint8_t kActionDefineFunction = 0x9B;
// With its 2-byte branch distance the record is 5 bytes long, so CheckJumpIntoAction looks for it
// at ActionStart - 5. When the branch lands inside the following action, the If's statement is
// hidden.
inline constexpr uint8_t kActionIf = 0x9D;
inline constexpr uint8_t kActionCall = 0x9E;
inline constexpr uint8_t kActionGotoFrame2 = 0x9F;
// GotoFrame2 flags: a scene bias follows them.
inline constexpr uint8_t kGotoFrameSceneBias = 0x02;

} // namespace kvx
