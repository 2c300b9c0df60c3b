/*
 * Builds shapes in memory and checks how they stream, copy, report the images they use and choose
 * a DefineShape version. Small helpers make single styles, and FillShape joins them into one shape
 * that the streaming, copying and image tests share. Streaming tests turn an object into bytes
 * with test::Streamed and feed these, whole or altered, to test::ReadBack, which returns the
 * reader's error text. Shapes own their styles and records but point to images owned elsewhere, so
 * an image has to outlive the shapes that use it.
 */
#include "model/support/model_streams.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvx {

namespace {

using test::ByteVector;

// Opaque unless told otherwise. The version cases rely on that, because an alpha below 255 by
// itself raises the version a shape needs.
std::unique_ptr<zelFillStyle> SolidStyle(uint8_t alpha = 255)
{
    auto fill = std::make_unique<zelFillStyle>();
    fill->type = FillSolid;
    fill->color = zelColor(10, 20, 30, alpha);
    return fill;
}

// The fill does not own the image. Null is accepted and gives a bitmap fill without an image,
// which some tests use on purpose.
std::unique_ptr<zelFillStyle> BitmapFill(zelImage* image)
{
    auto fill = std::make_unique<zelFillStyle>();
    fill->type = FillRepeatingBitmap;
    fill->bitmap = image;
    return fill;
}

// Leaves startCap at its default and sets just the model's cap. The LINESTYLE2 cases below set
// startCap themselves.
std::unique_ptr<zelLineStyle> Line(uint8_t cap, uint8_t join)
{
    auto line = std::make_unique<zelLineStyle>();
    line->width = 20;
    line->cap = cap;
    line->join = join;
    return line;
}

// A square with a style change holding new styles, a straight edge and a curve.
void FillShape(zelShape& shape, zelImage* image)
{
    shape.characterId = 3;
    shape.fillStyles.push_back(SolidStyle());
    // The same image is used again in the style change's new fills, so tests can check both places
    // and see that it is reported once.
    shape.fillStyles.push_back(BitmapFill(image));
    shape.lineStyles.push_back(Line(0, 0));
    auto change = std::make_unique<zelShapeRecordChange>();
    change->stateMoveTo = 1, change->moveX = -100, change->moveY = 200;
    // Values and their state flags are separate fields, so both have to be set. Style indexes
    // count from 1, which makes 2 the bitmap fill.
    change->stateFillStyle1 = 1, change->fillStyle1 = 2;
    change->stateNewStyles = 1;
    change->newFillStyles.push_back(BitmapFill(image));
    change->newLineStyles.push_back(Line(0, 0));
    shape.records.push_back(std::move(change));
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(300, 0));
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(10, 20, 30, 40));
    shape.morphPart = true;
}

// The constructor takes the control point first, but the stream holds the anchor first, each value
// in four bytes, low byte first. The exact bytes are compared because a round trip alone would
// also pass if writer and reader shared a wrong order.
TEST(Shape, ACurvedEdgeStreamsItsAnchorFirst)
{
    const zelShapeRecordEdgeCurved curve(10, 20, 30, 40);
    const ByteVector bytes = test::Streamed(curve);
    EXPECT_EQ(bytes, (ByteVector{30, 0, 0, 0, 40, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0}));
    zelShapeRecordEdgeCurved read;
    ASSERT_EQ(test::ReadBack(read, bytes), "");
    EXPECT_EQ(read.controlDx, 10);
    EXPECT_EQ(read.controlDy, 20);
    EXPECT_EQ(read.anchorDx, 30);
    EXPECT_EQ(read.anchorDy, 40);
}

TEST(Shape, StreamRoundTripKeepsStylesRecordsAndTheMorphFlag)
{
    ModelRun run;
    // The image goes into the library so that reading can find it again: the fills read back are
    // expected to hold this very pointer, not a copy of the image.
    auto* image = static_cast<zelImage*>(
        zelDataKeeper::Instance().Library().AddComponent(std::make_unique<zelImage>(), true));
    image->characterId = 77;
    zelShape shape;
    FillShape(shape, image);
    const ByteVector bytes = test::Streamed(shape);
    zelShape read;
    ASSERT_EQ(test::ReadBack(read, bytes), "");
    // Streaming the result again compares everything the stream holds at once. The checks below
    // then look at single fields, which also catches a value that is written and read wrongly in
    // the same way.
    EXPECT_EQ(test::Streamed(read), bytes);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0]->Kind(), ShapeRecordStyleChange);
    const auto& change = static_cast<const zelShapeRecordChange&>(*read.records[0]);
    EXPECT_EQ(change.moveX, -100);
    EXPECT_EQ(change.fillStyle1, 2);
    ASSERT_EQ(change.newFillStyles.size(), 1u);
    EXPECT_EQ(change.newFillStyles[0]->bitmap, image);
    EXPECT_EQ(read.fillStyles[1]->bitmap, image);
    EXPECT_TRUE(read.morphPart);
}

