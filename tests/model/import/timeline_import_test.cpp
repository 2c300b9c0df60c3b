/*
 * Checks how placements, moves, labels, stream sound and actions turn into layers, frame clips and
 * keys. Most tests build a movie from tags, import it through ImportedTestMovie and compare the
 * layer names in order or the frame spans that Spans collects from a layer. Two go round that
 * path: the clip action test calls the importer's parser directly on raw blocks, and the test of
 * sprites in a cycle adds finished records to a parsed movie by hand.
 */
#include "import_movies.h"

#include "model/action/zel_action.h"
#include "model/import/swf_importer.h"
#include "model/sound/sound_instance.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::ImportedTestMovie;
using test::PlaceBody;
using test::ShapeBody;
using test::SwfFixtureBuilder;

using Names = std::vector<std::string>;

// The definitions come first, so that the placements a test appends refer to characters already
// defined.
SwfFixtureBuilder WithShapes(std::initializer_list<uint16_t> ids)
{
    SwfFixtureBuilder movie;
    for (const uint16_t id : ids) movie.Tag(TagCode::DefineShape, ShapeBody(id));
    return movie;
}

// Frames count from zero: {3, 2} covers frames 3 and 4.
struct ClipSpan {
    int start;
    int length;
    friend bool operator==(const ClipSpan&, const ClipSpan&) = default;
};

// With withKeysOnly set, a clip counts only if it has a key or a sound start whose kind is not 0,
// which drops the empty clips that fill gaps. Clips without a sound start are allowed, hence the
// null check.
std::vector<ClipSpan> Spans(const zelLayer& layer, bool withKeysOnly)
{
    std::vector<ClipSpan> spans;
    for (const auto& clip : layer.FrameClips())
        if (!withKeysOnly || !clip->Keys().empty() || (clip->soundStart && clip->soundStart->kind != 0))
            spans.push_back({clip->start, clip->length});
    return spans;
}

TEST(TimelineImport, EmptyStreamAndActionLayersGoAndContentLayersFollowDepth)
{
    SwfFixtureBuilder one = WithShapes({1});
    one.Tag(TagCode::PlaceObject2, PlaceBody(3, 1)).ShowFrame();
    EXPECT_EQ(ImportedTestMovie(one).LayerNames(), Names{"Layer 3"});

    SwfFixtureBuilder masks = WithShapes({1});
    // Depth 2 masks everything above it up to depth 5, so 3 and 4 become masked and 6 stays an
    // ordinary layer. Layers are listed from the highest depth down, with the mask ahead of the
    // layers it masks; a masked layer's name ends in the depth of its mask.
    masks.Tag(TagCode::PlaceObject2, PlaceBody(2, 1, 0, 5));
    for (const uint16_t depth : {3, 4, 6}) masks.Tag(TagCode::PlaceObject2, PlaceBody(depth, 1));
    masks.ShowFrame();
    const ImportedTestMovie masked(masks);
    EXPECT_EQ(masked.LayerNames(), (Names{"Layer 6", "Mask Layer 2", "Masked Layer 4 - 2", "Masked Layer 3 - 2"}));
    EXPECT_TRUE(masked.Root().FindLayer("Mask Layer 2")->IsMask());
    EXPECT_TRUE(masked.Root().FindLayer("Masked Layer 3 - 2")->IsMasked());
}

TEST(TimelineImport, MovesMakeOnePerFrameClipAndAStillFrameStartsATwoFrameClip)
{
    SwfFixtureBuilder movie = WithShapes({1});
    movie.Tag(TagCode::PlaceObject2, PlaceBody(1, 1)).ShowFrame();
    // The first frame shows x = 0, the next three show 20, 40 and 60, and the fifth changes
    // nothing. Frames 0 to 2 form the moving clip {0, 3}. Frame 3 still moves to 60, but it is the
    // state that frame 4 holds, so it opens the still clip {3, 2}.
    for (int32_t x : {20, 40, 60}) movie.Tag(TagCode::PlaceObject2, PlaceBody(1, 0, x)).ShowFrame();
    movie.ShowFrame();
    const ImportedTestMovie imported(movie);
    const zelLayer& layer = *imported.Root().FindLayer("Layer 1");
    EXPECT_EQ(Spans(layer, false), (std::vector<ClipSpan>{{0, 3}, {3, 2}}));
    const zelFrameClip& moving = *layer.FrameClips().front();
    EXPECT_TRUE(moving.IsMotionTween());
    EXPECT_TRUE(moving.Keys().front()->IsPerFrame());
    const zelFrameClip& still = *layer.FrameClips().back();
    EXPECT_TRUE(still.flags & FrameClipStatic);
    EXPECT_FALSE(still.Keys().front()->IsPerFrame());
    EXPECT_EQ(still.Keys().front()->GetCharacter(1)->matrix.translateX, 60);
}

