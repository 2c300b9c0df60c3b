// The part every record object of a page or symbol stream shares: a lead
// byte (written by the record), its child objects, the null tag that ends
// them, a transformation point and, from version 8 on, two more bytes.
#pragma once

#include <cstdint>

namespace kvx {

class FlaStream;

// The transformation point of an object that has none.
inline constexpr uint32_t kNoPoint = 0x80000000u;

// After the children: the null tag, no point, and from version 8 on the bytes 0, 0.
void WritePictureObjectTail(FlaStream& stream);

} // namespace kvx
