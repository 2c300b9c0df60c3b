// The default colour swatches of the "Contents" stream (class CColorDef):
// 252 solid swatches and 7 gradients, in the archive form of the target
// version's block. The block stops inside its last gradient; the stream's
// next fixed bytes finish it.
#pragma once

#include <cstdint>

namespace kvx {

class FlaStream;

// The class tag and, for target versions 6 to 10, the block; every swatch
// after the first is preceded by the class reference given.
void WriteColorSwatches(FlaStream& out, int targetVersion, uint16_t classReference);

} // namespace kvx
