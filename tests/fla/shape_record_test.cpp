/*
 * Checks how a zelShape is turned into FLA edge data and into a whole shape record. The edge cases
 * build a list of style changes and edges, run WriteShapeEdges and compare both the bytes and the
 * returned count. The fixture tests write a complete CFLAShape through a class tag table at
 * version 10, then look at the edge count, the fill styles and the end of the record. They also
 * read the error state of the stream, which the fixture keeps after writing.
 */
#include "fla/class_tag_table.h"
#include "fla/fla_shape.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "model/shape/shape.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

std::unique_ptr<zelShapeRecordChange> Styles(int32_t line, int32_t fill0, int32_t fill1)
{
    auto change = std::make_unique<zelShapeRecordChange>();
    // The three state flags mark the styles as present, so a style of 0 is an explicit "none" and
    // not an unchanged value.
    change->stateLineStyle = change->stateFillStyle0 = change->stateFillStyle1 = 1;
    change->lineStyle = line, change->fillStyle0 = fill0, change->fillStyle1 = fill1;
    return change;
}

// The count comes back through the reference, so callers may read it only after this call has
// returned.
ByteVector EdgesOf(const zelShape& shape, uint32_t& count)
{
    kvx::FlaStream stream;
    count = kvx::WriteShapeEdges(stream, shape);
    return stream.Bytes();
}

TEST(FlaShapeEdges, PointEncodingsAndStyleForms)
{
    // The first byte of an edge holds flags that tell how its styles and points are stored. A
    // coordinate up to 127 twips is a 16-bit value of twips * 256: 127 gives 00 7F and 2 gives
    // 512. 128 * 256 no longer fits, so the word form stores twips * 2: 128 gives 00 01. 16384 * 2
    // overflows in turn, and the long form stores 16384 * 256 in 32 bits, 00 00 40 00.
    struct Case {
        const char* what;
        std::function<void(zelShape&)> build;
        uint32_t count;
        ByteVector bytes;
    };
    const Case cases[] = {
        {"no records", [](zelShape&) {}, 0, {}},
        {"first edge without a style change: no start, no styles; (127, -127) in the byte form",
         [](zelShape& s) { s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(127, -127)); }, 1,
         {0x10, 0x00, 0x7F, 0x00, 0x81}},
        {"(128, 0) in the word form",
         [](zelShape& s) { s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(128, 0)); }, 1,
         {0x30, 0x00, 0x01, 0x00, 0x00}},
        {"(16384, 0) in the long form",
         [](zelShape& s) { s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(16384, 0)); }, 1,
         {0x20, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"a 2-twip edge is 512",
         [](zelShape& s) { s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(2, 0)); }, 1,
         {0x10, 0x00, 0x02, 0x00, 0x00}},
        {"styles 255, 0, 0 as bytes; a style change without move starts at (0, 0)",
         [](zelShape& s) {
             // 255 is the largest style index that fits a byte. Flags D1 are followed by three
             // style bytes, the start point (0, 0) and the edge.
             s.records.push_back(Styles(255, 0, 0));
             s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(1, 0));
         },
         1, {0xD1, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {"styles 256, 0, 0 as words",
         [](zelShape& s) {
             // One index above 255 widens the three styles to 16 bits, and the flag 0x80 is gone:
             // 51 instead of D1.
             s.records.push_back(Styles(256, 0, 0));
             s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(1, 0));
         },
         1, {0x51, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {"moves add up into the start point; a curve whose deltas cancel is not written",
         [](zelShape& s) {
             auto move = std::make_unique<zelShapeRecordChange>();
             // The start point is (3, -1), written as 00 03 00 FF.
             move->stateMoveTo = 1, move->moveX = 3, move->moveY = -1;
             s.records.push_back(std::move(move));
             // Ends where it began, so it adds neither bytes nor a count, and the start point
             // stays in place for the next curve.
             s.records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(5, 5, -5, -5));
             // The end point is stored relative to the start of the curve, not to its control
             // point: (1, 0) + (1, 1) gives (2, 1).
             s.records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(1, 0, 1, 1));
         },
         1, {0xD5, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0xFF, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01}},
    };
    for (const Case& c : cases) {
        zelShape shape;
        c.build(shape);
        uint32_t count = 0;
        EXPECT_EQ(EdgesOf(shape, count), c.bytes) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
}

