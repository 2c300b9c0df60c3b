// Reads a static SVG drawing into SWF-writer definitions: shapes, edit
// texts, lossless bitmaps and sprites with their placements. Only a subset
// of SVG is understood; the rest is left out (and named in Diagnostics()).
// SVG files come from users: every count and depth is bounded and no input
// makes the reader loop without end.
#pragma once

#include "model/value/matrix.h"
#include "swf/write/basic_records.h"
#include "swf/write/fill_styles.h"
#include "swf/write/line_styles.h"
#include "swf/write/movie_writer.h"
#include "swf/write/place_object.h"
#include "swf/write/shape_tags.h"
#include "swf/write/sprite_tag.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

namespace kvx {

class ShapeFileWriter;

struct SvgPoint {
    int32_t x = 0, y = 0;
    friend bool operator==(const SvgPoint&, const SvgPoint&) = default;
};

// One quadratic piece: start, control and end point.
struct SvgQuadratic {
    SvgPoint start, control, end;
    friend bool operator==(const SvgQuadratic&, const SvgQuadratic&) = default;
};

// An SVG transform in pixels: x' = a x + c y + e, y' = b x + d y + f.
struct SvgTransform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // This transform after `inner` (inner applies to the point first).
    SvgTransform Then(const SvgTransform& inner) const;
};

class CSvgReader {
public:
    CSvgReader();
    ~CSvgReader();
    CSvgReader(const CSvgReader&) = delete;
    CSvgReader& operator=(const CSvgReader&) = delete;

    // Loads and walks the document at the UTF-8 path. False, with no
    // definitions, when it cannot be read, is not XML or has no "svg" element.
    bool ReadDocument(const std::string& utf8Path);
    // The same for the document's text.
    bool ReadDocumentText(std::string_view xml);

    // Reads the SVG file and writes its definitions as a shape file at
    // `outPath` (both UTF-8). False when the SVG cannot be read, holds more
    // definitions than a shape file can count, or the file cannot be written.
    bool LoadFile(const std::string& svgPath, const std::string& outPath);
    // Where a placement outside any group moves, tints or clips its
    // character, one more group holds all those placements: a shape file
    // keeps the placements of groups only.
    void GroupTopLevelPlacements();
    // Puts the definitions read into the shape file, in their order; false
    // when there are too many of them for its 16-bit count or its size.
    bool BuildShapeFile(ShapeFileWriter& file);

    const std::vector<std::unique_ptr<FDT>>& Definitions() const { return definitions_; }
    const std::vector<std::unique_ptr<FCTPlaceObject2>>& TopLevelPlacements() const { return topPlacements_; }
    // What the walk left out, one line each (unknown elements, too deep groups).
    const std::vector<std::string>& Diagnostics() const { return diagnostics_; }
    int32_t DocumentWidth() const { return documentWidth_; }
    int32_t DocumentHeight() const { return documentHeight_; }
    // Set when the document asked for more definitions than character ids exist.
    bool RanOutOfIds() const { return ranOutOfIds_; }

    // Attribute lookup. An absent element gives "".
    static std::string GetAttribute(const tinyxml2::XMLElement* element, std::string_view name);
    static std::string GetStyleProperty(std::string_view style, std::string_view name);
    // The element's own attribute, else that of the groups around it, the
    // nearest first.
    static std::string GetInheritedAttribute(const tinyxml2::XMLElement* element, std::string_view name);
    static std::string GetUrlId(std::string_view reference);

    // Values.
    static std::optional<FColor> ParseColor(std::string_view color, std::string_view opacity);
    // The next number from the cursor on, times the scale; the cursor moves
    // behind it. 0, with the cursor at the end, when there is none.
    static double ReadNumber(std::string_view& cursor, double scale);
    // A transform list (matrix, translate, scale, rotate, skewX, skewY, in
    // the order written); none when it names no function it can read.
    static std::optional<SvgTransform> ParseTransformList(std::string_view transform);
    // The list's scale and skew terms times `scale`, translations in twips.
    static std::optional<FMatrix> ParseMatrix(std::string_view transform, double scale);
    static zelMatrix ParseMatrixTransform(std::string_view transform);
    static FMatrix ToFMatrix(const zelMatrix& matrix);
    // The transform's scale and skew terms times `scale`, translations in twips.
    static FMatrix TransformMatrix(const SvgTransform& transform, double scale);
    static std::unique_ptr<FCTPlaceObject2> BuildPlaceObject(uint16_t depth, uint16_t id,
                                                             std::optional<FMatrix> matrix,
                                                             std::optional<FCXFormWAlpha> cxform, uint16_t clipDepth);
    // A colour transform that keeps the colours and multiplies alpha by the opacity.
    static FCXFormWAlpha OpacityTransform(double opacity);

    // Geometry, in twips (angles in radians).
    static std::array<SvgQuadratic, 4> CubicToQuadratics(SvgPoint p0, SvgPoint p1, SvgPoint p2, SvgPoint p3);
    static std::array<std::array<SvgPoint, 4>, 4> EllipseQuarterArcs(int32_t cx, int32_t cy, int32_t rx, int32_t ry);
    static double DirectionAngle(double x1, double y1, double x2, double y2);
    // Points of "points" in twips and their box grown by 10 twips; empty
    // without any.
    static std::vector<SvgPoint> ParsePoints(const tinyxml2::XMLElement* element, kvx::TwipsRect& bounds);
    // Dash and gap lengths in pixels; empty when the list draws no dashes
    // that end (a zero or negative length), which then draws a solid line.
    static std::vector<double> ParseDashList(std::string_view dashes);

private:
    struct Styles {
        std::unique_ptr<FAFillStyle> fill;
        std::unique_ptr<FALineStyle> line;
        bool extendedLine = false;
        std::optional<FCXFormWAlpha> cxform;
        bool HasFill() const { return fill != nullptr; }
        bool HasLine() const { return line != nullptr; }
    };
    struct Built {
        std::unique_ptr<FDT> definition;
        std::optional<FMatrix> matrix;
        std::optional<FCXFormWAlpha> cxform;
    };
    // The shape a clip path clips with: the key of its named definition and
    // its own transform.
    struct ClipShape {
        std::string key;
        SvgTransform transform;
    };
    struct PatternImage {
        std::unique_ptr<FDT> bitmap;  // until a fill first uses it
        uint16_t id = 0;
    };

