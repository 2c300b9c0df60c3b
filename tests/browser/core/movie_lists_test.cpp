#include "browser/core/movie_lists.h"
#include "swf/parse/swf_parse.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::SwfFixtureBuilder;

// A shape with no styles and an end record at once.
test::ByteVector EmptyShape(uint16_t id)
{
    return Bytes().U16(id).Raw(test::RectBytes(0, 200, 0, 200)).U8(0).U8(0).U8(0).U8(0);
}

// PlaceObject2 of a character with an instance name.
test::ByteVector PlaceNamed(uint16_t depth, uint16_t id, const char* name)
{
    return Bytes().U8(0x22).U16(depth).U16(id).Str(name);
}

TEST(MovieLists, NamedInstancesOnceWhereTheyArePlaced_LabelsByTheirFirstName)
{
    // Sprite 4 of two frames: the second labelled "inner" and placing "dot".
    const test::ByteVector spriteRecords = SwfFixtureBuilder()
                                               .ShowFrame()
                                               .Tag(43, Bytes().Str("inner"))
                                               .Tag(26, PlaceNamed(1, 2, "dot"))
                                               .ShowFrame()
                                               .End()
                                               .Records();
    SwfFixtureBuilder movie;
    movie.Tag(2, EmptyShape(2))
        .Tag(39, test::SpriteBody(4, 2, spriteRecords))
        .Tag(26, PlaceNamed(1, 4, "btn"))
        .Tag(43, Bytes().Str("start"))
        .Tag(43, Bytes().Str("again"))
        .ShowFrame()
        .Tag(26, PlaceNamed(2, 2, "other"))
        .ShowFrame()
        .End();
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseBytes(movie.Fws(), false));

    const std::vector<MovieListRow> instances = kvx::InstanceRows(parse.GetNamedInstanceFrames(), parse.GetRoot());
    const std::vector<MovieListRow> wanted = {
        {u"dot", u"shape 2", u"sprite 4, frame 2"},
        {u"btn", u"sprite 4", u"Main Movie, frame 1"},
        {u"other", u"shape 2", u"Main Movie, frame 2"},
    };
    EXPECT_EQ(instances, wanted);

    // The frame with two labels gives a row per label, both with its first.
    const std::vector<MovieListRow> labels = kvx::LabelRows(parse.GetFrameLabels());
    const std::vector<MovieListRow> wantedLabels = {
        {u"inner", u"sprite 4", u"frame 2"},
        {u"start", u"Main Movie", u"frame 1"},
        {u"start", u"Main Movie", u"frame 1"},
    };
    EXPECT_EQ(labels, wantedLabels);
}

} // namespace

} // namespace kvx
