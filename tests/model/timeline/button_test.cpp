/*
 * Builds SWF button tags byte by byte, parses them into the button model and checks the layers,
 * keys, filters and action blocks that result. Small helpers nest from the inside out: records and
 * conditions go into a button body, and the body gets a tag header. A fixture puts one known shape
 * into the library before parsing, since records place only characters that the library can find.
 * The later tests take parsed or hand-made buttons through cloning and through the model's own
 * stream.
 */
#include "model/support/library_objects.h"
#include "model/support/model_streams.h"

#include "model/action/zel_action.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/timeline/button.h"
#include "swf/records/bit_stream.h"
#include "swf/records/tag_code.h"

#include <gtest/gtest.h>

#include <bit>

namespace kvx {

namespace {

using test::ByteVector;
using test::StreamBytes;

// The id under which the fixture's shape is registered. Records with this id place something,
// while ids that the library lacks do not.
constexpr uint16_t kShapeId = 4;

ByteVector Tag(uint16_t code, const ByteVector& body)
{
    FBitStream tag;
    // The header carries the body's length, so the body has to be complete before it is wrapped.
    tag.WriteTagHeader(code, body.size());
    for (const uint8_t byte : body) tag.WriteByte(byte);
    return tag.TakeBytes();
}

// A button record with an identity matrix (and colour transform); filter
// list and blend mode bytes follow when the flags ask for them.
ByteVector Record(uint8_t flags, uint16_t id, uint16_t depth, bool withColorTransform, const ByteVector& after = {})
{
    StreamBytes record;
    // The final zero byte is the whole matrix: no scale bit, no rotate bit and a translation width
    // of 0 bits, which makes 7 bits padded to a byte. The colour transform below fits into one
    // zero byte in the same way. DefineButton records have no colour transform, hence the
    // parameter.
    record.U8(flags).U16(id).U16(depth).U8(0);
    if (withColorTransform) record.U8(0);
    return record.Raw(after).bytes();
}

// DefineButton2: id 9, the records, an end flag, then the condition
// records at the action offset (0 for none).
ByteVector Button2(const std::vector<ByteVector>& records, const ByteVector& conditions, bool withOffset = true)
{
    StreamBytes list;
    for (const ByteVector& record : records) list.Raw(record);
    // A flags byte of 0 ends the record list, and the reader has no count to go by.
    list.U8(0);
    StreamBytes body;
    // The action offset counts from its own position, so it covers its two bytes plus the record
    // list. One plain record of 7 bytes and the end flag make 8, which gives an offset of 10.
    body.U16(9).U8(0).U16(withOffset ? uint16_t(2 + list.bytes().size()) : 0).Raw(list.bytes()).Raw(conditions);
    return Tag(TagCode::DefineButton2, body.bytes());
}

// A condition record: its size (0 for the last), conditions and actions.
ByteVector Condition(bool last, uint16_t conditions, const ByteVector& actions)
{
    // The size covers itself, the condition word and the actions: two action bytes give 4 + 2 = 6,
    // the distance to the next record. The last record says 0 instead and runs to the end of the
    // tag.
    return StreamBytes().U16(last ? 0 : uint16_t(4 + actions.size())).U16(conditions).Raw(actions).bytes();
}

// Up to the library: a shape of id 4, the button that parses the tag.
struct ButtonFixture {
    // Declared before the shape because members are initialised in order, and the shape is added
    // to the library that the run sets up.
    ModelRun run;
    // A borrowed pointer to an object that the library owns, kept so that tests can compare it
    // with what a key places.
    zelShape* shape = test::AddToLibrary<zelShape>(kShapeId);