// Holds the version and the stream for one test. The version is declared first, so it is set
// before the stream exists and stays until the stream is gone.
class FlaShapeRecord : public ::testing::Test {
protected:
    // Writes through WriteObject, so the class tag comes first. The stream is a member and keeps
    // growing, so a second call in one test would return both records.
    ByteVector Written(const zelShape& shape)
    {
        kvx::CFlaClassTagTable table(stream);
        kvx::CFLAShape record(shape);
        table.WriteObject(record);
        return stream.Bytes();
    }
    kvx::ScopedFlaTargetVersion version{10};
    kvx::FlaStream stream;
};

TEST_F(FlaShapeRecord, EdgeCountIsPatchedAfterTheStyles)
{
    zelShape shape;
    auto fill = std::make_unique<zelFillStyle>();
    fill->type = FillSolid;
    fill->color = zelColor(1, 2, 3, 4);
    shape.fillStyles.push_back(std::move(fill));
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(1, 0));
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 1));
    // The two edges are known only once they have been written, yet their count stands before the
    // styles and the edges. The value 2 at offset 55 shows that the field was filled in
    // afterwards.
    const ByteVector bytes = Written(shape);
    // Class tag (16 bytes), lead 3, no children, no point, 0 0, shape version, identity, 5.
    constexpr size_t kCount = 16 + 1 + 2 + 8 + 2 + 1 + 24 + 1;
    // Makes sure the count field is inside the buffer before iterators are formed from it.
    ASSERT_GT(bytes.size(), kCount + 4);
    EXPECT_EQ(bytes[16], 3);
    EXPECT_EQ(bytes[kCount - 1], 5);
    EXPECT_EQ(ByteVector(bytes.begin() + kCount, bytes.begin() + kCount + 4), (ByteVector{2, 0, 0, 0}));
    // One fill: its colour and the solid form; no line styles.
    EXPECT_EQ(ByteVector(bytes.begin() + kCount + 4, bytes.begin() + kCount + 14), (ByteVector{1, 0, 1, 2, 3, 4, 0, 0, 0, 0}));
    // The record ends with 0 and an int32 0.
    EXPECT_EQ(ByteVector(bytes.end() - 5, bytes.end()), (ByteVector{0, 0, 0, 0, 0}));
}

TEST_F(FlaShapeRecord, UnknownFillTypeKeepsTheRecordAligned)
{
    zelShape shape;
    auto fill = std::make_unique<zelFillStyle>();
    // A type without a form of its own is written as a solid fill in the default colour 0, 0, 0,
    // FF. Leaving it out while the fill count says 1 would shift whatever follows.
    fill->type = 9;
    shape.fillStyles.push_back(std::move(fill));
    const ByteVector bytes = Written(shape);
    // Fill count, colour, the solid form (u16 0), then the line-style count and the record's end.
    EXPECT_EQ(ByteVector(bytes.end() - 15, bytes.end()), (ByteVector{1, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(stream.Failed());
}

TEST_F(FlaShapeRecord, TooManyStylesFailTheStream)
{
    zelShape shape;
    // The <= makes 65,536 styles, one more than a 16-bit count can hold.
    for (size_t i = 0; i <= 0xFFFF; ++i) shape.fillStyles.push_back(std::make_unique<zelFillStyle>());
    Written(shape);
    // The returned bytes are ignored; the failure is kept in the fixture's stream, along with a
    // message that names the limit.
    EXPECT_TRUE(stream.Failed());
    EXPECT_NE(stream.Error().find("65,535"), std::string::npos) << stream.Error();
}

} // namespace

} // namespace kvx
