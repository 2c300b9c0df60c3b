// Default item names, symbol type words and the shared small elements.
#include "xfl/xfl_elements.h"
#include "xfl/xfl_names.h"

#include "exportkit/xml_element.h"
#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/sound/sound.h"
#include "model/text/text.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "model/value/color.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "model/video/video.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace {


// A library sprite: the type a sprite read back from a library stream has.
class LibrarySprite : public zelSprite {
public:
    // Runs after the zelSprite constructor and replaces its type tag. The object is still a
    // zelSprite in C++, so its row in the table below shows that names follow the tag and not the
    // class.
    LibrarySprite() { type = GObjLibrarySprite; }
};

// One row of the name table. The factory is a std::function so that lambdas returning different
// model classes fit one field, and the object is built when the loop reaches its row and freed at
// the end of that pass.
struct NamedObject {
    std::function<std::unique_ptr<zelObj>()> make;
    uint16_t id;
    // Empty for a type that has no default name.
    const char* itemName;
    const char* symbolType;
};

TEST(XflNames, DefaultItemNameAndSymbolTypeFollowTheObjectsType)
{
    // Declared before any model object is made, so it outlives the objects created in the loop.
    const ModelRun run;
    // Sounds and videos have a default name but no symbol type, while morph shapes and library
    // sprites have neither. The fallback word is compared letter for letter as it stands here.
    // 65535 is the largest id a 16-bit field holds.
    const NamedObject cases[] = {
        {[] { return std::make_unique<zelSound>(); }, 7, "sound 7", "unknow SymbolType"},
        {[] { return std::make_unique<zelVideo>(); }, 65535, "streamvideo 65535", "unknow SymbolType"},
        {[] { return std::make_unique<zelShape>(); }, 3, "shape 3", "graphic"},
        {[] { return std::make_unique<zelText>(); }, 12, "text 12", "graphic"},
        {[] { return std::make_unique<zelButton>(); }, 4, "button 4", "button"},
        {[] { return std::make_unique<zelSprite>(); }, 9, "sprite 9", "movie clip"},
        {[] { return std::make_unique<zelMorphShape>(); }, 5, "", "unknow SymbolType"},
        {[] { return std::make_unique<LibrarySprite>(); }, 6, "", "unknow SymbolType"},
    };
    for (const NamedObject& c : cases) {
        const std::unique_ptr<zelObj> object = c.make();
        object->characterId = c.id;
        EXPECT_EQ(kvx::MakeXflItemName(*object), c.itemName) << c.itemName;
        EXPECT_EQ(kvx::XflSymbolTypeName(*object), c.symbolType) << c.itemName;
    }
    // The same "word number" form for a caller that supplies the word itself instead of a model
    // object.
    EXPECT_EQ(kvx::MakeXflNumberedName("font", 3), "font 3");
}

// With sorting off the folder argument is ignored and the bare name comes back, without a leading
// slash.
TEST(XflNames, LibraryPathTakesTheKindsFolderOnlyWhenSorting)
{
    EXPECT_EQ(kvx::XflLibraryPath(kvx::XflShapeFolderName, "shape 3", true), "Shape/shape 3");
    EXPECT_EQ(kvx::XflLibraryPath(kvx::XflShapeFolderName, "shape 3", false), "shape 3");
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

TEST(XflElements, MatrixWritesAllSixTermsInTheToolsOrder)
{
    XmlElement parent("p");
    // Six different values, so that two swapped terms would show. The constructor's third and
    // fourth arguments come out as b and c, after d. The offsets are in twips and are divided by
    // 20: 30 becomes 1.50 and -1 becomes -0.05.
    kvx::BuildXflMatrixElement(zelMatrix(1.0f, 0.5f, 0.25f, -2.0f, 30, -1), parent);
    const XmlElement* matrix = parent.FindElement("matrix");
    // The pointers are dereferenced further down, so a missing element has to end the test here.
    ASSERT_NE(matrix, nullptr);
    ASSERT_NE(matrix->FindElement("Matrix"), nullptr);
    EXPECT_EQ(matrix->FindElement("Matrix")->Attributes(),
              (Attributes{{"a", "1.00000000"}, {"d", "0.50000000"}, {"b", "0.25000000"}, {"c", "-2.00000000"},
                          {"tx", "1.50"}, {"ty", "-0.05"}}));
}

TEST(XflElements, IdentityColorTransformWritesBlueBeforeGreen)
{
    XmlElement parent("p");
    // An identity transform is still written in full. Its multipliers are all 1 and its offsets
    // all 0, so the attribute names alone show the order.
    kvx::BuildXflColorElement(zelCxform(), parent);
    const XmlElement* color = parent.FindElement("color");
    ASSERT_NE(color, nullptr);
    ASSERT_NE(color->FindElement("Color"), nullptr);
    EXPECT_EQ(color->FindElement("Color")->Attributes(),
              (Attributes{{"alphaMultiplier", "1.00000000"},
                          {"redMultiplier", "1.00000000"},
                          {"blueMultiplier", "1.00000000"},
                          {"greenMultiplier", "1.00000000"},
                          {"alphaOffset", "0"},
                          {"redOffset", "0"},
                          {"blueOffset", "0"},
                          {"greenOffset", "0"}}));
}

TEST(XflElements, SolidColorAndColorAttributesWriteAlphaOnlyWhenNotOpaque)
{
    struct Case {
        zelColor color;
        Attributes expected;
        // The alpha text expected from the packed-colour path, or null for an opaque colour. It
        // has its own field because the last digits differ: 128/255 is 0.50196081 when held as a
        // float and 0.50196078 in double precision.
        const char* filterAlpha;
    };
    const Case cases[] = {
        {zelColor(0x12, 0xAB, 0x0F), {{"color", "#12AB0F"}}, nullptr},
        {zelColor(0, 0, 0, 0), {{"color", "#000000"}, {"alpha", "0.00000000"}}, "0.00000000"},
        {zelColor(255, 255, 255, 128), {{"color", "#FFFFFF"}, {"alpha", "0.50196081"}}, "0.50196078"},
    };
    for (const Case& c : cases) {
        XmlElement parent("p");
        kvx::BuildXflSolidColorElement(c.color, parent);
        ASSERT_NE(parent.FindElement("SolidColor"), nullptr);
        EXPECT_EQ(parent.FindElement("SolidColor")->Attributes(), c.expected);

        // The packed path should write the same attributes with the colour under the caller's
        // name, while "alpha" keeps its name.
        Attributes packed = c.expected;
        packed.front().first = "highlightColor";
        // An opaque colour has one attribute, so back() would be the colour itself; the null check
        // keeps it from being overwritten.
        if (c.filterAlpha) packed.back().second = c.filterAlpha;
        XmlElement element("Filter");
        // Packs alpha, blue, green, red from the high byte down: the first case becomes
        // 0xFF0FAB12. The casts make the shifts unsigned, as an alpha of 255 shifted by 24 does
        // not fit a signed 32-bit int.
        kvx::SetXflColorAttributes(element, "highlightColor",
                                   uint32_t(c.color.a) << 24 | uint32_t(c.color.b) << 16 | uint32_t(c.color.g) << 8 |
                                       c.color.r);
        EXPECT_EQ(element.Attributes(), packed);
    }
}

} // namespace

} // namespace kvx