    std::unique_ptr<zelButton> Parse(const ByteVector& tag, uint32_t expectedCode = TagCode::DefineButton2)
    {
        auto button = std::make_unique<zelButton>();
        button->SetTagBytes(tag);
        // ParseFromSwf returns the code of the tag it met, even for a tag that is no button. The
        // argument 8 is the SWF version, which the parsed actions keep.
        EXPECT_EQ(button->ParseFromSwf(8), expectedCode);
        return button;
    }
};

// Lists the names in layer order, front layer first, so that one comparison checks both names and
// stacking.
std::vector<std::string> LayerNames(const zelButton& button)
{
    std::vector<std::string> names;
    for (const auto& layer : button.States().Layers()) names.push_back(layer->name);
    return names;
}

TEST(Button, NewButtonHasOneLayerOfFourStates)
{
    ModelRun run;
    zelButton button;
    EXPECT_EQ(button.Type(), GObjButton);
    const zelMovieClip& states = button.States();
    EXPECT_EQ(states.owner, &button);
    EXPECT_EQ(states.storedValue2, int32_t(0x80000000));
    ASSERT_EQ(states.LayerCount(), 1u);
    const zelLayer& layer = *states.GetLayer(0);
    EXPECT_EQ(layer.name, "Layer 1");
    // Each clip is one frame long and starts where the one before ended, at 0, 1, 2 and 3. The
    // final value of the counter is therefore also the number of states.
    int frame = 0;
    for (const auto& clip : layer.FrameClips()) {
        EXPECT_EQ(clip->start, frame++);
        EXPECT_EQ(clip->length, 1);
    }
    EXPECT_EQ(frame, 4);
}

// Bit n of a record's flags stands for frame n of the states, so 0x0F places a key on all four
// frames and 0x03 on the first two only.
TEST(Button, RecordsPlaceTheirCharacterOnTheStatesOfTheirDepth)
{
    ButtonFixture fixture;
    zelShape other;
    other.characterId = 5;
    const std::unique_ptr<zelButton> button = fixture.Parse(Button2(
        {Record(0x0F, kShapeId, 1, true), Record(0x03, kShapeId, 2, true), Record(0x01, kShapeId, 1, true),
         Record(0x0F, 77, 3, true), Record(0x08, 0, 4, true)},
        {}));
    EXPECT_EQ(button->characterId, 9);
    EXPECT_TRUE(button->definedByButton2);
    // New depths go in front; a depth seen before reuses its layer; an id
    // the library lacks (or 0) makes the layer and places nothing.
    EXPECT_EQ(LayerNames(*button), (std::vector<std::string>{"Layer 4", "Layer 3", "Layer 2", "Layer 1"}));
    const zelMovieClip& states = button->States();
    const zelLayer& depth1 = *states.FindLayer("Layer 1");
    // Two records share depth 1. The first, with 0x0F, gives each frame one key, and the second,
    // with 0x01, adds another to frame 0 only.
    const size_t keysPerState[] = {2, 1, 1, 1};
    for (int frame = 0; frame < 4; ++frame) {
        const zelFrameClip& clip = *depth1.FindFrameClip(frame);
        ASSERT_EQ(clip.Keys().size(), keysPerState[frame]) << frame;
        // The first record's key stays in front. It covers a single frame, so it holds one entry.
        EXPECT_EQ(clip.Keys().front()->GetPlacedObject(), fixture.shape);
        EXPECT_EQ(clip.Keys().front()->depth, 1);
        EXPECT_EQ(clip.Keys().front()->GetCount(), 1u);
    }
    const zelLayer& depth2 = *states.FindLayer("Layer 2");
    EXPECT_EQ(depth2.FindFrameClip(1)->Keys().size(), 1u);
    EXPECT_TRUE(depth2.FindFrameClip(2)->Keys().empty());
    for (const char* empty : {"Layer 3", "Layer 4"})
        for (const auto& clip : states.FindLayer(empty)->FrameClips()) EXPECT_TRUE(clip->Keys().empty());
    // The action offset is set but points to the end of the tag, where no condition record
    // follows, so no action object is made.
    EXPECT_EQ(button->actions, nullptr);
}

TEST(Button, ConditionRecordsBecomeActionBlocks)
{
    // The action codes 0x07 (stop) and 0x06 (play), each followed by the 0 that ends an action
    // list. The end byte stays in the stored block.
    const ByteVector stop = {0x07, 0x00}, play = {0x06, 0x00};
    const auto both = [](const ByteVector& a, const ByteVector& b) { return StreamBytes().Raw(a).Raw(b).bytes(); };
    struct Case {
        const char* name;
        uint16_t code;
        ByteVector tag;
        // Expected blocks as pairs of condition flags and action bytes. An empty list means that
        // the button must have no action object, not an empty one.
        std::vector<std::pair<uint32_t, ByteVector>> blocks;
    };
    // In the second case a size of 0 makes the first record the last one, so the following
    // record's size, conditions and actions become part of its bytes: 2 + 2 + 2 + 2 = 8.
    // DefineButton has no condition word, so its single block gets flags 0.
    const Case cases[] = {
        {"two records", TagCode::DefineButton2,
         Button2({Record(0x01, kShapeId, 1, true)}, both(Condition(false, 8, stop), Condition(true, 0x200, play))),
         {{8, stop}, {0x200, play}}},
        // The first record runs to the end of the tag: it holds the second.
        {"first record last", TagCode::DefineButton2,
         Button2({}, both(Condition(true, 8, stop), Condition(true, 1, play))),
         {{8, ByteVector{0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00}}}},
        {"no action offset", TagCode::DefineButton2, Button2({}, Condition(true, 8, stop), false), {}},
        {"DefineButton", TagCode::DefineButton,
         Tag(TagCode::DefineButton, StreamBytes().U16(3).Raw(Record(0x01, kShapeId, 1, false)).U8(0).Raw(stop).bytes()),
         {{0, stop}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonFixture fixture;
        const std::unique_ptr<zelButton> button = fixture.Parse(c.tag, c.code);
        if (c.blocks.empty()) {
            EXPECT_EQ(button->actions, nullptr);
            // Nothing more to compare, and the checks below would follow a null pointer.
            continue;
        }
        ASSERT_NE(button->actions, nullptr);
        EXPECT_EQ(button->actions->kind, ActionKindButton);
        EXPECT_EQ(button->actions->swfVersion, 8);
        EXPECT_EQ(button->actions->hasSimpleText, 0);
        // Parsing fills in script text as well as the raw action bytes.
        EXPECT_FALSE(button->actions->scriptText.empty());
        ASSERT_EQ(button->actions->blocks.size(), c.blocks.size());
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            EXPECT_EQ(button->actions->blocks[i].eventFlags, c.blocks[i].first);
            EXPECT_EQ(button->actions->blocks[i].bytes, c.blocks[i].second);
        }
    }
}

TEST(Button, FilterListsKeepWhatFollowsAConvolutionAndEndAtAnUnknownKind)
{
    // Blur sizes are 16.16 fixed point: 0x30000 is 3.0 and 0x48000 is 4.5. The flags byte holds
    // the number of passes in its upper five bits, so 0x18 means 3 passes.
    const ByteVector blur = StreamBytes().U8(kFilterBlur).U32(0x30000).U32(0x48000).U8(0x18).bytes();
    // A 3 x 3 convolution: sizes, divisor, bias, nine values, colour and flags.
    StreamBytes convolution;
    // Floats go in as their bit patterns through U32. After the kind byte come 2 sizes, 8 bytes of
    // divisor and bias, 36 of values, 4 of colour and 1 of flags, 51 in all. The parser has to
    // step over exactly these to find the next filter.
    convolution.U8(kFilterConvolution).U8(3).U8(3).U32(std::bit_cast<uint32_t>(9.0f)).U32(0);
    for (int i = 0; i < 9; ++i) convolution.U32(std::bit_cast<uint32_t>(1.0f));
    convolution.U32(0xFF000000).U8(2);
    struct Case {
        const char* name;
        ByteVector list;
        size_t blurs;
        // The blend mode expected after the list, or 0 where the test does not check it.
        uint8_t blend;
    };
    // The convolution is read past but not kept, so two filters leave one blur and the blend byte
    // 5 is still found. An unknown kind has no known length, so the list ends there: of three
    // announced filters only the blur before it remains, and what follows cannot be located.
    const Case cases[] = {
        {"convolution then blur", StreamBytes().U8(2).Raw(convolution.bytes()).Raw(blur).U8(5).bytes(), 1, 5},
        {"blur then an unknown kind", StreamBytes().U8(3).Raw(blur).U8(9).Raw(blur).Raw(blur).U8(5).bytes(), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonFixture fixture;
        // Flag 0x01 places the shape in the first state, 0x10 announces a filter list and 0x20 a
        // blend mode. The bytes in the list must follow in that order.
        const std::unique_ptr<zelButton> button =
            fixture.Parse(Button2({Record(0x01 | 0x10 | 0x20, kShapeId, 1, true, c.list)}, {}));
        const zelCharacterKey& key = *button->States().GetLayer(0)->FindFrameClip(0)->Keys().front();
        const auto& filters = key.GetCharacter(0)->filters;
        ASSERT_EQ(filters.size(), c.blurs);
        const auto* read = dynamic_cast<const CSWFFilterBlur*>(filters.front().get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->blurX, 0x30000);
        EXPECT_EQ(read->blurY, 0x48000);
        EXPECT_EQ(read->flags, 0x18);
        if (c.blend != 0) {
            EXPECT_EQ(key.blendMode, c.blend);
        }
    }
}

TEST(Button, PlacedButtonsBringTheirActionsAndClonesCopyThem)
{
    ButtonFixture fixture;
    zelButton* placed = test::AddToLibrary<zelButton>(6);
    // The actions are attached before the outer button is parsed, because placing the button
    // copies what it has at that moment.
    placed->actions = std::make_unique<zelAction>();
    placed->actions->blocks.push_back({{0x07, 0x00}, 8, 0, 0});

    const std::unique_ptr<zelButton> outer = fixture.Parse(Button2({Record(0x01, 6, 1, true)}, {}));
    const zelCharacterKey& key = *outer->States().GetLayer(0)->FindFrameClip(0)->Keys().front();
    ASSERT_NE(key.clipActions, nullptr);
    // Different pointers with equal blocks: the key owns a copy, so editing the placed button
    // later does not change the key's actions, nor the other way round.
    EXPECT_NE(key.clipActions, placed->actions);
    EXPECT_EQ(key.clipActions->blocks, placed->actions->blocks);

    std::vector<zelObj*> used;
    outer->GetUsedComponents(used);
    // A parsed button reports what its states place, here the inner button once, as a pointer that
    // the library owns.
    EXPECT_EQ(used, std::vector<zelObj*>{placed});

    const std::unique_ptr<zelObj> copy = placed->Clone();
    const auto* clone = dynamic_cast<const zelButton*>(copy.get());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->actions, nullptr);
    EXPECT_NE(clone->actions, placed->actions);
    EXPECT_EQ(clone->actions->blocks, placed->actions->blocks);
    // The copied states have to point at the clone. Left pointing at the source, they would dangle
    // as soon as the source went away.
    EXPECT_EQ(clone->States().owner, clone);
    EXPECT_EQ(clone->States().storedValue2, int32_t(0x80000000));
}

TEST(Button, StreamsReadBackToTheSameBytesAndOtherTagsParseNothing)
{
    ButtonFixture fixture;
    const std::unique_ptr<zelButton> button = fixture.Parse(Button2({Record(0x0F, kShapeId, 2, true)}, {}));
    const ByteVector bytes = test::Streamed(*button);
    zelButton back;
    ASSERT_EQ(test::ReadBack(back, bytes), "");
    EXPECT_EQ(test::Streamed(back), bytes);
    EXPECT_TRUE(back.definedByButton2);
    EXPECT_EQ(back.States().owner, &back);
    // A depth of 2 gets a layer of its own beside the one that a new button starts with, so there
    // are two.
    EXPECT_EQ(back.States().LayerCount(), 2u);

    // A tag of another kind is reported by its code but not parsed, and the button stays as a new
    // one is, with one layer.
    const std::unique_ptr<zelButton> shape = fixture.Parse(Tag(TagCode::DefineShape, {1, 0}), TagCode::DefineShape);
    EXPECT_EQ(shape->States().LayerCount(), 1u);
    EXPECT_FALSE(shape->definedByButton2);
}

} // namespace

} // namespace kvx