TEST(Shape, ARecordOfAnUnknownKindFailsTheWholeRead)
{
    ModelRun run;
    zelShape shape;
    // With a single straight edge, the record is the last thing before the morph flag. The 13
    // bytes are four each for kind, dx and dy and one for the flag, so the change hits the low
    // byte of the kind.
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(1, 2));
    ByteVector bytes = test::Streamed(shape);
    // The record's kind sits 13 bytes from the end: kind, dx, dy, morph flag.
    bytes[bytes.size() - 13] = 7;
    zelShape read;
    const std::string error = test::ReadBack(read, bytes);
    EXPECT_NE(error.find("unknown kind 7"), std::string::npos) << error;
    // A failed read leaves no partial list of records behind.
    EXPECT_TRUE(read.records.empty());
}

TEST(Shape, HostileCountsAndTruncationsEndInReadErrors)
{
    ModelRun run;
    zelShape shape;
    FillShape(shape, nullptr);
    const ByteVector whole = test::Streamed(shape);
    // Cuts run from no bytes to one byte short of the whole. The full length is left out because
    // it would read without an error.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        zelShape read;
        EXPECT_NE(test::ReadBack(read, ByteVector(whole.begin(), whole.begin() + cut)), "") << cut;
    }
    zelShape empty;
    // An empty shape ends in three four-byte counts and the one-byte morph flag, 13 bytes in all,
    // so the fill style count starts 13 from the end. The bytes FF FF FF 7F, low byte first, make
    // the largest signed 32-bit number.
    ByteVector counts = test::Streamed(empty);
    counts[counts.size() - 13] = 0xFF;  // fill style count 0x7FFFFFFF
    counts[counts.size() - 12] = 0xFF;
    counts[counts.size() - 11] = 0xFF;
    counts[counts.size() - 10] = 0x7F;
    zelShape read;
    // The message has to name the count, which shows that the count itself was refused and not
    // some later read.
    EXPECT_NE(test::ReadBack(read, counts).find("fill style count 2147483647"), std::string::npos);
}

TEST(Shape, CopyAndCloneAreDeep)
{
    ModelRun run;
    zelImage image;
    zelShape shape;
    FillShape(shape, &image);
    shape.name = "Symbol 4";
    const std::unique_ptr<zelObj> clone = shape.Clone();
    // Clone returns the base type, so the cast also proves that the copy is a real zelShape.
    auto* copy = dynamic_cast<zelShape*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Symbol 4");
    EXPECT_TRUE(copy->morphPart);
    ASSERT_EQ(copy->records.size(), 3u);
    EXPECT_NE(copy->records[0].get(), shape.records[0].get());
    const auto& change = static_cast<const zelShapeRecordChange&>(*copy->records[0]);
    // The copy has to reach the styles nested in a style change, not just the records. It stops at
    // the image, which both shapes go on sharing.
    EXPECT_NE(change.newFillStyles[0].get(),
              static_cast<const zelShapeRecordChange&>(*shape.records[0]).newFillStyles[0].get());
    EXPECT_EQ(change.newFillStyles[0]->bitmap, &image);

    // The target starts with content of its own, to show that Copy replaces it: appending would
    // give 6 records and 4 fills.
    zelShape target;
    FillShape(target, nullptr);
    ASSERT_EQ(shape.Copy(&target), 1);
    EXPECT_EQ(target.records.size(), 3u);
    EXPECT_EQ(target.fillStyles.size(), 2u);
}

TEST(Shape, UsedComponentsAreTheImagesOfBitmapFillsEachOnce)
{
    zelImage a, b, c;
    zelShape shape;
    FillShape(shape, &a);
    // The expected order a, b, c follows the walk: fill styles, then the fills of line styles,
    // then new styles in the records. Image a occurs twice in the shape, and the null image is
    // skipped. The added change leaves stateNewStyles unset, yet its image c is found.
    shape.lineStyles[0]->fill = BitmapFill(&b);
    auto change = std::make_unique<zelShapeRecordChange>();
    change->newFillStyles.push_back(BitmapFill(&c));
    change->newFillStyles.push_back(BitmapFill(nullptr));
    shape.records.push_back(std::move(change));
    std::vector<zelObj*> used;
    shape.GetUsedComponents(used);
    EXPECT_EQ(used, (std::vector<zelObj*>{&a, &b, &c}));
}

