// Shape files applied to small movies: the images come in as new
// definitions, the shape is centred on the one it replaces.
#include "modify/engine/apply_replacements.h"
#include "modify/engine/shape_payload.h"

#include "model/object/data_keeper.h"
#include "model/shape/shape_file.h"
#include "model/shape/shape_parser.h"
#include "replace_fixtures.h"
#include "support/fixtures.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/bit_stream.h"
#include "swf/records/define_shape.h"
#include "swf/records/record_reader.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::Body;

// Bounds are given as xmin, xmax, ymin, ymax. The version has to match the tag code the caller
// puts on the body: 3 goes with 32 and 1 with 2.
Body ShapeBody(uint16_t id, kvx::TwipsRect bounds, const kvx::ShapeWithStyle& shape, int version = 3)
{
    kvx::DefineShapeRecord record;
    record.version = uint8_t(version);
    record.id = id;
    record.bounds = bounds;
    record.shape = shape;
    FBitStream out;
    kvx::WriteDefineShape(out, record);
    return out.TakeBytes();
}

// A whole tag, header included, as the shape file and FitShapeToTarget take it; WriteMovie wants
// bare bodies instead.
Body Tag(uint16_t code, const Body& body)
{
    FBitStream out;
    out.WriteTagHeader(code, body.size());
    Body tag = out.TakeBytes();
    tag.insert(tag.end(), body.begin(), body.end());
    return tag;
}

// A 100 x 100 twip square at the origin, filled with the bitmap of
// `bitmapId` (translated by 10, 20) and then a linear gradient.
kvx::ShapeWithStyle Square(uint16_t bitmapId)
{
    kvx::ShapeWithStyle shape;
    kvx::FillStyle bitmap;
    bitmap.type = kvx::FillType::kClippedBitmap;
    bitmap.bitmapId = bitmapId;
    bitmap.matrix.translateX = 10;
    bitmap.matrix.translateY = 20;
    kvx::FillStyle gradient;
    gradient.type = kvx::FillType::kLinearGradient;
    gradient.gradient.records = {{0, 0xFF000000}, {255, 0xFFFFFFFF}};
    shape.styles.fillStyles = {bitmap, gradient};
    // Style indexes count from 1 with 0 for none, so two fills need 2 bits.
    shape.shape.fillBits = 2;
    kvx::StyleChangeRecord start;
    start.moveTo = kvx::TwipsPoint{0, 0};
    // Picks the bitmap; no edge uses the gradient, but its matrix is still checked after a move.
    // The edges below are relative and lead back to the start, so shifting the square changes
    // moveTo and leaves them alone.
    start.fillStyle1 = 1;
    shape.shape.records = {start, kvx::StraightEdgeRecord{100, 0}, kvx::StraightEdgeRecord{0, 100},
                           kvx::StraightEdgeRecord{-100, 0}, kvx::StraightEdgeRecord{0, -100}};
    return shape;
}

// The layout of the body depends on the shape version, which is found from the tag code: 32 means
// version 3.
kvx::DefineShapeRecord ReadShape(const Body& body, uint16_t code)
{
    kvx::RecordReader in(body);
    return kvx::ReadDefineShape(in, kvx::DefineShapeVersion(code));
}

class ShapeFileApply : public ::testing::Test {
protected:
    // A movie of a shape (id 1) at (1000, 2000) - (1400, 2600) and another
    // definition of id `highest`.
    void WriteMovie(uint16_t highest)
    {
        // One default fill and no edges: the tests use the target's bounds, not its drawing.
        kvx::ShapeWithStyle plain;
        plain.styles.fillStyles.resize(1);
        test::WriteMovie(in(), 8,
                         {{32, ShapeBody(1, {1000, 1400, 2000, 2600}, plain)},
                          {2, ShapeBody(highest, {0, 10, 0, 10}, plain, 1)},
                          {1, {}}});
        // Opening again frees the earlier parse, and targets found in it would dangle.
        movie_ = test::OpenMovie(in());
    }
    // A shape file of two images (ids 5 and 6) and the square filled with 5.
    fs::path WriteShapeFile(const std::string& name)
    {
        ShapeFileWriter file;
        file.AddTag(Tag(20, test::LosslessBody(5)));
        file.AddTag(Tag(20, test::LosslessBody(6)));
        file.AddTag(Tag(32, ShapeBody(7, {0, 100, 0, 100}, Square(5))));
        // EXPECT, since a fatal ASSERT returns without a value and cannot be used in a function
        // that returns a path.
        EXPECT_TRUE(file.WriteFile((dir_ / name).string()));
        return dir_ / name;
    }
    int32_t Apply(const CReplaceRecord& record)
    {
        return ApplyReplacements(*movie_, {record}, out().string(), &report_);
    }
    fs::path in() const { return dir_ / "in.swf"; }
    fs::path out() const { return dir_ / "out.swf"; }

    test::ScratchDir dir_;
    std::unique_ptr<CMySWFParse> movie_;
    ApplyReport report_;
};

