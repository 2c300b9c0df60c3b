// Applying an empty list writes every movie again, uncompressed, record for
// record.
#include "modify/engine/apply_replacements.h"

#include "replace_fixtures.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Clears the header lengths in a copy, so that comparing two lists looks at depth, code and body
// alone. The writer chooses its own header form and may differ from the source there.
std::vector<test::ListedRecord> WithoutHeaderLengths(std::vector<test::ListedRecord> records)
{
    for (auto& r : records) r.headerLength = 0;
    return records;
}

// A short header keeps the length in 6 bits, and 63 there announces a separate 32-bit length: a
// body of 62 bytes fits a 2-byte header, one of 63 needs 6 bytes. The three codes are expected in
// the long form at any size.
bool NeedsLongHeader(const test::ListedRecord& r)
{
    return r.code == 19 || r.code == 36 || r.code == 76 || r.body.size() >= 63;
}

TEST(Resave, EveryRealMovieIsWrittenAgainUncompressedWithTheSameRecords)
{
    test::ScratchDir dir;
    const fs::path out = dir / "out.swf";
    int compared = 0;
    for (const fs::path& movie : test::CorpusMovies()) {
        SCOPED_TRACE(movie.filename().string());
        const auto source = test::OpenMovie(movie);
        ApplyReport report;
        const int32_t result = ApplyReplacements(*source, {}, out.string(), &report);
        if (test::ReadBytes(movie).at(0) == 'Z') {
            // LZMA movies are not read: refused, nothing written.
            EXPECT_EQ(result, ApplySourceUnreadable);
            // This holds only because each earlier round removed its output below.
            EXPECT_FALSE(fs::exists(out));
            continue;
        }
        ASSERT_EQ(result, ApplyOk) << report.error;
        const auto copy = test::OpenMovie(out);
        const auto bytes = test::ReadBytes(out);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "FWS");
        EXPECT_EQ(copy->GetVersion(), source->GetVersion());
        EXPECT_EQ(copy->GetStageRect(), source->GetStageRect());
        EXPECT_EQ(copy->GetFrameRate(), source->GetFrameRate());

        const auto written = test::ListRecords(out);
        EXPECT_EQ(WithoutHeaderLengths(written), WithoutHeaderLengths(test::ListRecords(movie)));
        for (const auto& r : written)
            if (r.depth == 0) {
                EXPECT_EQ(r.headerLength, NeedsLongHeader(r) ? 6u : 2u) << "code " << r.code;
            }
        fs::remove(out);
        ++compared;
    }
    // Refused movies are not counted, so a missing or nearly empty corpus fails here instead of
    // passing with nothing compared.
    EXPECT_GE(compared, 40);
}

TEST(Resave, SmallMoviesKeepTheirRecordsInEveryForm)
{
    struct Case {
        const char* name;
        bool compressed;
        std::vector<test::Rec> records;
    };
    const std::vector<test::Rec> sprite = {{1, {}}, {1, {}}};
    // The sprite that claims 7 frames holds two ShowFrame records, and the single-byte definition
    // is too short for a 16-bit id. Equal bodies on both sides show that the writer keeps such
    // oddities instead of correcting them.
    const std::vector<Case> cases = {
        {"compressed", true, {{9, {1, 2, 3}}, {20, test::LosslessBody(1)}, {1, {}}}},
        {"long header of a short body", false, {{76, {0, 0}}, {1, {}}}},
        {"sprite claiming other frames", false, {{39, test::SpriteBody(4, 7, sprite)}, {1, {}}}},
        {"sprite without End", false, {{39, test::SpriteBody(4, 2, sprite, false)}, {1, {}}}},
        {"sprite in a sprite", false,
         {{39, test::SpriteBody(5, 1, {{39, test::SpriteBody(4, 2, sprite)}, {1, {}}})}, {1, {}}}},
        {"definition of a single byte", false, {{2, {7}}, {1, {}}}},
        {"unknown record", false, {{200, {1, 2, 3, 4}}, {1, {}}}},
    };
    test::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = dir / "in.swf", out = dir / "out.swf";
        test::WriteMovie(in, 8, c.records, c.compressed);
        // The temporary parse lives until the full expression ends, so it outlasts the call.
        ASSERT_EQ(ApplyReplacements(*test::OpenMovie(in), {}, out.string()), ApplyOk);
        EXPECT_EQ(WithoutHeaderLengths(test::ListRecords(out)), WithoutHeaderLengths(test::ListRecords(in)));
    }
}

} // namespace

} // namespace kvx
