// Writers of the small values every record uses: rectangle, matrix, colour
// transform and colour. Their readers are the RecordReader's.
#pragma once

#include "swf/records/swf_values.h"

#include <cstdint>

namespace kvx {

class FBitStream;

// RECT, its fields as wide as the widest value needs.
void WriteRect(FBitStream& out, const TwipsRect& rect);
// MATRIX; the scale and rotate terms only with their flags.
void WriteMatrix(FBitStream& out, const SWFMatrix& matrix, bool hasScale, bool hasRotate);
// With the flags the terms need: scale unless 1.0 both ways, rotate unless both 0.
void WriteMatrix(FBitStream& out, const SWFMatrix& matrix);
// CXFORM or CXFORMWITHALPHA with `bits` bits a term: the multiply terms
// (red, green, blue, alpha) with hasMult, the add terms with hasAdd.
void WriteCxformTerms(FBitStream& out, bool withAlpha, bool hasAdd, bool hasMult, int bits, const int32_t mult[4],
                      const int32_t add[4]);
// With the flags the terms need, as wide as the flagged terms need.
void WriteCxform(FBitStream& out, const SWFCxform& transform, bool withAlpha);
// RGB, or RGBA with alpha, of a colour 0xAARRGGBB.
void WriteColor(FBitStream& out, uint32_t argb, bool withAlpha);

} // namespace kvx
