/*
 * Checks that a morph shape's tag body becomes a start shape and an end shape with matching
 * styles. SampleRecord builds a record, KeptBody writes it to SWF bytes without the id, and
 * MorphFixture parses those bytes with one image in the library. The record refers to that image
 * and to an id the library lacks, so both outcomes of a lookup are covered. The same body is also
 * cut at each shorter length, and a parsed morph is streamed and cloned, with the streamed bytes
 * serving as the measure of equality.
 */
#include "model/support/library_objects.h"
#include "model/support/model_streams.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "swf/records/bit_stream.h"
#include "swf/records/morph_shape.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

constexpr uint16_t kImageId = 3;

// A solid fill needs just the two colours; the type stays at the record's default.
kvx::MorphFillStyle SolidMorphFill(uint32_t start, uint32_t end)
{
    kvx::MorphFillStyle style;
    style.startColor = start;
    style.endColor = end;
    return style;
}

// A morph shape of both forms: a gradient, a bitmap of the library, a
// bitmap it lacks and a solid fill; two line styles; edges at both ends.
kvx::DefineMorphShapeRecord SampleRecord(uint8_t version)
{
    kvx::DefineMorphShapeRecord record;
    record.version = version;
    record.id = 12;
    // The record's bounds are ordered left, right, top, bottom, unlike the model's Rect of left,
    // top, right, bottom. The end bounds here are therefore expected as {-50, 10, 100, 400}.
    record.startBounds = {0, 200, 0, 100};
    record.endBounds = {-50, 100, 10, 400};
    kvx::MorphFillStyle gradient;
    gradient.type = kvx::FillType::kRadialGradient;
    gradient.startMatrix.translateX = 40;
    gradient.endMatrix.translateX = 80;
    gradient.gradient.spreadMode = 1;  // with the interpolation bit: the byte 0x52
    gradient.gradient.interpolationMode = 1;
    // Each entry pairs a start ratio and colour with an end ratio and colour. The first is red at
    // 0 in the start shape and green at 10 in the end shape.
    gradient.gradient.records = {{0, 0xFFFF0000, 10, 0xFF00FF00}, {255, 0x800000FF, 200, 0xFFFFFFFF}};
    record.fillStyles.push_back(gradient);
    kvx::MorphFillStyle bitmap;
    bitmap.type = kvx::FillType::kClippedBitmap;
    bitmap.bitmapId = kImageId;
    bitmap.startMatrix.scaleX = 20 << 16;
    record.fillStyles.push_back(bitmap);
    // push_back stored a copy, so the same variable can be reused for a second bitmap fill whose
    // id is not in the library.
    bitmap.bitmapId = 99;
    record.fillStyles.push_back(bitmap);
    record.fillStyles.push_back(SolidMorphFill(0xFF102030, 0x80405060));
    kvx::MorphLineStyle mitered;
    mitered.startWidth = 20;
    mitered.endWidth = 60;
    mitered.startColor = 0xFF000000;
    mitered.endColor = 0xFFFFFFFF;
    mitered.stroke.join = 2;
    mitered.stroke.miterLimit = 0x280;
    mitered.stroke.endCap = 2;
    mitered.stroke.noHScale = true;
    record.lineStyles.push_back(mitered);
    kvx::MorphLineStyle filled;
    filled.startWidth = 40;
    filled.endWidth = 40;
    // A line with its own fill exists in the second form of the tag alone, so the first form gets
    // plain colours.
    if (version == 2) filled.fill = SolidMorphFill(0xFF00FF00, 0xFF0000FF);
    record.lineStyles.push_back(filled);
    kvx::StyleChangeRecord move;
    move.moveTo = kvx::TwipsPoint{10, 20};
    move.fillStyle1 = 1;
    move.lineStyle = 2;
    // Three bits hold indexes up to 7 and two bits up to 3, enough for the four fills and two
    // lines above.
    record.startEdges.fillBits = 3;
    record.startEdges.lineBits = 2;
    record.startEdges.records = {move, kvx::StraightEdgeRecord{100, 0}, kvx::CurvedEdgeRecord{10, 10, 20, -30}};
    record.endEdges = kvx::Shape{3, 2, {move, kvx::StraightEdgeRecord{0, 90}, kvx::CurvedEdgeRecord{-5, 5, 6, 7}}};
    return record;
}

