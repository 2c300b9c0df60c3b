// The model's line style.
//
// Cap and join come in two codings, and the field does not say which:
// the defaults (1, 1), the morph-shape parser and the authoring-document
// writers use cap 0 none, 1 round, 2 square and join 0 miter, 1 round,
// 2 bevel; the shape parser stores the SWF LINESTYLE2 codes unchanged (cap
// 0 round, 1 none, 2 square; join 0 round, 1 bevel, 2 miter; 0 and 0 for
// the line styles of DefineShape 1 to 3), and the DefineShape version choice
// and the model-to-SWF engine read them in that SWF coding.
#pragma once

#include "model/value/color.h"
#include "model/value/fill_style.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kvx {

class zelLineStyle {
public:
    static constexpr uint8_t kDefaultCap = 1;
    static constexpr uint8_t kDefaultJoin = 1;
    static constexpr uint16_t kDefaultMiterLimit = 768;  // 3.0 in 8.8

    zelLineStyle() = default;
    virtual ~zelLineStyle() = default;
    zelLineStyle(const zelLineStyle&) = delete;
    zelLineStyle& operator=(const zelLineStyle&) = delete;

    // The colour, then the int32 width; nothing else is streamed.
    virtual void WriteToBinStream(oBinStream& out) const;
    // Everything not streamed returns to its default.
    virtual bool ReadFromBinStream(iBinStream& in);

    std::unique_ptr<zelLineStyle> Clone() const;
    bool HasAlpha() const { return color.a != 255; }

    int32_t width = 0;  // twips
    zelColor color;
    uint8_t cap = kDefaultCap;
    uint8_t join = kDefaultJoin;
    uint16_t miterLimit = kDefaultMiterLimit;
    std::unique_ptr<zelFillStyle> fill;
    uint8_t pixelHinting = 0;
    uint8_t scaleFlags = 0;
    // What a LINESTYLE2 held beyond the fields above, kept so that a shape
    // written again keeps it; not streamed. Without a start cap of its own
    // a line starts as it ends.
    std::optional<uint8_t> startCap;
    bool noClose = false;
};

} // namespace kvx
