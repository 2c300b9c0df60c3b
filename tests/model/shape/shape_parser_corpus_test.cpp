// Every shape of the real movies parses whole into the model, and every
// shortening of it ends the parse with "no tag" or "ran out" and no read
// outside the bytes (the sanitizers watch).
#include "model/shape/shape_parser.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/bit_stream.h"
#include "swf/records/define_shape.h"

#include "model/support/corpus_parses.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace kvx {

namespace {

using ByteVector = std::vector<uint8_t>;

// The first `length` bytes of the body under a header that states that length.
ByteVector CutTag(uint16_t code, std::span<const uint8_t> body, size_t length)
{
    FBitStream tag;
    tag.WriteTagHeader(code, length);
    for (size_t i = 0; i < length; ++i) tag.WriteByte(body[i]);
    return tag.TakeBytes();
}

size_t StyleCount(const kvx::Shape& shape)
{
    size_t count = 0;
    for (const kvx::ShapeRecord& record : shape.records) {
        const auto* change = std::get_if<kvx::StyleChangeRecord>(&record);
        if (change && change->newStyles)
            count += change->newStyles->fillStyles.size() + change->newStyles->lineStyles.size();
    }
    return count;
}

TEST(ShapeParserCorpus, EveryShapeParsesAndEveryShorteningStopsCleanly)
{
    std::map<int, int> seen;
    for (const auto& [movie, parsed] : test::CorpusParses()) {
        const CMySWFParse& parse = *parsed;
        for (const CSWFTag* record : parse.GetRoot()->Children()) {
            const int version = kvx::DefineShapeVersion(record->tagCode);
            if (version == 0) continue;
            SCOPED_TRACE(movie.filename().string() + ": " + record->FormatLabel(true, false));
            ++seen[version];
            const std::span<const uint8_t> whole = parse.GetRecordBytes(*record);
            zelShape shape;
            ASSERT_EQ(zelShapeParser().ParseShape(whole, shape), ShapeParsed);

            // The model holds what the SWF layer's reader finds.
            kvx::RecordReader body(parse.GetRecordBody(*record));
            const kvx::DefineShapeRecord typed = kvx::ReadDefineShape(body, version);
            EXPECT_EQ(shape.fillStyles.size(), typed.shape.styles.fillStyles.size());
            EXPECT_EQ(shape.lineStyles.size(), typed.shape.styles.lineStyles.size());
            EXPECT_EQ(shape.records.size(), typed.shape.shape.records.size());
            size_t newStyles = 0;
            for (const auto& r : shape.records)
                if (r->Kind() == ShapeRecordStyleChange) {
                    const auto& change = static_cast<const zelShapeRecordChange&>(*r);
                    newStyles += change.newFillStyles.size() + change.newLineStyles.size();
                }
            EXPECT_EQ(newStyles, StyleCount(typed.shape.shape));

            // Cut bytes under the whole tag's header: its length runs past them.
            for (size_t length = 0; length < whole.size(); ++length) {
                zelShape cut;
                ASSERT_EQ(zelShapeParser().ParseShape(whole.first(length), cut), ShapeNoTag) << length;
            }
            // A body cut anywhere under a header that says so: the data runs out.
            const std::span<const uint8_t> bodyBytes = parse.GetRecordBody(*record);
            for (size_t length = 0; length < bodyBytes.size(); ++length) {
                zelShape cut;
                ASSERT_EQ(zelShapeParser().ParseShape(CutTag(record->tagCode, bodyBytes, length), cut),
                          ShapeDataRanOut)
                    << length;
            }
        }
    }
    for (const int version : {1, 2, 3, 4}) EXPECT_GT(seen[version], 0) << "no shape of version " << version;
}

} // namespace

} // namespace kvx
