// Display lists no authoring tool makes: sprites and buttons that show
// themselves, sprites that show each other, sprites showing what is defined
// later, and sprites nested one past the nesting cap. Every command reads and
// writes them in bounded time and stack; the sanitizers stop the batch on any
// fault (a stack overflow, a record used as a type it is not).
#include "support/fixtures.h"
#include "support/output_lines.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"
#include "util/limits.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::SwfFixtureBuilder;

constexpr uint16_t kDefineShape = 2;
constexpr uint16_t kDefineButton2 = 34;
constexpr uint16_t kPlaceObject2 = 26;
constexpr uint16_t kDefineSprite = 39;

ByteVector ShapeTag(uint16_t id)
{
    return Bytes().U16(id).Raw(test::RectBytes(0, 200, 0, 200)).U8(0).U8(0).U8(0);
}

ByteVector Place(uint16_t depth, uint16_t id)
{
    return test::TagRecord(kPlaceObject2, Bytes().U8(0x02).U16(depth).U16(id));
}

// A one-frame sprite showing `shown` at depth 1.
ByteVector SpriteShowing(uint16_t id, uint16_t shown)
{
    SwfFixtureBuilder inner;
    inner.Raw(Place(1, shown)).ShowFrame().End();
    return test::SpriteBody(id, 1, inner.Records());
}

// Up, over, down and hit states all show `shown`.
ByteVector ButtonShowing(uint16_t id, uint16_t shown)
{
    return Bytes().U16(id).U8(0).U16(0).U8(0x0F).U16(shown).U16(1).U8(0).U8(0).U8(0);
}

// Sprite 100 holds a place of shape 1; sprite 100 + k defines and shows
// sprite 100 + k - 1. The movie shows the outermost.
ByteVector NestedSprites(int levels)
{
    SwfFixtureBuilder level;
    level.Raw(Place(1, 1)).ShowFrame().End();
    for (int k = 0; k < levels; ++k) {
        const auto id = uint16_t(100 + k);
        SwfFixtureBuilder outer;
        outer.Tag(kDefineSprite, test::SpriteBody(id, 1, level.Records())).Raw(Place(1, id)).ShowFrame().End();
        level = outer;
    }
    return level.Records();
}

SwfFixtureBuilder WithShape()
{
    SwfFixtureBuilder movie;
    movie.Tag(kDefineShape, ShapeTag(1));
    return movie;
}

TEST(KorvexCliHostileDisplayList, EveryCommandEndsCleanly_OnSpritesAndButtonsThatShowThemselves)
{
    const int pastTheCap = kvx::GetLimits().spriteNesting.load() + 1;
    struct Case {
        const char* name;
        SwfFixtureBuilder movie;
    };
    std::vector<Case> cases = {
        {"self", WithShape().Tag(kDefineSprite, SpriteShowing(2, 2)).Raw(Place(1, 2)).ShowFrame().End()},
        {"cycle", WithShape()
                      .Tag(kDefineSprite, SpriteShowing(2, 3))
                      .Tag(kDefineSprite, SpriteShowing(3, 2))
                      .Raw(Place(1, 2))
                      .ShowFrame()
                      .End()},
        {"forward", SwfFixtureBuilder()
                        .Tag(kDefineSprite, SpriteShowing(2, 3))
                        .Tag(kDefineShape, ShapeTag(3))
                        .Raw(Place(1, 2))
                        .ShowFrame()
                        .End()},
        {"button", WithShape().Tag(kDefineButton2, ButtonShowing(4, 4)).Raw(Place(1, 4)).ShowFrame().End()},
        {"nested", WithShape().Raw(NestedSprites(pastTheCap))},
    };
    const test::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string movie = (dir / (std::string(c.name) + ".swf")).string();
        test::WriteFile(movie, c.movie.Fws());
        const auto out = [&](const char* name) { return (dir / (std::string(c.name) + "-" + name)).string(); };
        const std::vector<std::vector<std::string>> commands = {
            {"tags", movie},
            {"tree", movie},
            {"model", movie},
            {"render", movie, "--frame", "1", out("frame.png")},
            {"export-frame", movie, "1", out("export-frame.png")},
            {"export-swfs", movie, out("swfs")},
            {"replace", movie, out("same.swf")},
            {"export-movie", "fla", movie, out("movie.fla")},
            {"export-movie", "xfl", movie, out("xfl/movie.xfl")},
            {"export-movie", "xfl-zip", movie, out("movie.zip")},
            {"export-movie", "html5", movie, out("html5/movie.html")},
            {"export-movie", "svg", movie, out("movie.svg")},
        };
        const auto runs = test::RunBatch(KORVEX_CLI, commands);
        for (size_t i = 0; i < commands.size(); ++i)
            EXPECT_EQ(runs[i].exitCode, 0) << commands[i][0] << " " << commands[i][1] << ": " << runs[i].err;
    }
}

} // namespace

} // namespace kvx
