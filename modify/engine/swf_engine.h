// The model-to-SWF engine: turns model objects into the SWF writer's tag
// objects and adds them to a movie writer in dependency order (images
// before their shape, fonts before their text). Shape-file and text
// replacement build a writer with it and take the bodies they need.
//
// Ids flow through the model objects: an image's or font's character id is
// set when the engine emits it, and an object with an id is not emitted
// again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kvx {

class FAFillStyle;
class FALineStyle;
class FColor;
class FDTDefineText2;
class FGradient;
class FMatrix;
class FMovieWriter;
class FShape;
class FShapeRec;
class zelColor;
class zelFillStyle;
class zelFont;
class zelGradient;
class zelImage;
class zelLineStyle;
class zelMatrix;
class zelShape;
class zelShapeRecord;
class zelText;

class zelSWFEngine {
public:
    // The DefineShape (1 to 4) that the shape needs, after the images its
    // bitmap fills use; the shape tag's id, 0 when none could be made.
    static uint16_t BuildDefineShape(FMovieWriter& writer, zelShape& shape);
    // The image's id, emitting it first when it has none; 0 when its data
    // cannot be encoded.
    static uint16_t EmitImage(FMovieWriter& writer, zelImage& image);
    // A DefineFont2 of the font's built glyphs, in ascending code order;
    // its id, which is also stored in the font.
    static uint16_t BuildDefineFont(FMovieWriter& writer, zelFont& font);
    // A static text as DefineText2, a dynamic one as DefineEditText, each
    // after the fonts it needs.
    static void BuildTextRecords(FMovieWriter& writer, zelText& text);
    static uint16_t BuildStaticText(FMovieWriter& writer, zelText& text);
    static uint16_t BuildEditText(FMovieWriter& writer, zelText& text);
    // The text's glyphs as style and glyph records, each font named by the
    // id it holds; a new style record starts wherever font, height,
    // colour or position change.
    static void AddTextRecords(FDTDefineText2& tag, const zelText& text);

    static FColor MakeColor(const zelColor& color, bool alpha);
    static FMatrix MakeMatrix(const zelMatrix& matrix);
    // Extended gradients are focal with `focal` or a non-zero focal point.
    static std::unique_ptr<FGradient> MakeGradient(const zelGradient& gradient, bool alpha, bool extended,
                                                   bool focal = false);
    // Null for a fill of no known type.
    static std::unique_ptr<FAFillStyle> MakeFillStyle(const zelFillStyle& fill, bool alpha, bool extended);
    static std::unique_ptr<FALineStyle> MakeLineStyle(const zelLineStyle& line, bool alpha, bool extended);
    static std::unique_ptr<FShapeRec> MakeShapeRecord(const zelShapeRecord& record, bool alpha, bool extended);
    // One glyph's outline, without styles.
    static std::unique_ptr<FShape> MakeGlyphShape(const zelShape& glyph);
    // Whether any fill of the shape (its own, its lines' or new ones) is a
    // bitmap fill.
    static bool UsesImages(const zelShape& shape);
};

} // namespace kvx
