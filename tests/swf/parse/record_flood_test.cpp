// Movies of millions of tiny records, a few kilobytes compressed: each is
// refused at the record or shown-character cap with the cap named, before
// memory grows with the flood.
#include "swf/parse/swf_parse.h"
#include "util/limits.h"

#include "movie_file.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::MovieFile;
using test::SwfFixtureBuilder;

constexpr uint16_t kDefineShape = 2;
constexpr uint16_t kPlaceObject2 = 26;
constexpr uint16_t kDefineSprite = 39;

ByteVector Record(uint16_t code, const ByteVector& body = {})
{
    return test::TagRecord(code, body);
}

// Shape 1, placed at depth 1: the floods below move it or show it.
SwfFixtureBuilder ShapeOnStage()
{
    SwfFixtureBuilder head;
    head.Tag(kDefineShape, Bytes().U16(1).Raw(test::RectBytes(0, 20, 0, 20)).U8(0).U8(0).U8(0));
    head.Tag(kPlaceObject2, Bytes().U8(0x02).U16(1).U16(1));
    return head;
}

const ByteVector kMove = Record(kPlaceObject2, Bytes().U8(0x01).U16(1));  // move depth 1
const ByteVector kShowFrame = Record(1);

std::string RecordCap(uint64_t cap)
{
    return "the movie holds more than " + std::to_string(cap) + " records, past the cap on records: it is not read";
}

TEST(RecordFlood, MillionsOfTinyRecords_AreRefusedAtTheCap_WithoutInflatingThemAll)
{
    const uint64_t cap = kvx::GetLimits().movieRecords.load();
    struct Case {
        const char* name;
        ByteVector record;
        uint64_t count;
    };
    const Case cases[] = {
        {"64 million moves", kMove, 64u << 20},
        {"256 million frames", kShowFrame, 256u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MovieFile file(test::CwsFlood(ShapeOnStage(), c.record, c.count, Record(0)));
        CMySWFParse parse;
        EXPECT_FALSE(parse.ParseFile(file.path(), false));
        EXPECT_EQ(parse.GetLoadError(), RecordCap(cap));
        EXPECT_EQ(parse.GetLoadFailure(), kvx::LoadFailure::Damaged);
    }
}

// The loader follows only the top-level records; those inside a sprite are
// counted by the walk, and the frames' shown characters too.
TEST(RecordFlood, FloodsInsideASpriteOrOfShownCharacters_AreRefusedByTheWalk)
{
    const kvx::ScopedLimit<uint64_t> records(kvx::GetLimits().movieRecords, 5000);
    const kvx::ScopedLimit<uint64_t> shown(kvx::GetLimits().shownCharacters, 20000);
    const auto spriteOf = [](uint64_t count) {
        // DefineSprite 5 whose body holds the flood and its End, then the movie's End.
        SwfFixtureBuilder head = ShapeOnStage();
        const uint32_t body = uint32_t(4 + count * kShowFrame.size() + 2);
        head.Raw(Bytes().U16(uint16_t(kDefineSprite << 6 | 0x3F)).U32(body).U16(5).U16(1));
        return test::CwsFlood(head, kShowFrame, count, Bytes().U16(0).U16(0));
    };
    struct Case {
        const char* name;
        ByteVector movie;
        std::string error;
    };
    SwfFixtureBuilder manyOnStage = ShapeOnStage();
    for (uint16_t depth = 2; depth <= 100; ++depth) manyOnStage.Tag(kPlaceObject2, Bytes().U8(0x02).U16(depth).U16(1));
    const Case cases[] = {
        {"frames in a sprite", spriteOf(1u << 20), RecordCap(5000)},
        {"100 characters shown in 4000 frames", test::CwsFlood(manyOnStage, kShowFrame, 4000, Record(0)),
         "the movie's frames show more than 20000 characters in all, past the cap on shown characters: it is not "
         "read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MovieFile file(c.movie, std::string(c.name) + ".swf");
        CMySWFParse parse;
        EXPECT_FALSE(parse.ParseFile(file.path(), false));
        EXPECT_EQ(parse.GetLoadError(), c.error);
    }

    // At the cap a movie still reads whole.
    const MovieFile atCap(test::CwsFlood(manyOnStage, kShowFrame, 200, Record(0)));
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseFile(atCap.path(), false)) << parse.GetLoadError();
    ASSERT_EQ(parse.GetRoot()->Frames().size(), 200u);
    EXPECT_EQ(parse.GetRoot()->Frames().back()->Characters().size(), 100u);
}

// A stream that inflates a thousand times its size is a bomb whatever its
// header declares: refused long before the inflated-movie cap.
TEST(RecordFlood, OneHugeRecordOfZeros_IsRefusedByItsRatio)
{
    SwfFixtureBuilder head;
    head.Raw(Bytes().U16(uint16_t(87 << 6 | 0x3F)).U32(0xF0000000));  // DefineBinaryData of 4 GB
    ByteVector movie = {'C', 'W', 'S', 10, 0xFF, 0xFF, 0xFF, 0xFF};
    const ByteVector stream = test::ZlibStreamOfZeros(512, head.Body());
    movie.insert(movie.end(), stream.begin(), stream.end());
    const MovieFile file(movie);
    CMySWFParse parse;
    EXPECT_FALSE(parse.ParseFile(file.path(), false));
    EXPECT_EQ(parse.GetLoadError().rfind("the compressed movie inflates to more than 256 times its size", 0), 0u)
        << parse.GetLoadError();
    EXPECT_EQ(parse.GetBufferSize(), 0u);
}

} // namespace

} // namespace kvx
