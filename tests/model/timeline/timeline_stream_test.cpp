/*
 * Checks how timelines, layers and frame clips are written to and read from streams. Current
 * layouts are tested by writing a filled timeline, reading it back and writing it again, and by
 * storing parts of a single clip. Older layouts and damaged streams are put together byte by byte,
 * since the order of the fields is what the reader depends on. For the old layouts the version set
 * in the data keeper must match the bytes before reading starts, as the bytes themselves carry no
 * version.
 */
#include "model/support/model_streams.h"

#include "model/action/zel_action.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/timeline/movie_clip.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;
using test::StreamBytes;

// A timeline with everything its stream holds: two layers, clips with
// shared and per-frame keys, a label, frame actions, a sound start, tween
// settings, a guide, init-clip actions and both value lists.
std::unique_ptr<zelMovieClip> FullTimeline(zelObj* placed, zelSound* sound)
{
    auto timeline = std::make_unique<zelMovieClip>();
    timeline->currentLayer = 1;
    timeline->storedValue1 = 3;
    timeline->storedValue2 = zelMovieClip::kButtonStoredValue;
    timeline->storedList1 = {7, -1};
    timeline->storedList2 = {9};
    timeline->initClipActions = std::make_unique<zelAction>();
    timeline->initClipActions->kind = ActionKindInitClip;
    timeline->initClipActions->blocks.push_back({{0x07, 0x00}, 0, 1, 1});
    // NextLayerName advances the layer counter, and as an argument it runs before AddLayer takes
    // that counter as the layer's id. The first layer is therefore named "Layer 1" and has id 1.
    zelLayer* first = timeline->AddLayer(std::make_unique<zelLayer>(timeline->NextLayerName(), 4));
    first->flags[LayerFlagMask] = 1;
    zelFrameClip& clip = *first->FrameClips().front();
    clip.label = "intro \xC3\xA9";
    clip.tween.rotationMode = 2;
    clip.tween.extraTurns = 3;
    clip.tween.positionEase = -40;
    clip.tween.orientToPath = true;
    clip.actions = std::make_unique<zelAction>();
    clip.actions->blocks.push_back({{0x06, 0x00}, 0, 0, 0});
    clip.soundStart = std::make_unique<zelSoundInstance>(sound);
    // As a read leaves it: the info holds the instance's loops.
    clip.soundStart->info.flags = SoundInfoHasLoops;
    clip.soundStart->info.loopCount = 1;
    zelCharacterKey* key = clip.AddCharacterKey(placed, zelMatrix(2, 1, 0, 0, 100, -50), zelCxform(), 3, nullptr);
    // Until this call the frames of the key share one entry, so the change to entry 2 below would
    // show in the other frames too.
    key->MakeEntriesPerFrame();
    key->GetCharacter(2)->matrix.translateX = 400;
    // This second key keeps its shared entry, so the stream has to hold both forms of key in one
    // clip.
    clip.AddCharacterKey(placed, zelMatrix(), zelCxform(), 0, nullptr)->instanceName = "shared";
    // Frame 4 is the end of the four-frame clip, so the new clip simply follows it: spans 0 to 3
    // and 4 to 5, with neither filler nor overlap.
    first->SplitFrameClip(std::make_unique<zelFrameClip>(4, 2), 4, false);
    auto guide = std::make_unique<CEdgeList>();
    guide->Append(0, 0, EdgeNodeAnchor);
    guide->Append(50, 60, EdgeNodeControl);
    guide->Append(100, 0, EdgeNodeAnchor);
    first->AddGuide(std::move(guide));
    timeline->AddLayer(std::make_unique<zelLayer>(timeline->NextLayerName(), 6));
    return timeline;
}