// The record's body after its id, as the importer keeps it.
ByteVector KeptBody(const kvx::DefineMorphShapeRecord& record)
{
    FBitStream out;
    kvx::WriteDefineMorphShape(out, record);
    ByteVector bytes = out.TakeBytes();
    // The id is the first field of the tag and takes two bytes.
    bytes.erase(bytes.begin(), bytes.begin() + 2);
    return bytes;
}

// Members are initialised in the order they stand, so the run exists before the image is added to
// the library. The raw pointer serves for comparison and is not deleted here.
struct MorphFixture {
    ModelRun run;
    zelImage* image = test::AddToLibrary<zelImage>(kImageId);

    std::unique_ptr<zelMorphShape> Parse(const ByteVector& body, uint8_t form)
    {
        auto morph = std::make_unique<zelMorphShape>();
        // The form is set before parsing because the bytes do not say which of the two layouts
        // they have.
        morph->form = form;
        morph->SetTagBytes(body);
        morph->ParseFromSwf();
        return morph;
    }
};

TEST(MorphShape, BothFormsGiveShapesWithPairedStyles)
{
    for (const uint8_t form : {1, 2}) {
        SCOPED_TRACE("form " + std::to_string(form));
        MorphFixture fixture;
        const std::unique_ptr<zelMorphShape> morph = fixture.Parse(KeptBody(SampleRecord(form)), form);
        const zelShape& start = morph->StartShape();
        const zelShape& end = morph->EndShape();
        EXPECT_TRUE(start.morphPart && end.morphPart);
        EXPECT_EQ(start.bounds, (Rect{0, 0, 200, 100}));
        EXPECT_EQ(end.bounds, (Rect{-50, 10, 100, 400}));
        // The morph's own bounds are the union of both shapes: left -50 and bottom 400 come from
        // the end, top 0 and right 200 from the start.
        EXPECT_EQ(morph->bounds, (Rect{-50, 0, 200, 400}));

        ASSERT_EQ(start.fillStyles.size(), 4u);
        ASSERT_EQ(end.fillStyles.size(), 4u);
        const zelFillStyle& gradient = *start.fillStyles[0];
        EXPECT_EQ(gradient.type, FillRadialGradient);
        ASSERT_NE(gradient.gradient, nullptr);
        EXPECT_EQ(gradient.gradient->spreadMode, 1);
        EXPECT_EQ(gradient.gradient->interpolationMode, 1);
        EXPECT_EQ(gradient.gradientMatrix.translateX, 40);
        EXPECT_EQ(end.fillStyles[0]->gradientMatrix.translateX, 80);
        // The end matrix must reach both the fill style and the gradient it holds.
        EXPECT_EQ(end.fillStyles[0]->gradient->matrix.translateX, 80);
        ASSERT_EQ(end.fillStyles[0]->gradient->records.size(), 2u);
        EXPECT_EQ(gradient.gradient->records[1]->ratio, 255);
        // The colour 0x800000FF has its alpha in the top byte: half-transparent blue.
        EXPECT_EQ(gradient.gradient->records[1]->color, zelColor(0, 0, 255, 0x80));
        EXPECT_EQ(end.fillStyles[0]->gradient->records[0]->ratio, 10);
        EXPECT_EQ(end.fillStyles[0]->gradient->records[0]->color, zelColor(0, 255, 0));

        EXPECT_EQ(start.fillStyles[1]->type, FillClippedBitmap);
        EXPECT_EQ(end.fillStyles[1]->bitmap, fixture.image);
        // The record's 20 << 16 is fixed point with 16 fraction bits and becomes the plain number
        // 20.
        EXPECT_FLOAT_EQ(start.fillStyles[1]->bitmapMatrix.scaleX, 20);
        // An id without an image turns the fill into solid red in both shapes, so the style lists
        // stay paired and later indexes keep their meaning.
        for (const zelShape* shape : {&start, &end}) {
            EXPECT_EQ(shape->fillStyles[2]->type, FillSolid) << "a missing image shows red";
            EXPECT_EQ(shape->fillStyles[2]->color, zelColor(255, 0, 0));
        }
        EXPECT_EQ(end.fillStyles[3]->color, zelColor(0x40, 0x50, 0x60, 0x80));

        ASSERT_EQ(start.lineStyles.size(), 2u);
        const zelLineStyle& mitered = *start.lineStyles[0];
        EXPECT_EQ(mitered.width, 20);
        EXPECT_EQ(end.lineStyles[0]->width, 60);
        EXPECT_EQ(end.lineStyles[0]->color, zelColor(255, 255, 255));
        // Form 2 strokes in the model's coding; form 1 keeps the defaults.
        EXPECT_EQ(mitered.join, form == 2 ? 0 : zelLineStyle::kDefaultJoin);
        EXPECT_EQ(mitered.miterLimit, form == 2 ? 0x280 : zelLineStyle::kDefaultMiterLimit);
        EXPECT_EQ(mitered.cap, form == 2 ? 2 : zelLineStyle::kDefaultCap);
        EXPECT_EQ(mitered.scaleFlags, form == 2 ? 2 : 0);
        // The second line sets no stroke options, and it must end up with the same join, limit and
        // cap in both forms.
        const zelLineStyle& plain = *start.lineStyles[1];
        EXPECT_EQ(plain.join, 1);
        EXPECT_EQ(plain.miterLimit, 768);
        EXPECT_EQ(plain.cap, 1);
        if (form == 2) {
            ASSERT_NE(end.lineStyles[1]->fill, nullptr);
            EXPECT_EQ(end.lineStyles[1]->fill->color, zelColor(0, 0, 255));
        }

        ASSERT_EQ(start.records.size(), 3u);
        ASSERT_EQ(end.records.size(), 3u);
        const auto& move = static_cast<const zelShapeRecordChange&>(*start.records[0]);
        EXPECT_EQ(move.stateMoveTo, 1);
        EXPECT_EQ(move.moveY, 20);
        EXPECT_EQ(move.fillStyle1, 1);
        EXPECT_EQ(move.lineStyle, 2);
        // The record left this style unset, which the model keeps apart from a style set to 0.
        EXPECT_EQ(move.stateFillStyle0, 0);
        EXPECT_EQ(static_cast<const zelShapeRecordEdgeStraight&>(*end.records[1]).dy, 90);
        EXPECT_EQ(static_cast<const zelShapeRecordEdgeCurved&>(*end.records[2]).anchorDy, 7);

        std::vector<zelObj*> used;
        morph->GetUsedComponents(used);
        // The image fills a style in both shapes but is listed once, and the id without an image
        // adds nothing.
        EXPECT_EQ(used, std::vector<zelObj*>{fixture.image});
    }
}

