/*
 * Checks, byte for byte, how JPEG data stored in movies is turned into one stream. MergeJpegTables
 * puts a separate tables stream into an image, and NormalizeSwfJpeg does the like for data that
 * holds both streams or begins with a stray marker pair. Inputs are joined from short marker
 * sequences, and out starts non-empty so that failures must clear it.
 */
#include "codec_test_util.h"

#include "swf/codec/swf_jpeg.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

ByteVector Join(std::initializer_list<ByteVector> parts)
{
    ByteVector out;
    for (const ByteVector& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// These are real markers with filler behind them, not decodable segments; the tests compare bytes
// and decode nothing. The order matters, since kTables is built from kSoi and kEoi.
const ByteVector kSoi = {0xFF, 0xD8}, kEoi = {0xFF, 0xD9}, kSos = {0xFF, 0xDA};
const ByteVector kTables = Join({kSoi, {0xFF, 0xDB, 1, 2}, kEoi});
const ByteVector kHead = {0xFF, 0xC0, 3, 4};  // stands for the frame header
const ByteVector kScan = {5, 6, 7};

TEST(MergeJpegTables, PutsTheTablesBeforeTheStartOfScan)
{
    struct Case {
        const char* what;
        ByteVector tables, image;
        bool result;
        ByteVector out;
    };
    const ByteVector image = Join({kSoi, kHead, kSos, kScan, kEoi});
    // Tables that are empty or lack their end marker, and an image without its start and end
    // markers, leave the image as it is and still succeed. Only the image too short to hold both
    // markers fails.
    const Case cases[] = {
        {"tables and image", kTables, image, true, Join({kSoi, kHead, {0xFF, 0xDB, 1, 2}, kSos, kScan, kEoi})},
        {"no start of scan: before the end", kTables, Join({kSoi, kHead, kEoi}),
         true, Join({kSoi, kHead, {0xFF, 0xDB, 1, 2}, kEoi})},
        {"empty tables", {0xFF, 0xD8, 0xFF, 0xD9}, image, true, image},
        {"tables without their end marker", Join({kSoi, {0xFF, 0xDB, 1, 2}}), image, true, image},
        {"image not framed", kTables, Join({kHead, kSos, kScan}), true, Join({kHead, kSos, kScan})},
        {"image of 3 bytes", kTables, {0xFF, 0xD8, 0xFF}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteVector out = {9};
        EXPECT_EQ(MergeJpegTables(c.tables, c.image, out), c.result);
        EXPECT_EQ(out, c.out);
    }
}

TEST(NormalizeSwfJpeg, FindsTheJpegInWhatMoviesStore)
{
    struct Case {
        const char* what;
        ByteVector data;
        bool result;
        ByteVector out;
    };
    const ByteVector jpeg = Join({kSoi, kHead, kSos, kScan, kEoi});
    const ByteVector merged = Join({kSoi, kHead, {0xFF, 0xDB, 1, 2}, kSos, kScan, kEoi});
    // An end marker directly followed by a start marker is what separates streams; a lone FF D8
    // inside the data changes nothing. Two streams are merged only if the data ends with FF D9,
    // otherwise they come back unchanged.
    const Case cases[] = {
        {"a plain JPEG", jpeg, true, jpeg},
        {"stray FF D9 FF D8 in front", Join({kEoi, kSoi, jpeg}), true, jpeg},
        {"tables stream, then image stream", Join({kTables, jpeg}), true, merged},
        {"FF D8 inside the data, not after an end", Join({kSoi, kHead, kSoi, kScan, kEoi}), true,
         Join({kSoi, kHead, kSoi, kScan, kEoi})},
        {"two streams, the data not ending FF D9", Join({kTables, kSoi, kHead, kScan}), true,
         Join({kTables, kSoi, kHead, kScan})},
        {"not a JPEG", Join({{0x47, 0x49}, kHead, kScan, kEoi}), false, {}},
        {"7 bytes", {0xFF, 0xD8, 0xFF, 0xC0, 0, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ByteVector stored = c.data;
        ByteVector out = {9};
        EXPECT_EQ(NormalizeSwfJpeg(c.data, out), c.result);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(c.data, stored) << "the caller's bytes are never changed";
    }
}

} // namespace

} // namespace kvx
