// The model's fill style: solid, gradient or bitmap.
#pragma once

#include "model/value/color.h"
#include "model/value/gradient.h"
#include "model/value/matrix.h"

#include <cstdint>
#include <memory>

namespace kvx {

class zelImage;

enum zelFillType : int32_t {
    FillNone = 0,
    FillSolid = 1,
    FillLinearGradient = 2,
    FillRadialGradient = 3,  // radial or focal
    FillRepeatingBitmap = 4,
    FillClippedBitmap = 5,
    FillRepeatingBitmapUnsmoothed = 6,
    FillClippedBitmapUnsmoothed = 7,
};

// The model type of a SWF fill-type byte; FillNone for a byte no fill has.
zelFillType FillTypeFromSwf(uint8_t swfType);
constexpr bool IsGradientFill(int32_t type)
{
    return type == FillLinearGradient || type == FillRadialGradient;
}
constexpr bool IsBitmapFill(int32_t type)
{
    return type >= FillRepeatingBitmap && type <= FillClippedBitmapUnsmoothed;
}

class zelFillStyle {
public:
    zelFillStyle() = default;
    virtual ~zelFillStyle() = default;
    zelFillStyle(const zelFillStyle&) = delete;
    zelFillStyle& operator=(const zelFillStyle&) = delete;

    // int32 type, then by type: solid the colour; gradients the gradient
    // matrix and the gradient; bitmaps the bitmap matrix and the image's
    // int16 character id (0xFFFF for none).
    virtual void WriteToBinStream(oBinStream& out) const;
    // Resets the style first. A bitmap whose id the current library does
    // not hold as an image reads back as a solid fill of the style's colour.
    virtual bool ReadFromBinStream(iBinStream& in);

    // Type, colour, both matrices, the bitmap (shared) and a copy of the
    // gradient; the SWF type byte is not copied.
    std::unique_ptr<zelFillStyle> Clone() const;
    // Solid: the colour is not opaque; gradients: some record is not.
    bool HasAlpha() const;

    int32_t type = FillNone;
    uint8_t swfType = 0;  // as the SWF fill style had it; not streamed
    zelColor color;
    std::unique_ptr<zelGradient> gradient;  // for the gradient types
    zelMatrix gradientMatrix;
    zelImage* bitmap = nullptr;  // a component of the library, not owned
    zelMatrix bitmapMatrix;
};

} // namespace kvx