// Frame numbers are 16 bits: frames past the last one are left out, not
// folded back onto the first frames (which split the layer's spans again
// and again, taking seconds per thousand frames).
TEST(TimelineImport, FramesPastTheLastNumberAreLeftOut)
{
    SwfFixtureBuilder movie = WithShapes({1});
    movie.Tag(TagCode::PlaceObject2, PlaceBody(1, 1));
    for (int frame = 0; frame < 70000; ++frame) movie.ShowFrame();
    const ImportedTestMovie imported(movie);
    // The frames kept are 0 to 65534, so the last 4465 of the 70000 are dropped. The shape never
    // changes, so one clip has to span them all.
    EXPECT_EQ(imported.Root().GetFrameCount(), 0xFFFF);
    EXPECT_EQ(Spans(*imported.Root().FindLayer("Layer 1"), false), (std::vector<ClipSpan>{{0, 0xFFFF}}));
}

TEST(TimelineImport, TwoLabelsOfOneFrameGoIntoTwoLabelLayers)
{
    SwfFixtureBuilder movie = WithShapes({1});
    movie.Tag(TagCode::PlaceObject2, PlaceBody(1, 1))
        .Tag(TagCode::FrameLabel, Bytes().Str("first"))
        .Tag(TagCode::FrameLabel, Bytes().Str("second"))
        .ShowFrame();
    const ImportedTestMovie imported(movie);
    // A frame clip has room for one label, so the second label of the same frame needs a layer of
    // its own. Label layers come ahead of the content, in the order of the records.
    EXPECT_EQ(imported.LayerNames(), (Names{"Label Layer", "Label Layer", "Layer 1"}));
    EXPECT_EQ(imported.Root().GetLayer(0)->FrameClips().front()->label, "first");
    EXPECT_EQ(imported.Root().GetLayer(1)->FrameClips().front()->label, "second");
}

TEST(TimelineImport, StreamBlocksWithAGapMakeTwoStreamClips)
{
    SwfFixtureBuilder movie;
    // Uncompressed 16-bit mono at 11 kHz, four samples a frame.
    movie.Tag(TagCode::SoundStreamHead, Bytes().U8(0x36).U8(0x36).U16(4));
    for (int frame = 0; frame < 25; ++frame) {
        // Blocks fall in frames 0 to 9 and 20 to 24. Each holds 8 bytes, which is four samples of
        // two bytes and matches the head.
        if (frame < 10 || frame >= 20) movie.Tag(TagCode::SoundStreamBlock, ByteVector(8, 0x10));
        movie.ShowFrame();
    }
    const ImportedTestMovie imported(movie);
    const zelLayer* stream = SWFImporter::FindStreamSoundLayer(imported.Root());
    ASSERT_NE(stream, nullptr);
    // Only clips with content are compared, so whatever fills frames 10 to 19 does not matter
    // here. Those frames still count towards the 25 below.
    EXPECT_EQ(Spans(*stream, true), (std::vector<ClipSpan>{{0, 10}, {20, 5}}));
    EXPECT_EQ(imported.Library().Components().size(), 2u) << "one sound per run";
    EXPECT_EQ(imported.Root().GetFrameCount(), 25);
}