// One row of the version table: build alters a newly made shape, and version is what
// GetDefineShapeVersion has to return for it.
struct VersionCase {
    const char* name;
    std::function<void(zelShape&)> build;
    int version;
};

TEST(Shape, DefineShapeVersionFollowsTheTagOrWhatTheStylesNeed)
{
    const VersionCase cases[] = {
        {"imported DefineShape2 with alpha",
         [](zelShape& s) {
             // An imported shape keeps the version of its tag: 22 gives 2, although alpha 10 would
             // need 3 in a shape without a tag. The morph flag is stronger still and gives 3 over
             // tag code 2.
             s.tagCode = 22;
             s.fillStyles.push_back(SolidStyle(10));
         },
         2},
        {"imported DefineShape4", [](zelShape& s) { s.tagCode = 83; }, 4},
        {"morph part", [](zelShape& s) { s.morphPart = true, s.tagCode = 2; }, 3},
        {"opaque solid fills", [](zelShape& s) { s.fillStyles.push_back(SolidStyle()); }, 1},
        {"300 opaque fills",
         [](zelShape& s) {
             // A plain count byte cannot hold 300, so version 2 is chosen for its longer count.
             for (int i = 0; i < 300; ++i) s.fillStyles.push_back(SolidStyle());
         },
         2},
        {"a semi-transparent fill",
         [](zelShape& s) {
             // Two needs meet here, 2 for the count and 3 for the alpha, and the higher one wins.
             for (int i = 0; i < 300; ++i) s.fillStyles.push_back(SolidStyle());
             s.fillStyles.push_back(SolidStyle(128));
         },
         3},
        {"a focal gradient",
         [](zelShape& s) {
             // The colour stays opaque, so the focal point alone accounts for the 4.
             auto fill = SolidStyle();
             fill->type = FillRadialGradient;
             fill->gradient = std::make_unique<zelGradient>();
             fill->gradient->focalPoint = 0x80;
             s.fillStyles.push_back(std::move(fill));
         },
         4},
        {"nine gradient colours",
         [](zelShape& s) {
             auto fill = SolidStyle();
             fill->type = FillLinearGradient;
             fill->gradient = std::make_unique<zelGradient>();
             // Versions below 4 hold at most eight gradient colours, so the ninth forces version
             // 4.
             for (int i = 0; i < 9; ++i) fill->gradient->records.push_back(std::make_unique<zelGradientRecord>());
             s.fillStyles.push_back(std::move(fill));
         },
         4},
        {"a round-capped opaque line", [](zelShape& s) { s.lineStyles.push_back(Line(0, 0)); }, 1},
        // Drawn in the editor: round, whatever the caps say in the model's coding.
        {"a line with the default caps", [](zelShape& s) { s.lineStyles.push_back(std::make_unique<zelLineStyle>()); },
         1},
        {"a LINESTYLE2 line without caps",
         [](zelShape& s) {
             s.lineStyles.push_back(Line(1, 0));
             s.lineStyles.back()->startCap = 1;
         },
         4},
        {"a LINESTYLE2 line with a mitred join",
         [](zelShape& s) {
             s.lineStyles.push_back(Line(0, 2));
             s.lineStyles.back()->startCap = 0;
         },
         4},
        {"new styles in a style change",
         [](zelShape& s) {
             auto change = std::make_unique<zelShapeRecordChange>();
             // The flag marks the change as carrying new styles, which DefineShape version 1
             // cannot hold.
             change->stateNewStyles = 1;
             change->newFillStyles.push_back(SolidStyle());
             s.records.push_back(std::move(change));
         },
         2},
        {"a transparent new style",
         [](zelShape& s) {
             auto change = std::make_unique<zelShapeRecordChange>();
             change->stateNewStyles = 1;
             change->newLineStyles.push_back(Line(0, 0));
             // Alpha counts in the lines of a style change too, and raises the 2 that new styles
             // need to 3.
             change->newLineStyles.back()->color.a = 0;
             s.records.push_back(std::move(change));
         },
         3},
    };
    for (const VersionCase& c : cases) {
        zelShape shape;
        c.build(shape);
        EXPECT_EQ(shape.GetDefineShapeVersion(), c.version) << c.name;
    }
}

} // namespace

} // namespace kvx
