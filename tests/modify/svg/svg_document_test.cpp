/*
 * Feeds small SVG texts to a reader and checks the definitions and placements it produces, in
 * twips of a twentieth of a pixel. The tests cover document size, unreadable input, groups,
 * inherited paint and clip paths. Ids are handed out as elements are entered, but a group's sprite
 * is written after its children, so the expected tag lists are not in id order. Notes on what was
 * left out are read from the reader's diagnostics.
 */
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_tags.h"

#include "swf/records/tag_code.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ReadSvg;
using test::SvgDocument;
using test::WrittenDefinitions;

TEST(SvgDocument, SizeUnitsTable)
{
    struct Case {
        const char* width;
        int32_t twips;
    };
    // A plain number counts pixels: 640 * 20 = 12800. Ten centimetres at 96 pixels to the inch are
    // 377.95 pixels, cut to 377, and 377 * 20 = 7540. A size far beyond the range gives 0.
    const Case cases[] = {{"10cm", 7540}, {"10.5cm", 7540}, {"100mm", 7540}, {"640", 12800}, {"640px", 12800},
                          {"1e30", 0}};
    for (const Case& c : cases) {
        CSvgReader reader;
        ReadSvg(reader, std::string("<svg width=\"") + c.width + "\" height=\"5\"/>");
        EXPECT_EQ(reader.DocumentWidth(), c.twips) << c.width;
        EXPECT_EQ(reader.DocumentHeight(), 100);
    }
    CSvgReader reader;
    ReadSvg(reader, "<svg/>");
    EXPECT_EQ(reader.DocumentWidth(), 0);
}

TEST(SvgDocument, UnreadableDocumentsGiveNoDefinitions)
{
    // In turn: no text, no markup, a tag closed out of order, and well-formed markup whose root is
    // not svg. Each must leave a diagnostic and no definitions.
    for (const char* text : {"", "not xml", "<svg><rect></svg>", "<html><rect width=\"5\"/></html>"}) {
        CSvgReader reader;
        EXPECT_FALSE(reader.ReadDocumentText(text)) << text;
        EXPECT_TRUE(reader.Definitions().empty());
        EXPECT_FALSE(reader.Diagnostics().empty());
    }
    CSvgReader reader;
    EXPECT_FALSE(reader.ReadDocument("/nonexistent/drawing.svg"));
}

TEST(SvgDocument, TenThousandNestedGroupsAreRefusedWithoutOverflow)
{
    std::string svg = "<svg>";
    for (int i = 0; i < 10000; ++i) svg += "<g>";
    // The rectangle at the bottom would become a definition if the whole depth were read, so an
    // empty list shows that the document was refused.
    svg += "<rect width=\"5\" height=\"5\"/>";
    for (int i = 0; i < 10000; ++i) svg += "</g>";
    svg += "</svg>";
    CSvgReader reader;
    reader.ReadDocumentText(svg);
    EXPECT_TRUE(reader.Definitions().empty());
}

TEST(SvgDocument, DefinitionsComeBeforeTheSpritesOfTheirGroupsAndUnknownElementsAreNamed)
{
    CSvgReader reader;
    ReadSvg(reader, SvgDocument("<rect width=\"5\" height=\"5\"/><g><circle r=\"3\"/><line x2=\"9\" stroke=\"red\"/>"
                                "</g><title>t</title>"));
    // The group takes id 2 on entry and its children 3 and 4, yet its sprite comes last because a
    // sprite can place only characters defined before it.
    EXPECT_EQ(test::TagList(WrittenDefinitions(reader)),
              "DefineShape3 1, DefineShape3 3, DefineShape3 4, DefineSprite 2");
    EXPECT_EQ(reader.Diagnostics(), std::vector<std::string>{"left out: title"});
    // The rectangle and the group are placed at the top level, at depths 1 and 2; the group's
    // children are placed inside the sprite.
    ASSERT_EQ(reader.TopLevelPlacements().size(), 2u);
    const auto place = test::PlacementOf(*reader.TopLevelPlacements()[1]);
    EXPECT_EQ(place.characterId, 2);
    EXPECT_EQ(place.depth, 2);
}

TEST(SvgDocument, GroupsPlaceTheirChildrenWithTransformOpacityAndHiddenChildrenLeftOut)
{
    CSvgReader reader;
    ReadSvg(reader, SvgDocument("<g transform=\"translate(10,20) scale(2)\" opacity=\"0.5\">"
                                "<rect width=\"5\" height=\"5\" transform=\"translate(10,20)\"/>"
                                "<rect width=\"5\" height=\"5\" display=\"none\"/>"
                                "<rect width=\"5\" height=\"5\" style=\"display:none\"/></g>"));
    const auto tags = WrittenDefinitions(reader);
    // The hidden rectangles give no definition, whether hidden by attribute or by style.
    EXPECT_EQ(test::TagList(tags), "DefineShape3 2, DefineSprite 1");
    const auto inside = test::SpritePlacements(tags[1]);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].characterId, 2);
    // The child keeps its own translation, 10 and 20 pixels as 200 and 400 twips. The group's
    // scale of 2 stands only in the group's placement, as 131072 in 16.16, or it would count
    // twice.
    EXPECT_EQ(inside[0].matrix, (SWFMatrix{65536, 0, 0, 65536, 200, 400}));
    const auto group = test::PlacementOf(*reader.TopLevelPlacements()[0]);
    EXPECT_EQ(group.matrix, (SWFMatrix{131072, 0, 0, 131072, 200, 400}));
    // The opacity goes into the alpha multiplier, just under half of 256, which stands for one.
    // The colours stay at 256.
    EXPECT_EQ(group.colorTransform.alphaMul, 127);
    EXPECT_EQ(group.colorTransform.redMul, 256);
}