TEST(MorphShape, CutBodiesStopInsideTheirBytes)
{
    MorphFixture fixture;
    const ByteVector body = KeptBody(SampleRecord(2));
    // Each length from 0 to one byte short of the whole is parsed. What was read before the cut
    // may remain, but no more than the four fills the body declares.
    for (size_t length = 0; length < body.size(); ++length) {
        // Its own copy, so that a read past the end shows.
        const std::unique_ptr<zelMorphShape> morph = fixture.Parse(ByteVector(body.begin(), body.begin() + length), 2);
        EXPECT_LE(morph->StartShape().fillStyles.size(), 4u) << length;
    }
}

TEST(MorphShape, StreamAndCloneKeepBothShapes)
{
    MorphFixture fixture;
    const std::unique_ptr<zelMorphShape> morph = fixture.Parse(KeptBody(SampleRecord(2)), 2);
    const ByteVector bytes = test::Streamed(*morph);
    zelMorphShape back;
    ASSERT_EQ(test::ReadBack(back, bytes), "");
    // Writing the object again and comparing bytes covers each streamed field of both shapes at
    // once.
    EXPECT_EQ(test::Streamed(back), bytes);

    const std::unique_ptr<zelObj> copy = morph->Clone();
    const auto& clone = dynamic_cast<const zelMorphShape&>(*copy);
    EXPECT_EQ(clone.form, 2);
    EXPECT_EQ(test::Streamed(clone), bytes);
    // Equal bytes would also come from two objects sharing their styles, so the pointers are
    // compared to show that the clone has its own.
    EXPECT_NE(clone.StartShape().fillStyles[0].get(), morph->StartShape().fillStyles[0].get());
}

} // namespace

} // namespace kvx
