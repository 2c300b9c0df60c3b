/*
 * Checks how a timeline's layers, frame clips, keys and entries behave while they are edited,
 * searched and copied in memory. The tests build small timelines through the model's own calls and
 * compare names, spans as start and length, and the x positions of entries. Several results depend
 * on ownership: layers, clips and keys belong to their container and point back to it, while the
 * placed shapes and sounds are locals of the test and are merely pointed at. That is why those
 * objects are declared before the timelines or layers that use them.
 */
#include "model/action/zel_action.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/timeline/movie_clip.h"
#include "key_entry_xs.h"

#include <gtest/gtest.h>

#include <climits>

namespace kvx {

namespace {

// With frames at 0 the layer has no clips; otherwise it starts with one clip of that length at
// frame 0. The caller owns the layer until a timeline takes it.
std::unique_ptr<zelLayer> Layer(const char* name, uint16_t frames = 0, bool masked = false)
{
    auto layer = std::make_unique<zelLayer>(name, frames);
    layer->flags[LayerFlagMasked] = masked ? 1 : 0;
    return layer;
}

std::vector<std::string> Names(const zelMovieClip& timeline)
{
    std::vector<std::string> names;
    for (const auto& layer : timeline.Layers()) names.push_back(layer->name);
    return names;
}

// Start and length of every clip of the layer.
std::vector<std::pair<int, int>> Spans(const zelLayer& layer)
{
    std::vector<std::pair<int, int>> spans;
    for (const auto& clip : layer.FrameClips()) spans.emplace_back(clip->start, clip->length);
    return spans;
}

using SpanList = std::vector<std::pair<int, int>>;

// A key on the clip whose entries are placed at x = 10 * frame.
zelCharacterKey* MovingKey(zelFrameClip& clip, zelObj* object, bool perFrame)
{
    // Entries are separated before they are moved, since writing through a shared entry would move
    // it in the other frames as well. Without perFrame the loop is skipped and the single shared
    // entry keeps the default matrix. Five frames with perFrame give x values of 0, 10, 20, 30 and
    // 40.
    zelCharacterKey* key = clip.AddCharacterKey(object, zelMatrix(), zelCxform(), 0, nullptr);
    if (perFrame) key->MakeEntriesPerFrame();
    for (size_t i = 0; perFrame && i < key->GetCount(); ++i) key->GetCharacter(i)->matrix.translateX = int32_t(10 * i);
    return key;
}

using test::Xs;

TEST(MovieClip, LayerNamesAndNumbers)
{
    zelMovieClip timeline;
    EXPECT_EQ(timeline.currentLayer, -1);
    EXPECT_EQ(timeline.NextLayerName(), "Layer 1");
    EXPECT_EQ(timeline.NextLayerName(), "Layer 2");

    // The number is the first run of digits, wherever it stands: "Masked Layer 4 - 2" gives 4, not
    // 2, and "Mask3x" gives 3. A name without digits gives -1, and a number too large for int is
    // held at INT_MAX.
    const std::pair<const char*, int> numbers[] = {
        {"Layer 12", 12}, {"Mask3x", 3}, {"Layer", -1}, {"Masked Layer 4 - 2", 4}, {"99999999999999", INT_MAX}};
    for (const auto& [name, number] : numbers) EXPECT_EQ(ParseLayerNumber(zelLayer(name)), number) << name;
}

TEST(MovieClip, LayersAreAddedWithTheCounterAsIdAndInsertedBeforeOthers)
{
    zelMovieClip timeline;
    // Adding a layer reads the counter without advancing it: B still gets 7 although A was added
    // before it. NextLayerName is what moves the counter on.
    timeline.layerCounter = 7;
    zelLayer* first = timeline.AddLayer(Layer("A"));
    zelLayer* before = timeline.InsertLayerBefore(first, Layer("B"));
    // With no layer to insert before, the new one goes to the end.
    timeline.InsertLayerBefore(nullptr, Layer("C"));
    EXPECT_EQ(Names(timeline), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(before->parent, &timeline);
    EXPECT_EQ(before->layerId, 7);
    EXPECT_EQ(timeline.FindLayer("A"), first);
    EXPECT_EQ(timeline.FindLayer("a"), nullptr);
}

TEST(MovieClip, MaskedLayersGoAfterTheNextHigherNumberBelowTheirMask)
{
    struct Case {
        const char* layer;
        int mask;
        std::vector<std::string> expected;
    };
    // The run below the mask is 9, 4. Layer 5 goes after 9, the higher number, and before 4. For
    // Layer 10 there is no higher number, so it goes directly below the mask. No mask is numbered
    // 3, so nothing is inserted and the order stays as it was.
    const Case cases[] = {
        {"Layer 5", 2, {"Top", "Mask Layer 2", "Layer 9", "Layer 5", "Layer 4", "Layer 7"}},
        {"Layer 10", 2, {"Top", "Mask Layer 2", "Layer 10", "Layer 9", "Layer 4", "Layer 7"}},
        {"Layer 5", 3, {"Top", "Mask Layer 2", "Layer 9", "Layer 4", "Layer 7"}},
    };
    for (const Case& c : cases) {
        zelMovieClip timeline;
        timeline.AddLayer(Layer("Top"));
        timeline.AddLayer(Layer("Mask Layer 2"));
        timeline.AddLayer(Layer("Layer 9", 0, true));
        timeline.AddLayer(Layer("Layer 4", 0, true));
        // Not masked: the run of masked layers ends before it.
        timeline.AddLayer(Layer("Layer 7"));
        std::unique_ptr<zelLayer> layer = Layer(c.layer);
        // InsertMaskedLayer receives the unique_ptr by reference and takes the layer over only if
        // it finds the mask. The raw pointer lets both outcomes be checked, whoever owns the layer
        // afterwards.
        const zelLayer* given = layer.get();
        const zelLayer* inserted = timeline.InsertMaskedLayer(layer, c.mask);
        EXPECT_EQ(Names(timeline), c.expected) << c.layer << " under mask " << c.mask;
        if (inserted) {
            EXPECT_EQ(inserted, given);
            EXPECT_EQ(inserted->parent, &timeline);
        } else {
            EXPECT_EQ(layer.get(), given) << "a layer not inserted stays with the caller";
        }
    }
}

TEST(Layer, NewLayerAndSplitFrameClipPastItsEnd)
{
    zelLayer layer("L", 5);
    EXPECT_EQ(Spans(layer), (SpanList{{0, 5}}));
    EXPECT_EQ(layer.GetFrameCount(), 5);

    // The last argument decides what happens to the gap in front of a clip placed past the end.
    // For a five-frame layer and a clip at 8, false puts a new clip of 8 - 5 = 3 frames in
    // between, while true stretches the last clip to 8.
    zelLayer filled("L", 5);
    filled.SplitFrameClip(std::make_unique<zelFrameClip>(8, 1), 8, false);
    EXPECT_EQ(Spans(filled), (SpanList{{0, 5}, {5, 3}, {8, 1}}));
    for (const auto& clip : filled.FrameClips()) EXPECT_EQ(clip->layer, &filled);

    zelLayer extended("L", 5);
    extended.SplitFrameClip(std::make_unique<zelFrameClip>(8, 1), 8, true);
    EXPECT_EQ(Spans(extended), (SpanList{{0, 8}, {8, 1}}));

    // With no clip to stretch or follow, the filler begins at frame 0 and covers the three frames
    // before the new clip.
    zelLayer empty("L");
    empty.SplitFrameClip(std::make_unique<zelFrameClip>(3, 2), 3, false);
    EXPECT_EQ(Spans(empty), (SpanList{{0, 3}, {3, 2}}));
    EXPECT_EQ(empty.GetFrameCount(), 5);
}

// The documented behaviour: a clip placed inside another begins where the
// part after the split begins, and the spans after it move on by its length.
TEST(Layer, SplitFrameClipInsideAClipOverlapsThePartAfterTheSplit)
{
    zelLayer layer("L", 10);
    layer.SplitFrameClip(std::make_unique<zelFrameClip>(4, 2), 4, false);
    EXPECT_EQ(Spans(layer), (SpanList{{0, 4}, {4, 2}, {4, 6}}));
    // Frames are found by adding up the lengths.
    EXPECT_EQ(layer.FindFrameClip(5)->length, 2);
    // The lengths are 4, 2 and 6, so frames 4 and 5 fall in the placed clip, 6 to 11 in the part
    // after the split, and 12 is past the end. The stored start of 4 plays no part in the search.
    EXPECT_EQ(layer.FindFrameClip(6)->length, 6);
    EXPECT_EQ(layer.FindFrameClip(12), nullptr);
}

TEST(Layer, InsertKeyFrameSplitsTheKeysAtTheFrame)
{
    ModelRun run;
    zelShape shape;
    for (const bool perFrame : {true, false}) {
        SCOPED_TRACE(perFrame ? "per frame" : "shared");
        zelLayer layer("L", 5);
        zelFrameClip& clip = *layer.FrameClips().front();
        clip.label = "start";
        const zelCharacterKey* key = MovingKey(clip, &shape, perFrame);
        // Kept from before the split, so that the checks below can tell whether an entry is still
        // the same object or a copy.
        const zelCharacter* shared = key->GetCharacter(0);

        // Cutting five frames at 3 leaves 0 to 2 in the first clip and moves 3 and 4 to the new
        // one. The new clip takes over the flags and the placed object, but not the label.
        zelFrameClip* later = layer.InsertKeyFrame(3);
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(Spans(layer), (SpanList{{0, 3}, {3, 2}}));
        EXPECT_EQ(later->layer, &layer);
        EXPECT_EQ(later->flags, clip.flags);
        EXPECT_TRUE(later->label.empty());
        ASSERT_EQ(later->Keys().size(), 1u);
        const zelCharacterKey& second = *later->Keys().front();
        EXPECT_EQ(second.owner, later);
        EXPECT_EQ(second.GetPlacedObject(), &shape);
        if (perFrame) {
            EXPECT_EQ(Xs(*key), (std::vector<int32_t>{0, 10, 20}));
            EXPECT_EQ(Xs(second), (std::vector<int32_t>{30, 40}));
        } else {
            // The first key keeps its shared entry. The second gets a copy that its own two frames
            // share, so a later change on one side of the split does not reach the other.
            EXPECT_EQ(key->GetCharacter(2), shared);
            EXPECT_EQ(second.GetCount(), 2u);
            EXPECT_NE(second.GetCharacter(0), shared);
            EXPECT_EQ(second.GetCharacter(0), second.GetCharacter(1));
        }
        // Asking again at the same frame returns the clip already there. Frame 5 is one past the
        // last, and like -1 it gives null; none of the three calls changes the spans.
        EXPECT_EQ(layer.InsertKeyFrame(3), later) << "a clip starts there already";
        EXPECT_EQ(layer.InsertKeyFrame(5), nullptr);
        EXPECT_EQ(layer.InsertKeyFrame(-1), nullptr);
        EXPECT_EQ(Spans(layer), (SpanList{{0, 3}, {3, 2}}));
    }
}

TEST(Layer, RemoveFrameClipLaysTheRestFromFrameZero)
{
    zelLayer layer("L", 2);
    layer.SplitFrameClip(std::make_unique<zelFrameClip>(2, 3), 2, false);
    layer.SplitFrameClip(std::make_unique<zelFrameClip>(5, 1), 5, false);
    // The argument is a frame, not an index: frame 1 lies in the first clip, so the one of length
    // 2 is removed. The clips left, of 3 and 1 frames, are laid out again from 0. The caller
    // receives the removed clip and owns it.
    const std::unique_ptr<zelFrameClip> removed = layer.RemoveFrameClip(1);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->length, 2);
    EXPECT_EQ(Spans(layer), (SpanList{{0, 3}, {3, 1}}));
    // Four frames are left, 0 to 3, so frame 4 finds no clip.
    EXPECT_EQ(layer.RemoveFrameClip(4), nullptr);
}

TEST(FrameClip, SetLengthResizesTheKeysAndMovesTheFollowingSpans)
{
    ModelRun run;
    zelShape shape;
    zelLayer layer("L", 4);
    layer.SplitFrameClip(std::make_unique<zelFrameClip>(4, 2), 4, false);
    zelFrameClip& first = *layer.FrameClips().front();
    const zelCharacterKey* key = MovingKey(first, &shape, true);
    // Growing from 4 to 6 frames adds two entries at x = 0 instead of repeating the last x of 30,
    // and the following clip moves from 4 to 6.
    first.SetLength(6);
    EXPECT_EQ(Spans(layer), (SpanList{{0, 6}, {6, 2}}));
    EXPECT_EQ(Xs(*key), (std::vector<int32_t>{0, 10, 20, 30, 0, 0}));
}

TEST(MovieClip, DisplayListPutsTheFirstLayerLastAndKeepsMissingEntries)
{
    ModelRun run;
    zelShape a, b;
    zelMovieClip timeline;
    zelLayer* top = timeline.AddLayer(Layer("A", 3));
    zelLayer* bottom = timeline.AddLayer(Layer("B", 3));
    top->FrameClips().front()->AddCharacterKey(&a, zelMatrix(), zelCxform(), 0, nullptr);
    bottom->FrameClips().front()->AddCharacterKey(&b, zelMatrix(), zelCxform(), 0, nullptr);
    std::vector<zelCharacter*> list;
    // The list runs from the back to the front of the picture: the last layer comes first, so that
    // the first layer is drawn over it.
    timeline.GetDisplayList(list, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->owner->GetPlacedObject(), &b);
    EXPECT_EQ(list[1]->owner->GetPlacedObject(), &a);

    // A key with fewer entries than its clip has frames shows nothing there.
    top->FrameClips().front()->Keys().front()->SetEntryCount(1);
    list.clear();
    timeline.GetDisplayList(list, 2);
    ASSERT_EQ(list.size(), 2u);
    // A missing entry keeps its place as a null pointer, so whoever walks the list has to test
    // each item before using it.
    EXPECT_EQ(list[1], nullptr);
    list.clear();
    // Both layers end at frame 2. Past the end a layer adds nothing at all, in contrast to the
    // null kept for a key that is too short.
    timeline.GetDisplayList(list, 3);
    EXPECT_TRUE(list.empty());
}

TEST(MovieClip, SoundFreeKeyFramesAreLookedForFromTheSecondLayer)
{
    ModelRun run;
    zelSound sound;
    zelMovieClip timeline;
    timeline.AddLayer(Layer("first", 4));
    zelLayer* second = timeline.AddLayer(Layer("second", 2));
    zelLayer* third = timeline.AddLayer(Layer("third", 2));
    second->SplitFrameClip(std::make_unique<zelFrameClip>(2, 2), 2, false);
    third->SplitFrameClip(std::make_unique<zelFrameClip>(2, 2), 2, false);
    second->FindFrameClip(2)->soundStart = std::make_unique<zelSoundInstance>(&sound);

    // The first layer also has a clip starting at frame 0 without a sound, yet the second layer's
    // clip is the answer, so the search leaves the first layer out.
    EXPECT_EQ(timeline.FindSoundFreeKeyFrame(0), second->FindFrameClip(0));
    // The second layer's clip at frame 2 has a sound start, so the search goes on to the third
    // layer.
    EXPECT_EQ(timeline.FindSoundFreeKeyFrame(2), third->FindFrameClip(2));
    EXPECT_EQ(timeline.FindSoundFreeKeyFrame(1), nullptr) << "no clip starts there";
    EXPECT_EQ(timeline.GetFrameCount(), 4);
}

TEST(MovieClip, UsedComponentsAndInstancesOfAnObject)
{
    ModelRun run;
    zelShape shape, other;
    zelSound sound;
    zelMovieClip timeline;
    // The owner is set to an object that is not placed anywhere, so it should turn up in the
    // records as the holder of an instance but not as something used.
    timeline.owner = &other;
    zelLayer* layer = timeline.AddLayer(Layer("L", 2));
    layer->SplitFrameClip(std::make_unique<zelFrameClip>(2, 1), 2, false);
    zelFrameClip* clip = layer->FindFrameClip(2);
    layer->FindFrameClip(0)->AddCharacterKey(&shape, zelMatrix(), zelCxform(), 0, nullptr);
    zelCharacterKey* key = clip->AddCharacterKey(&shape, zelMatrix(), zelCxform(), 0, nullptr);
    clip->soundStart = std::make_unique<zelSoundInstance>(&sound);

    std::vector<zelObj*> used;
    timeline.GetUsedComponents(used);
    // The shape is placed by two keys but listed once. The sound comes in through the clip's sound
    // start, without a key.
    EXPECT_EQ(used, (std::vector<zelObj*>{&shape, &sound}));

    std::vector<zelInstanceRecord> found;
    EXPECT_TRUE(timeline.FindInstancesOf(&shape, found));
    // Here both placements count, one record for each key, in frame order. The second record leads
    // from the owner down to the exact key.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].owner, &other);
    EXPECT_EQ(found[1].layer, layer);
    EXPECT_EQ(found[1].clip, clip);
    EXPECT_EQ(found[1].key, key);
    std::vector<zelInstanceRecord> none;
    // Owning the timeline does not make an object an instance in it, so the search finds nothing
    // and returns false.
    EXPECT_FALSE(timeline.FindInstancesOf(&other, none));
}

TEST(MovieClip, CloneIsDeepAndBothGoWithoutSharing)
{
    ModelRun run;
    zelShape shape;
    auto timeline = std::make_unique<zelMovieClip>();
    timeline->storedValue1 = 5;
    timeline->storedValue2 = zelMovieClip::kButtonStoredValue;
    timeline->currentLayer = 0;
    timeline->storedList1 = {1, 2};
    timeline->initClipActions = std::make_unique<zelAction>();
    // The temporary string behind c_str() lives until the end of the whole statement, so the
    // pointer is valid while Layer uses it. The call also raises the counter to 1.
    zelLayer* layer = timeline->AddLayer(Layer(timeline->NextLayerName().c_str(), 3));
    layer->flags[LayerFlagMask] = 1;
    layer->AddGuide(std::make_unique<CEdgeList>());
    MovingKey(*layer->FrameClips().front(), &shape, true);
    layer->FrameClips().front()->actions = std::make_unique<zelAction>();

    std::unique_ptr<zelMovieClip> clone = timeline->Clone();
    // The copy is not complete: the current layer goes back to -1 and the stored list stays empty,
    // while the stored values and the layer counter are carried over.
    EXPECT_EQ(clone->currentLayer, -1);
    EXPECT_EQ(clone->storedValue1, 5);
    EXPECT_EQ(clone->storedValue2, zelMovieClip::kButtonStoredValue);
    EXPECT_EQ(clone->layerCounter, 1);
    EXPECT_TRUE(clone->storedList1.empty());
    ASSERT_NE(clone->initClipActions, nullptr);
    EXPECT_NE(clone->initClipActions, timeline->initClipActions);
    ASSERT_EQ(clone->LayerCount(), 1u);
    const zelLayer& copy = *clone->GetLayer(0);
    EXPECT_EQ(copy.parent, clone.get());
    // The original layer took id 1 from the counter, but its copy has 0 even though the copied
    // counter is 1. Ids therefore cannot be used to match a layer with its copy.
    EXPECT_EQ(copy.layerId, 0);
    EXPECT_TRUE(copy.IsMask());
    EXPECT_EQ(copy.Guides().size(), 1u);
    const zelFrameClip& clipCopy = *copy.FrameClips().front();
    EXPECT_EQ(clipCopy.layer, &copy);
    EXPECT_NE(clipCopy.actions, nullptr);
    EXPECT_EQ(Xs(*clipCopy.Keys().front()), (std::vector<int32_t>{0, 10, 20}));
    EXPECT_EQ(clipCopy.Keys().front()->owner, &clipCopy);

    // Deleting both (in either order) frees everything once: the sanitizers watch.
    timeline.reset();
    // The clone's key still works after the original is gone. It points at the test's shape, which
    // neither timeline owns and which has to outlive both.
    EXPECT_EQ(clipCopy.Keys().front()->GetPlacedObject(), &shape);
    clone.reset();
}

TEST(FrameClip, AnAttachedObjectIsAnnouncedToTheLibraryWhenItsMarkerAsks)
{
    ModelRun run;
    std::vector<const zelObj*> announced;
    // The callback records the address alone, so the list can be compared after the object has
    // been deleted.
    zelDataKeeper::Instance().Library().onDelete = [&](zelObj* object) { announced.push_back(object); };
    for (const int32_t marker : {0, 1}) {
        auto clip = std::make_unique<zelFrameClip>(0, 1);
        clip->attachedObject = std::make_unique<zelShape>();
        clip->attachedObject->marker = marker;
        const std::unique_ptr<zelFrameClip> copy = clip->Clone();
        ASSERT_NE(copy->attachedObject, nullptr);
        EXPECT_NE(copy->attachedObject, clip->attachedObject);
        // The address is taken before the reset and afterwards just compared, not followed.
        const zelObj* attached = clip->attachedObject.get();
        // The copy is still alive here and goes at the end of the loop body, so what has been
        // announced by the next line comes from the original's object.
        clip.reset();
        EXPECT_EQ(announced, marker ? std::vector<const zelObj*>{attached} : std::vector<const zelObj*>{});
        announced.clear();
    }
}

TEST(Layer, EveryLayerWithClipsCountsAsUsed)
{
    // What counts is whether the layer has clips, not what they hold: without frames it is empty,
    // while a single clip with neither keys nor sound is enough to make it used.
    EXPECT_TRUE(zelLayer("L").IsEmpty());
    zelLayer layer("L", 1);
    EXPECT_TRUE(layer.FrameClips().front()->Keys().empty());
    EXPECT_EQ(layer.FrameClips().front()->soundStart, nullptr) << "a clip holds a sound start only where a sound starts";
    EXPECT_FALSE(layer.IsEmpty());
}

} // namespace

} // namespace kvx