TEST_F(ShapeFileApply, ImagesTakeIdsAfterTheHighestAndTheShapeIsCentredOnItsTarget)
{
    WriteMovie(40);
    const fs::path file = WriteShapeFile("square.ZLS");  // capitals are fine
    ASSERT_EQ(Apply(test::FileRecord(test::FindDefinition(*movie_, 1), ReplaceKindShape, file)), ApplyOk)
        << report_.error;

    const auto records = test::ListRecords(out());
    // Two images, the replaced shape, the other definition, ShowFrame and End.
    ASSERT_EQ(records.size(), 6u);  // End included
    // The images come ahead of every record of the source.
    std::vector<uint16_t> imageIds;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(records[i].code, 20);
        imageIds.push_back(uint16_t(records[i].body[0] | records[i].body[1] << 8));
    }
    // The order in which the images are written is left open; only the set of ids is fixed.
    std::sort(imageIds.begin(), imageIds.end());
    EXPECT_EQ(imageIds, (std::vector<uint16_t>{41, 43}));

    const auto& shapeRecord = records[2];
    const kvx::DefineShapeRecord shape = ReadShape(shapeRecord.body, shapeRecord.code);
    EXPECT_EQ(shape.id, 1);
    // Centre (50, 50) onto (1200, 2300).
    EXPECT_EQ(shape.bounds, (kvx::TwipsRect{1150, 1250, 2250, 2350}));
    ASSERT_FALSE(shape.shape.shape.records.empty());
    // The engine carries the styles of a shape with bitmaps in a first style change.
    const kvx::ShapeStyles* styles = &shape.shape.styles;
    size_t first = 0;
    if (styles->fillStyles.empty()) {
        styles = &*std::get<kvx::StyleChangeRecord>(shape.shape.shape.records[0]).newStyles;
        // The drawing then begins one record later.
        first = 1;
    }
    ASSERT_EQ(styles->fillStyles.size(), 2u);
    const uint16_t mapped = styles->fillStyles[0].bitmapId;
    EXPECT_TRUE(mapped == 41 || mapped == 43);
    // The shift is 1200 - 50 = 1150 across and 2300 - 50 = 2250 down, so the bitmap's own 10, 20
    // becomes 1160, 2270 and the gradient's 0, 0 becomes 1150, 2250.
    EXPECT_EQ(styles->fillStyles[0].matrix.translateX, 1160);
    EXPECT_EQ(styles->fillStyles[0].matrix.translateY, 2270);
    EXPECT_EQ(styles->fillStyles[1].matrix.translateX, 1150);
    EXPECT_EQ(styles->fillStyles[1].matrix.translateY, 2250);
    const auto& move = std::get<kvx::StyleChangeRecord>(shape.shape.shape.records[first]);
    ASSERT_TRUE(move.moveTo);
    EXPECT_EQ(move.moveTo->x, 1150);
    EXPECT_EQ(move.moveTo->y, 2250);
    EXPECT_EQ(std::get<kvx::StraightEdgeRecord>(shape.shape.shape.records[first + 1]).dx, 100);
}

TEST_F(ShapeFileApply, UnusableFilesFailWithResult3AndWriteNothing)
{
    // Ids are 16-bit, so above 65534 only 65535 is left, too few for the two images. That is why
    // even the intact square.zls must fail.
    WriteMovie(65534);
    const fs::path good = WriteShapeFile("square.zls");
    Body corrupt = test::ReadBytes(good);
    corrupt.resize(corrupt.size() - 3);
    test::WriteBytes(dir_ / "cut.zls", corrupt);
    test::WriteBytes(dir_ / "square.svg", test::ReadBytes(good));
    for (const char* name : {"square.zls", "cut.zls", "square.svg", "missing.zls"}) {
        const int32_t result = Apply(test::FileRecord(test::FindDefinition(*movie_, 1), ReplaceKindShape, dir_ / name));
        EXPECT_EQ(result, ApplyShapeUnusable) << name;
        // Nothing else creates out.swf in this directory, so its presence would mean that a failed
        // apply had written it.
        EXPECT_FALSE(fs::exists(out())) << name;
        EXPECT_FALSE(report_.error.empty()) << name;
    }
}

TEST_F(ShapeFileApply, RecordWithoutTargetAddsTheShapeWhereItStands)
{
    WriteMovie(40);
    const fs::path file = WriteShapeFile("square.zls");
    ASSERT_EQ(Apply(test::FileRecord(nullptr, ReplaceKindShape, file)), ApplyOk) << report_.error;
    const auto records = test::ListRecords(out());
    // The shape joins the two images ahead of the source's two definitions, ShowFrame and End;
    // nothing is replaced.
    ASSERT_EQ(records.size(), 7u);  // End included
    const auto& added = records[2];
    ASSERT_TRUE(kvx::DefineShapeVersion(added.code));
    const kvx::DefineShapeRecord shape = ReadShape(added.body, added.code);
    EXPECT_EQ(shape.bounds, (kvx::TwipsRect{0, 100, 0, 100}));
    // The file's own id 7 is not required here: the shape just needs an id that is nonzero and not
    // taken in the movie.
    EXPECT_NE(shape.id, 1);
    EXPECT_NE(shape.id, 40);
    EXPECT_NE(shape.id, 0);
}

TEST(FitShapeToTarget, TargetOfLengthZeroCentresOnTheOrigin)
{
    ModelRun run;
    CSWFParse parse;
    // Length zero gives no bounds to read, and the parse holds no file either. The target centre
    // is then 0, 0, so the shape's centre 200, 200 moves by -200 and 100 to 300 becomes -100 to
    // 100.
    const CSWFTag target(1, 32, 0, 0, 0);
    ReplacePayload payload;
    payload.target = &target;
    zelShapeParser parser;
    const Body tag = Tag(32, ShapeBody(7, {100, 300, 100, 300}, Square(0)));
    ASSERT_TRUE(FitShapeToTarget(parse, tag, parser, payload));
    const kvx::DefineShapeRecord shape = ReadShape(payload.body, uint16_t(payload.tagCode));
    EXPECT_EQ(shape.bounds, (kvx::TwipsRect{-100, 100, -100, 100}));
}

} // namespace

} // namespace kvx
