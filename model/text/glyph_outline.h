// Turns a system glyph outline into the records of a model shape: the
// first contour selects fill style 1, later ones only move; y is negated,
// since model shapes grow downward. The shape gets no fill style: the
// renderer and the writers give glyphs their text colour.
#pragma once

#include "model/text/system_font.h"

namespace kvx {

class zelShape;

class GlyphOutlineBuilder : public GlyphOutlineSink {
public:
    explicit GlyphOutlineBuilder(zelShape& shape) : shape_(shape) {}

    void MoveTo(IntPoint to) override;
    void LineTo(IntPoint to) override;
    void ConicTo(IntPoint control, IntPoint to) override;
    // As four quadratic pieces.
    void CubicTo(IntPoint control1, IntPoint control2, IntPoint to) override;
    // Closes the last contour.
    void Finish() { CloseContour(); }

private:
    // A contour that does not end where it started gets a straight edge back.
    void CloseContour();

    zelShape& shape_;
    bool firstContour_ = true;
    bool inContour_ = false;
    IntPoint start_;
    IntPoint current_;
};

} // namespace kvx