    void Reset();
    bool Parse(tinyxml2::XMLDocument& document, std::string_view xml);
    bool Walk(const tinyxml2::XMLElement* root);
    void ReadElements(const tinyxml2::XMLElement* parent, FDTSprite* sprite, bool inDefinitions, int depth);
    void ReadGroup(const tinyxml2::XMLElement* group, FDTSprite* sprite, int depth);
    Built BuildElement(const tinyxml2::XMLElement* element, std::string_view name);
    // Places the character at the sprite's next depth (outside any group
    // when the sprite is null).
    void Place(uint16_t id, std::optional<FMatrix> matrix, std::optional<FCXFormWAlpha> cxform, uint16_t clipDepth,
               FDTSprite* sprite);
    uint16_t NextDepth(FDTSprite* sprite) const;
    void RegisterGradient(const tinyxml2::XMLElement* element);
    void RegisterPattern(const tinyxml2::XMLElement* element);
    void RegisterFilter(const tinyxml2::XMLElement* element);
    void RegisterClipPath(const tinyxml2::XMLElement* element);
    // Places the clip path's shape, in the coordinates `space` gives, so that
    // it masks the next placement into the sprite.
    void ApplyClip(const std::string& clipId, const SvgTransform& space, FDTSprite* sprite);
    // Room for one more character id; false (and noted) when they ran out.
    bool TakeId();

    // Shapes.
    Styles BuildStyles(const tinyxml2::XMLElement* element);
    std::unique_ptr<kvx::ShapeTagBase> BuildShape(Styles& styles, const kvx::TwipsRect& bounds);
    std::unique_ptr<FAFillStyle> BuildFillStyle(const tinyxml2::XMLElement* element);
    std::unique_ptr<FALineStyle> BuildLineStyle(const tinyxml2::XMLElement* element, bool& extended);
    std::unique_ptr<FAFillStyle> BuildUrlFill(std::string_view paint);
    std::unique_ptr<FAFillStyle> BuildGradientFill(const tinyxml2::XMLElement* gradient);
    static uint8_t ParseCapJoin(std::string_view value, bool join);
    Built BuildRect(const tinyxml2::XMLElement* element);
    Built BuildLine(const tinyxml2::XMLElement* element);
    Built BuildEllipse(const tinyxml2::XMLElement* element, bool circle);
    Built BuildPolyShape(const tinyxml2::XMLElement* element, bool polyline);
    Built BuildUse(const tinyxml2::XMLElement* element);
    // The points as a shape with the styles of `styled`; closed adds the
    // first point again at the end.
    Built BuildPolygon(const tinyxml2::XMLElement* styled, std::vector<SvgPoint> points,
                       const kvx::TwipsRect& bounds, bool closed);
    Built BuildPath(const tinyxml2::XMLElement* element);
    static void AddPolygon(kvx::ShapeTagBase& shape, const std::vector<SvgPoint>& points, bool fill, bool line);
    static void AddDashedLine(kvx::ShapeTagBase& shape, const std::vector<double>& dashes, double fromX,
                              double fromY, double toX, double toY);

    // Texts and images.
    Built BuildText(const tinyxml2::XMLElement* element);
    Built BuildImage(const tinyxml2::XMLElement* element);
    // The bitmap of the element's data reference; its size in pixels too
    // when asked.
    std::unique_ptr<FDT> DecodeImageHref(const tinyxml2::XMLElement* element, uint32_t* width = nullptr,
                                         uint32_t* height = nullptr);
    // Takes the pixels, so they end with the call.
    std::unique_ptr<FDT> MakeBitmapTag(std::vector<uint8_t> pixels, int bitsPerPixel, uint32_t width,
                                       uint32_t height, std::span<const uint8_t> palette);

    FMovieWriter ids_;  // only its character-id counter is used
    uint32_t idsTaken_ = 0;
    bool ranOutOfIds_ = false;
    std::map<std::string, FMatrix> patternTransforms_;
    std::map<std::string, PatternImage> patternImages_;
    std::map<std::string, const tinyxml2::XMLElement*> gradients_;
    std::vector<std::unique_ptr<FDT>> definitions_;
    std::vector<std::unique_ptr<FCTPlaceObject2>> topPlacements_;
    std::map<std::string, const tinyxml2::XMLElement*> filters_;
    std::map<std::string, std::unique_ptr<FDT>> namedDefinitions_;
    std::map<std::string, const tinyxml2::XMLElement*> namedElements_;
    std::map<std::string, ClipShape> clipPaths_;
    // Clip shapes already in the definition list, by key, with their ids.
    std::map<std::string, uint16_t> placedClips_;
    // The last depth used in each sprite (null: outside any group).
    std::map<const FDTSprite*, uint16_t> depths_;
    // Some placement outside any group moves, tints or clips.
    bool topLevelPlaced_ = false;
    int32_t documentWidth_ = 0, documentHeight_ = 0;
    std::vector<std::string> diagnostics_;
};

// Converts the SVG file into a shape file at the output path (both UTF-16).
bool ConvertSvgToZls(const std::u16string& svgPath, const std::u16string& outPath);

} // namespace kvx