TEST(TimelineStream, WrittenTimelinesReadBackToTheSameBytes)
{
    // Locals are destroyed in reverse order, so the run declared first outlives both timelines,
    // whose keys and sounds point at objects in its library.
    ModelRun run;
    zelLibrary& library = zelDataKeeper::Instance().Library();
    zelObj* shape = library.AddComponent(std::make_unique<zelShape>(), true);
    // The two objects get different ids, and the checks below expect the timeline read back to
    // point at these very objects, not at copies.
    shape->characterId = 4;
    zelObj* sound = library.AddComponent(std::make_unique<zelSound>(), true);
    sound->characterId = 5;
    const std::unique_ptr<zelMovieClip> timeline = FullTimeline(shape, static_cast<zelSound*>(sound));
    const ByteVector bytes = test::Streamed(*timeline);

    zelMovieClip back;
    ASSERT_EQ(test::ReadBack(back, bytes), "");
    // Comparing the second writing with the first covers each field the stream holds without
    // naming it. The checks after it are for what equal bytes do not show, above all the pointers
    // back to layer, clip and timeline.
    EXPECT_EQ(test::Streamed(back), bytes);
    ASSERT_EQ(back.LayerCount(), 2u);
    const zelLayer& layer = *back.GetLayer(0);
    EXPECT_EQ(layer.parent, &back);
    EXPECT_EQ(layer.name, "Layer 1");
    EXPECT_EQ(layer.layerId, 1);
    const zelFrameClip& clip = *layer.FrameClips().front();
    EXPECT_EQ(clip.layer, &layer);
    EXPECT_EQ(clip.soundStart->sound, sound);
    ASSERT_EQ(clip.Keys().size(), 2u);
    EXPECT_EQ(clip.Keys().front()->owner, &clip);
    EXPECT_EQ(clip.Keys().front()->GetPlacedObject(), shape);
    EXPECT_EQ(back.currentLayer, 1);
    EXPECT_EQ(back.storedList1, (std::vector<int32_t>{7, -1}));
}

TEST(TimelineStream, WriteRangeStoresThePartOfTheSpanAsked)
{
    ModelRun run;
    zelShape shape;
    zelLayer layer("L", 5);
    zelFrameClip& clip = *layer.FrameClips().front();
    zelCharacterKey* key = clip.AddCharacterKey(&shape, zelMatrix(), zelCxform(), 0, nullptr);
    key->MakeEntriesPerFrame();
    // Each entry carries its frame number as ratio, so the entries read back tell which frames
    // were stored.
    for (size_t i = 0; i < 5; ++i) key->GetCharacter(i)->ratio = int16_t(i);

    // The first frame is cut to zero or more before the count is applied, and the count is then
    // limited to what is left of the five frames. From 2 with 100 asked, 5 - 2 = 3 are stored;
    // from -3 with 4 asked, the range becomes 0 with 4, not the single frame 0. A start past the
    // end, such as 9, is kept with length 0, and a negative count also gives 0.
    struct Case {
        int first, count;
        int storedStart, storedLength;
    };
    // Ranges are cut to the span, also where the span's end lies before
    // the first frame asked.
    const Case cases[] = {{2, 100, 2, 3}, {0, 5, 0, 5}, {1, 2, 1, 2}, {9, 4, 9, 0}, {-3, 4, 0, 4}, {4, -7, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ", " + std::to_string(c.count));
        oBinStream out;
        clip.WriteRange(out, c.first, c.count);
        zelLayer readInto("R");
        zelFrameClip back(0, 1);
        // A clip read by itself is not added by a layer, so its back pointer is set by hand before
        // reading.
        back.layer = &readInto;
        ASSERT_EQ(test::ReadBack(back, out.Flatten()), "");
        EXPECT_EQ(back.start, c.storedStart);
        EXPECT_EQ(back.length, c.storedLength);
        const zelCharacterKey& range = *back.Keys().front();
        // An empty range still stores the key, with no entries. The assertion also keeps the loop
        // below to the expected number of entries.
        ASSERT_EQ(range.GetCount(), size_t(c.storedLength));
        for (size_t i = 0; i < range.GetCount(); ++i)
            EXPECT_EQ(range.GetCharacter(i)->ratio, int16_t(c.storedStart + int(i)));
    }
}