TEST(SvgDocument, PaintIsInheritedFromEnclosingGroupsOnly)
{
    CSvgReader reader;
    ReadSvg(reader, SvgDocument("<g fill=\"red\"><g><rect width=\"5\" height=\"5\"/></g></g>"
                                "<rect width=\"5\" height=\"5\"/>"));
    const auto tags = WrittenDefinitions(reader);
    // Nested groups are written from the inside out: the rectangle 3, its group 2, then the outer
    // group 1.
    ASSERT_EQ(test::TagList(tags), "DefineShape3 3, DefineSprite 2, DefineSprite 1, DefineShape3 4");
    EXPECT_EQ(test::ShapeOf(tags[0]).shape.styles.fillStyles[0].color, 0xFFFF0000u);
    // The red must not outlast its group, so the last rectangle has SVG's default black.
    EXPECT_EQ(test::ShapeOf(tags[3]).shape.styles.fillStyles[0].color, 0xFF000000u);
}

// Each use of a clip path places its shape again, right below what it
// clips, in the coordinates of the element that uses it; nothing else
// falls under it.
TEST(SvgDocument, ClipPathShapeMasksEachUseAndOnlyIt)
{
    CSvgReader reader;
    ReadSvg(reader, SvgDocument("<defs><rect id=\"box\" width=\"5\" height=\"5\"/><rect width=\"1\" height=\"1\"/>"
                                "</defs><clipPath id=\"c\"><use xlink:href=\"#box\"/></clipPath>"
                                "<rect width=\"2\" height=\"2\"/>"
                                "<g clip-path=\"url(#c)\" transform=\"translate(10,0)\"><circle r=\"9\"/></g>"
                                "<circle r=\"9\" clip-path=\"url(#c)\"/>"));
    const auto tags = WrittenDefinitions(reader);
    // The clip path's shape has id 1 but is written at its first use, after the group's circle 5
    // and before the sprite 4. The second use places it again without another definition.
    EXPECT_EQ(test::TagList(tags), "DefineShape3 3, DefineShape3 5, DefineShape3 1, DefineSprite 4, DefineShape3 6");
    const auto& top = reader.TopLevelPlacements();
    ASSERT_EQ(top.size(), 5u);
    const auto first = test::PlacementOf(*top[1]);
    EXPECT_EQ(first.characterId, 1);
    EXPECT_EQ(first.depth, 2);
    // A mask at depth 2 with clip depth 3 covers depth 3 alone, the group. The second mask is
    // placed after it and ends at 5, the depth of the last circle.
    EXPECT_EQ(first.clipDepth, 3);
    // The mask takes on the group's translation of 10 pixels, or 200 twips, because it is placed
    // beside the group and not inside it.
    EXPECT_EQ(first.matrix.translateX, 200);
    EXPECT_EQ(test::PlacementOf(*top[2]).characterId, 4);
    const auto second = test::PlacementOf(*top[3]);
    EXPECT_EQ(second.characterId, 1);
    EXPECT_EQ(second.clipDepth, 5);
    EXPECT_EQ(test::PlacementOf(*top[4]).depth, 5);
    EXPECT_EQ(test::PlacementOf(*top[0]).clipDepth, 0);
}

// A clip path may hold its shape itself; a use of one not defined is named.
TEST(SvgDocument, ClipPathWithItsOwnShapeClips)
{
    CSvgReader reader;
    ReadSvg(reader, SvgDocument("<clipPath id=\"c\"><circle r=\"4\" transform=\"translate(1,2)\"/><rect/></clipPath>"
                                "<rect width=\"5\" height=\"5\" clip-path=\"url(#c)\"/>"
                                "<rect width=\"5\" height=\"5\" clip-path=\"url(#none)\"/>"));
    EXPECT_EQ(test::TagList(WrittenDefinitions(reader)), "DefineShape3 2, DefineShape3 1, DefineShape3 3");
    const auto clip = test::PlacementOf(*reader.TopLevelPlacements().at(0));
    EXPECT_EQ(clip.characterId, 1);
    EXPECT_EQ(clip.clipDepth, 2);
    // The clip shape's own transform is kept: 2 pixels down are 40 twips.
    EXPECT_EQ(clip.matrix.translateY, 40);
    // Neither note stops the import. The rectangle that names an unknown clip path is still
    // defined, as shape 3.
    EXPECT_EQ(reader.Diagnostics(), (std::vector<std::string>{"clip path c: only its first shape clips",
                                                              "clip path none is not defined before its use; nothing is clipped"}));
}

} // namespace

} // namespace kvx