TEST(TimelineImport, ClipActionsKeepEachEventAndSkipAKeyPressWithoutItsKey)
{
    struct Case {
        uint8_t version;
        ByteVector block;
        std::vector<uint32_t> events;
        std::vector<size_t> sizes;
    };
    // Clip event flags take 16 bits up to version 5 and 32 bits from version 6. After a zero word
    // and the union of all flags come the records of flags, size and bytes, closed by zero flags.
    // In the second block the key press 0x20000 has size 0, which leaves no room for its key code:
    // it is skipped, and the event 4 behind it must still be read with its one byte.
    const Case cases[] = {
        {5, Bytes().U16(0).U16(4).U16(4).U32(10).Fill(10, 0x07).U16(0), {4}, {10}},
        {6, Bytes().U16(0).U32(0x20004).U32(0x20000).U32(0).U32(4).U32(1).U8(0).U32(0), {4}, {1}},
    };
    for (const Case& c : cases) {
        // An empty movie is enough: the importer needs a parser that carries the version, and a
        // library.
        SwfFixtureBuilder empty;
        empty.Version(c.version);
        const ImportedTestMovie movie(empty);
        SWFImporter importer(movie.parser, movie.Library());
        zelAction actions;
        importer.ParseClipActions(c.block, actions);
        std::vector<uint32_t> events;
        std::vector<size_t> sizes;
        for (const auto& block : actions.blocks) {
            events.push_back(block.eventFlags);
            sizes.push_back(block.bytes.size());
        }
        EXPECT_EQ(events, c.events) << int(c.version);
        EXPECT_EQ(sizes, c.sizes) << int(c.version);
    }
}

// A parsed movie whose records are made by hand: two sprites that place
// each other, which no walk of a file produces.
class HandMadeMovie : public CMySWFParse {
public:
    // Parsing an empty movie first gives the base class a valid loaded state to add records to.
    HandMadeMovie() { EXPECT_TRUE(ParseBytes(SwfFixtureBuilder().Fws(), false)); }

    void AddSpritePlacing(uint16_t id, uint16_t placed)
    {
        auto sprite = std::make_unique<CSWFSpriteTag>(id, TagCode::DefineSprite, 0, 0, 0);
        auto frame = std::make_unique<CSWFFrame>();
        frame->AddCharacter(CSWFCharacter(std::make_shared<CSWFCharacterVal>(1, placed, 0, 0), true));
        sprite->AddFrame(std::move(frame));
        // Ownership passes along the chain, the frame to the sprite and the sprite to the movie,
        // so neither local pointer can be used afterwards.
        AddRootRecord(std::move(sprite));
    }
};

TEST(TimelineImport, SpritesThatPlaceEachOtherEndWithBothInTheLibrary)
{
    HandMadeMovie movie;
    // Sprite 1 places sprite 2 before that one is defined, and sprite 2 places sprite 1 back. An
    // import that followed placements without noting which sprites it had begun would not end.
    movie.AddSpritePlacing(1, 2);
    movie.AddSpritePlacing(2, 1);
    const ModelRun run;
    const kvx::ImportedMovie imported = kvx::ImportSWF(movie, {});
    EXPECT_TRUE(imported.complete);
    ASSERT_NE(imported.library->FindComponent(1), nullptr);
    ASSERT_NE(imported.library->FindComponent(2), nullptr);
    const auto& a = static_cast<zelSprite&>(*imported.library->FindComponent(1)).Timeline();
    ASSERT_EQ(a.LayerCount(), 1u);
    // The key has to point at the very object the library holds under id 2, not at a second copy
    // made while the cycle was resolved.
    EXPECT_EQ(a.GetLayer(0)->FrameClips().front()->Keys().front()->GetPlacedObject(),
              imported.library->FindComponent(2));
}

TEST(TimelineImport, InitActionsWithoutAClassRegistrationStayWithTheSprite)
{
    SwfFixtureBuilder movie;
    // The sprite has no frames, and the init action is its id followed by a lone end byte. With no
    // class registered in it, the actions must be kept on the sprite's timeline and the class name
    // stay empty.
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(1, 0, SwfFixtureBuilder().End().Records()))
        .Tag(TagCode::DoInitAction, Bytes().U16(1).U8(0))
        .ShowFrame();
    const ImportedTestMovie imported(movie);
    const auto& sprite = static_cast<const zelSprite&>(*imported.Find(1));
    ASSERT_NE(sprite.Timeline().initClipActions, nullptr);
    EXPECT_EQ(sprite.Timeline().initClipActions->blocks.front().flag, 1);
    EXPECT_TRUE(sprite.className.empty());
}

} // namespace

} // namespace kvx