TEST(TimelineStream, CountsLargerThanTheStreamAreRefusedBeforeAnything)
{
    ModelRun run;
    // The padding leaves bytes to read after the huge counts, so a reader that trusted the count
    // would get started instead of stopping at once at the end of the stream.
    const ByteVector kPadding(40, 0);
    struct Case {
        const char* what;
        ByteVector bytes;
    };
    // Each stream is valid up to one count that the remaining bytes cannot satisfy: a thousand
    // million layers against 40 bytes, for example, or 5 stored values with nothing behind them.
    // The earlier counts are small, so reading gets as far as the count under test.
    const Case cases[] = {
        {"layer", StreamBytes().U32(1000000000).Raw(kPadding).bytes()},
        {"frame clip", StreamBytes().U32(1).U32(0).Narrow("L").U32(1).U32(0x7FFFFFFF).Raw(kPadding).bytes()},
        {"motion guide", StreamBytes().U32(1).U32(0).Narrow("L").U32(1).U32(0).U32(0x10000000).Raw(kPadding).bytes()},
        {"stored value", StreamBytes().U32(0).U32(0).U32(0).U32(0).U32(0).U8(0).U32(5).bytes()},
    };
    for (const Case& c : cases) {
        zelMovieClip timeline;
        // The message has to name the kind of item whose count was refused, which shows that
        // reading stopped at that count and not at another.
        const std::string error = test::ReadBack(timeline, c.bytes);
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

// The frame actions of a version 1.0 clip (component part, kind, SWF
// version, blocks, no event lists).
void WriteV10Actions(StreamBytes& out, uint8_t kind, const std::vector<zelActionBlock>& blocks)
{
    oBinStream part;
    test::WriteObjectPartV10(part, 0);
    out.Raw(part.Flatten()).U8(kind).U32(6).U32(uint32_t(blocks.size()));
    for (const zelActionBlock& block : blocks)
        out.Blob(block.bytes).U32(block.eventFlags).U8(block.keyCodeOrInitOrder).U8(block.flag);
    out.U32(0);
}

// A layer of the old streams with one clip (start 0, given length), or none.
void WriteOldLayer(StreamBytes& out, const char* name, int clipLength, const zelAction* actions, bool version10)
{
    // A length of 0 writes a clip count of 0 and skips the clip's fields, which gives the layer
    // without clips that the old layouts may drop.
    out.U32(0).Narrow(name).U8(1).U8(0).U8(0).U8(0).U32(clipLength > 0 ? 1 : 0);
    if (clipLength > 0) {
        out.U32(FrameClipNewFlags).U16(0).U16(uint16_t(clipLength)).U32(0).Narrow("");
        // Bit 0x01 announces the actions that follow: the byte is 3 with actions and 2 without. It
        // has to agree with the next line, or the reader takes the wrong bytes for actions.
        out.U8(uint8_t(0x02 | (actions ? 0x01 : 0)));
        if (actions) WriteV10Actions(out, actions->kind, actions->blocks);
        // No sound: kind 0; an info without effect byte or points; loops.
        out.U32(0).U8(0).U32(0).U32(0).U16(0).U8(0).U8(0).U32(1);
        // These fields belong to the layouts after 1.0. Written for 1.0 they would shift whatever
        // is read next.
        if (!version10) out.U8(1).U8(1).U8(1).U8(1).U32(0).U32(0).U32(0).U32(0).U32(0).U8(0).U8(1);
    }
    out.U32(0);
}

TEST(TimelineStream, OldLayoutsDropEmptyFirstLayersAndMoveInitClipBlocks)
{
    zelAction frameActions;
    frameActions.kind = ActionKindInitClip;
    // The blocks differ in their last value. The one with 0 is expected to stay on the frame, the
    // one with 1 to move to the timeline's init-clip actions.
    frameActions.blocks = {{{0x07, 0x00}, 0, 0, 0}, {{0x06, 0x00}, 0, 2, 1}};
    struct Case {
        const char* name;
        int major, minor;
        std::vector<int> clipLengths;  // a layer each; 0 for one without clips
        std::vector<std::string> layers;
        int32_t currentLayer;
    };
    // In 1.0 and 1.5 the first layer, A, has no clips and is dropped, which leaves B; 1.60 keeps
    // both. A 1.0 stream with no layers still yields one, named "Layer". Only the 1.60 stream
    // stores a current layer, 9 here; the others end up with 0.
    const Case cases[] = {
        {"1.0", 1, 0, {0, 3}, {"B"}, 0},
        {"1.0 without layers", 1, 0, {}, {"Layer"}, 0},
        {"1.5", 1, 5, {0, 3}, {"B"}, 0},
        {"1.60", 1, 60, {0, 3}, {"A", "B"}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRun run;
        // Set after the run is created and before reading, because the reader chooses the layout
        // by it.
        zelDataKeeper::Instance().SetVersion(c.major, c.minor);
        const bool version10 = c.minor == 0;
        StreamBytes stream;
        stream.U32(uint32_t(c.clipLengths.size()));
        const char* names[] = {"A", "B"};
        for (size_t i = 0; i < c.clipLengths.size(); ++i)
            WriteOldLayer(stream, names[i], c.clipLengths[i], version10 ? &frameActions : nullptr, version10);
        // The two names have to be read past to reach the values behind them, but they do not
        // appear among the layers.
        stream.U32(2).Narrow("dropped").Narrow("names");
        if (c.minor == 60) stream.U32(9);
        // In stream order these become storedValue1, layerCounter and storedValue2. Three
        // different numbers reveal a swap.
        stream.U32(11).U32(12).U32(13);
        if (!version10) stream.U8(0).U32(1).U32(42).U32(0);

        zelMovieClip timeline;
        ASSERT_EQ(test::ReadBack(timeline, stream.bytes()), "");
        std::vector<std::string> layers;
        for (const auto& layer : timeline.Layers()) layers.push_back(layer->name);
        EXPECT_EQ(layers, c.layers);
        EXPECT_EQ(timeline.currentLayer, c.currentLayer);
        EXPECT_EQ(timeline.storedValue1, 11);
        EXPECT_EQ(timeline.layerCounter, 12);
        EXPECT_EQ(timeline.storedValue2, 13);
        EXPECT_EQ(timeline.GetLayer(0)->parent, &timeline);
        if (!version10) {
            EXPECT_EQ(timeline.storedList1, std::vector<int32_t>{42});
        }
        if (c.clipLengths.empty()) {
            // The layer made for a stream without layers has one frame, so the timeline is not
            // left without frames.
            EXPECT_EQ(timeline.GetLayer(0)->GetFrameCount(), 1);
        } else if (version10) {
            const zelFrameClip& clip = *timeline.GetLayer(0)->FrameClips().front();
            ASSERT_NE(clip.actions, nullptr);
            // The stream gave both blocks the init-clip kind. After the split the clip's part has
            // the frame kind, and the timeline's part keeps the init-clip kind and gets script
            // text of its own.
            EXPECT_EQ(clip.actions->kind, ActionKindFrame);
            EXPECT_EQ(clip.actions->blocks, std::vector<zelActionBlock>{frameActions.blocks[0]});
            ASSERT_NE(timeline.initClipActions, nullptr);
            EXPECT_EQ(timeline.initClipActions->kind, ActionKindInitClip);
            EXPECT_EQ(timeline.initClipActions->blocks, std::vector<zelActionBlock>{frameActions.blocks[1]});
            EXPECT_NE(timeline.initClipActions->scriptText.find("play"), std::string::npos)
                << timeline.initClipActions->scriptText;
        }
    }
}

} // namespace

} // namespace kvx
