// One glyph outline a font holds: a system outline in the glyph cache, or
// a glyph the movie defined itself. The entry owns its shape.
#pragma once

#include "model/shape/shape.h"
#include "model/value/rect.h"

#include <cstdint>
#include <memory>

namespace kvx {

class FontShape {
public:
    // A null shape makes an empty entry, not valid; bounds are copied from
    // the shape when asked, else zero.
    FontShape(std::unique_ptr<zelShape> shape, bool copyBounds, int32_t valid);
    virtual ~FontShape() = default;
    FontShape(const FontShape&) = delete;
    FontShape& operator=(const FontShape&) = delete;

    std::unique_ptr<zelShape> shape;
    Rect bounds;
    int32_t valid = 0;
};

} // namespace kvx
