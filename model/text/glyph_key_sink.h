// Where a static text puts its glyphs when the importer draws it as placed
// shapes rather than as a text: the frame clip of a one-frame sprite.
#pragma once

namespace kvx {

class zelCxform;
class zelMatrix;
class zelObj;

class zelGlyphKeySink {
public:
    // A new placement of the glyph shape with the matrix and colour transform.
    virtual void AddCharacterKey(zelObj* character, const zelMatrix& matrix, const zelCxform& cxform) = 0;

protected:
    ~zelGlyphKeySink() = default;
};

} // namespace kvx
