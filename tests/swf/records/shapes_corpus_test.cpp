// Every shape of the real movies: its reader takes the body exactly, and
// what the writer makes of the value reads as the same value. (The movies
// hold no morph shapes.)
#include "swf/parse/swf_parse.h"
#include "swf/records/define_shape.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace kvx {

namespace {

TEST(ShapesCorpus, EveryShapeReadsWholeAndRoundTrips)
{
    std::map<int, int> seen;
    for (const auto& movie : test::CorpusMovies()) {
        CMySWFParse parse;
        if (!parse.ParseFile(movie.string(), false)) continue;  // the LZMA movie, checked elsewhere
        for (const CSWFTag* record : parse.GetRoot()->Children()) {
            const int version = kvx::DefineShapeVersion(record->tagCode);
            if (version == 0) continue;
            SCOPED_TRACE(movie.filename().string() + ": " + record->FormatLabel(true, false));
            ++seen[version];
            kvx::RecordReader body(parse.GetRecordBody(*record));
            const kvx::DefineShapeRecord shape = kvx::ReadDefineShape(body, version);
            EXPECT_TRUE(body.AtEnd() && !body.Overran()) << "read " << body.Position() << " of " << body.Size();

            FBitStream out;
            kvx::WriteDefineShape(out, shape);
            const std::vector<uint8_t> written = out.TakeBytes();
            kvx::RecordReader again(written.data(), written.size());
            EXPECT_TRUE(kvx::ReadDefineShape(again, version) == shape);
            EXPECT_TRUE(again.AtEnd() && !again.Overran());
        }
    }
    for (const int version : {1, 2, 3, 4}) EXPECT_GT(seen[version], 0) << "no shape of version " << version;
}

} // namespace

} // namespace kvx
