/*
 * Exercises the key that places one character over a run of frames, with either one entry shared
 * by all frames or one entry for each frame. Entries are told apart by their x translation, so a
 * list of x values shows which frames a key still holds, and pointer comparisons show whether
 * entries are shared. The tests go from defaults and colour effects through changes of mode and
 * length to splitting, cloning and streams. The stream tests write a key, read it back and write
 * it again, then try older and damaged bytes.
 */
#include "model/support/model_streams.h"

#include "model/action/frame_actions.h"
#include "model/action/zel_action.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/timeline/character_key.h"
#include "model/timeline/vexan_factory.h"
#include "key_entry_xs.h"

#include <gtest/gtest.h>

#include <limits>

namespace kvx {

namespace {

using test::ByteVector;

// Makes an entry that can be recognised later: x serves as its label, and the one blur filter
// shows whether a copy took the filters along.
std::unique_ptr<zelCharacter> Entry(int32_t x, int16_t ratio = 0)
{
    auto entry = std::make_unique<zelCharacter>();
    entry->matrix.translateX = x;
    entry->ratio = ratio;
    entry->filters.push_back(std::make_unique<CSWFFilterBlur>());
    return entry;
}

// Goes through the global factory, so the defaults test sees a key as the factory hands it out.
std::unique_ptr<zelCharacterKey> Key()
{
    return zelVexanFactory::Global().CreateCharacterKey();
}

using test::Xs;

// Compares pointers, not contents: frames share when they return the same object. True as well for
// a key with no entry or one.
bool AllShared(const zelCharacterKey& key)
{
    for (size_t i = 1; i < key.GetCount(); ++i)
        if (key.GetCharacter(i) != key.GetCharacter(0)) return false;
    return true;
}

// Checks each pair and not only neighbours, so two distant frames with the same entry are found
// too. With no entry or one it is true.
bool NoneShared(const zelCharacterKey& key)
{
    for (size_t i = 1; i < key.GetCount(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (key.GetCharacter(i) == key.GetCharacter(j)) return false;
    return true;
}

TEST(CharacterKey, DefaultsAreThoseOfAnUnplacedKey)
{
    const std::unique_ptr<zelCharacterKey> key = Key();
    EXPECT_EQ(key->tint, 0x80FFFFFFu);
    // A new key is per frame although it has no entries yet, and asking for entry 0 gives null
    // instead of failing.
    EXPECT_TRUE(key->IsPerFrame());
    EXPECT_EQ(key->GetCount(), 0u);
    EXPECT_EQ(key->GetCharacter(0), nullptr);
    EXPECT_EQ(key->GetPlacedObject(), nullptr);
    EXPECT_EQ(key->colorEffect, ColorEffectNone);
}

// The sorting goes by which parts differ from identity. Equal red, green and blue factors with
// full alpha make a tint, a changed alpha factor alone makes alpha, and anything else is advanced.
TEST(CharacterKey, ColorEffectSortsColourTransforms)
{
    struct Case {
        const char* name;
        // Alpha comes first here, and the assignments in the loop rely on that order.
        float mul[4];  // alpha, red, green, blue
        int32_t add[4];
        int32_t effect;
        uint32_t tint;
    };
    // A NaN is unequal to every number, so it counts as a changed factor: in alpha it gives the
    // alpha effect, and in red it breaks the equality of the three colours and gives advanced.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A tint's colour is the addition divided by what the factor takes away. With factor 0.5,
    // additions of 100 and 50 give red 200 in the low byte and green 100 in the next. The top byte
    // is the strength, 0.5 * 255 cut to 127 or 0x7F. An addition of -100 gives -200, whose low
    // byte is 0x38. With factor 1 there is nothing to divide by, and the tint becomes 0.
    const Case cases[] = {
        {"identity", {1, 1, 1, 1}, {0, 0, 0, 0}, ColorEffectNone, 0x12345678},
        {"tint", {1, 0.5f, 0.5f, 0.5f}, {0, 100, 50, 0}, ColorEffectTint, 0x7F000000 | 100 << 8 | 200},
        {"negative tint", {1, 0.5f, 0.5f, 0.5f}, {0, -100, 0, 0}, ColorEffectTint, 0x7F000000 | 0x38},
        {"additions only: k is 0", {1, 1, 1, 1}, {0, 30, 0, 0}, ColorEffectTint, 0},
        {"quotient past int32", {1, 0.9999999f, 0.9999999f, 0.9999999f}, {0, 255, 255, 255}, ColorEffectTint, 0},
        {"alpha only", {0.5f, 1, 1, 1}, {0, 0, 0, 0}, ColorEffectAlpha, 0x12345678},
        {"red only", {1, 0.5f, 1, 1}, {0, 0, 0, 0}, ColorEffectAdvanced, 0x12345678},
        {"alpha addition", {1, 1, 1, 1}, {10, 0, 0, 0}, ColorEffectAdvanced, 0x12345678},
        {"alpha not a number", {nan, 1, 1, 1}, {0, 0, 0, 0}, ColorEffectAlpha, 0x12345678},
        {"red not a number", {1, nan, 1, 1}, {0, 0, 0, 0}, ColorEffectAdvanced, 0x12345678},
    };
    for (const Case& c : cases) {
        zelCxform cxform;
        cxform.alphaMul = c.mul[0], cxform.redMul = c.mul[1], cxform.greenMul = c.mul[2], cxform.blueMul = c.mul[3];
        cxform.alphaAdd = c.add[0], cxform.redAdd = c.add[1], cxform.greenAdd = c.add[2], cxform.blueAdd = c.add[3];
        zelCharacterKey key;
        // A recognisable value, so that the rows expecting it back prove that the alpha, advanced
        // and identity effects leave the tint alone.
        key.tint = 0x12345678;
        key.SetColorEffect(cxform);
        EXPECT_EQ(key.colorEffect, c.effect) << c.name;
        EXPECT_EQ(key.tint, c.tint) << c.name;
    }
}

TEST(CharacterKey, EntriesMoveBetweenSharedAndPerFrame)
{
    zelCharacterKey key;
    // One entry for two frames. While the key is shared, a change of count only changes how many
    // frames refer to that entry.
    key.SetEntries(Entry(7), 2, false);
    EXPECT_FALSE(key.IsPerFrame());
    key.SetEntryCount(5);
    EXPECT_EQ(key.GetCount(), 5u);
    EXPECT_TRUE(AllShared(key));
    key.AddEntry(Entry(99));  // shared: the given entry is dropped
    EXPECT_EQ(key.GetCount(), 6u);
    EXPECT_TRUE(AllShared(key));

    key.MakeEntriesPerFrame();
    EXPECT_TRUE(key.IsPerFrame());
    EXPECT_TRUE(NoneShared(key));
    // The six frames become six separate copies of the shared entry. Each has x 7 and, unlike
    // frames added by SetEntryCount, its filters too.
    EXPECT_EQ(Xs(key), std::vector<int32_t>(6, 7));
    EXPECT_EQ(key.GetCharacter(5)->filters.size(), 1u);

    // ClearEntries also ends the per-frame mode, so the key has to be made per frame again before
    // its frames can differ.
    key.ClearEntries();
    EXPECT_FALSE(key.IsPerFrame());
    EXPECT_TRUE(AllShared(key));
    key.MakeEntriesPerFrame();
    EXPECT_TRUE(NoneShared(key));

    // Per frame, new frames take the first entry's matrix and colour
    // transform, but neither its ratio nor its filters.
    zelCharacterKey perFrame;
    perFrame.SetEntries(Entry(3, 9), 1, true);
    perFrame.AddEntry(Entry(4));
    perFrame.SetEntryCount(5);
    // The given entry 4 is kept this time, and the three frames added by the new count copy x 3
    // from the first entry, not 4 from the last.
    EXPECT_EQ(Xs(perFrame), (std::vector<int32_t>{3, 4, 3, 3, 3}));
    EXPECT_EQ(perFrame.GetCharacter(4)->ratio, 0);
    EXPECT_TRUE(perFrame.GetCharacter(4)->filters.empty());
    // Shrinking drops entries from the end, so the first two stay as they were.
    perFrame.SetEntryCount(2);
    EXPECT_EQ(Xs(perFrame), (std::vector<int32_t>{3, 4}));
    perFrame.FreeEntries();
    EXPECT_EQ(perFrame.GetCount(), 0u);
}

TEST(CharacterKey, SplitAtHandsTheLaterFramesToANewKey)
{
    ModelRun run;
    // The shape lives outside the loop, so it outlasts the keys that place it.
    zelShape shape;
    for (const bool perFrame : {true, false}) {
        SCOPED_TRACE(perFrame ? "per frame" : "shared");
        zelCharacterKey key;
        key.SetCharacter(&shape);
        // Values unlike the defaults, so that the tuple comparison below shows each one reaching
        // the later key.
        key.depth = 4, key.instanceName = "a", key.clipDepth = 6, key.tint = 0x11223344;
        key.transformPointX = 8, key.blendMode = 3, key.bitmapCaching = 1, key.extraValue = 5;
        key.clipActions = std::make_unique<zelAction>();
        key.SetEntries(Entry(1), 1, perFrame);
        // Per frame this gives x 1 to 4. In a shared key the added entries are dropped, so the
        // same loop only raises the count to 4 and each frame keeps x 1.
        for (int32_t x = 2; x <= 4; ++x) key.AddEntry(Entry(x));
        // Frame 2 is the first one of the later half, so its colour transform decides the effect
        // of the new key. In a shared key this changes the one entry behind all frames.
        key.GetCharacter(2)->cxform.alphaMul = 0.5f;

        const std::unique_ptr<zelCharacterKey> later = key.SplitAt(2);
        EXPECT_EQ(key.GetCount(), 2u);
        EXPECT_EQ(later->GetCount(), 2u);
        EXPECT_EQ(later->GetPlacedObject(), &shape);
        EXPECT_EQ(later->IsPerFrame(), perFrame);
        EXPECT_EQ((std::tuple{later->depth, later->instanceName, later->clipDepth, later->tint, later->transformPointX,
                              later->blendMode, later->bitmapCaching, later->extraValue}),
                  (std::tuple{int16_t{4}, std::string("a"), int16_t{6}, 0x11223344u, 8, uint8_t{3}, uint8_t{1}, 5u}));
        ASSERT_TRUE(later->clipActions);
        // Each half owns its actions. The later key gets a copy.
        EXPECT_NE(later->clipActions.get(), key.clipActions.get());
        // The new key belongs to no clip yet and the caller has to attach it, while its entries
        // already point to it as their owner.
        EXPECT_EQ(later->owner, nullptr);
        EXPECT_EQ(later->GetCharacter(0)->owner, later.get());
        if (perFrame) {
            EXPECT_EQ(Xs(key), (std::vector<int32_t>{1, 2}));
            EXPECT_EQ(Xs(*later), (std::vector<int32_t>{3, 4}));
            EXPECT_EQ(later->colorEffect, ColorEffectAlpha);  // of the entry at the split
        } else {
            EXPECT_EQ(Xs(*later), (std::vector<int32_t>{1, 1}));
            // The halves do not share across the split: the later key copies the entry, then
            // shares that copy among its own frames.
            EXPECT_NE(later->GetCharacter(0), key.GetCharacter(0));
            EXPECT_TRUE(AllShared(*later));
        }
    }
}

TEST(CharacterKey, CloneAndTheObjectsPlacements)
{
    ModelRun run;
    zelLibrary& library = zelDataKeeper::Instance().Library();
    auto owned = std::make_unique<zelShape>();
    owned->characterId = 12;
    // The library takes ownership and returns the pointer to use from here on, as the unique_ptr
    // is empty after the move.
    zelShape* shape = static_cast<zelShape*>(library.AddComponent(std::move(owned), true));

    zelCharacterKey key;
    key.SetCharacter(shape);
    key.SetEntries(Entry(1), 3, false);
    key.colorEffect = ColorEffectTint;
    std::unique_ptr<zelCharacterKey> clone = key.Clone();
    EXPECT_EQ(clone->GetPlacedObject(), shape);
    EXPECT_EQ(clone->GetCount(), 3u);
    EXPECT_TRUE(AllShared(*clone));
    // Sharing holds inside a key only: the clone has its own single entry behind its three frames.
    EXPECT_NE(clone->GetCharacter(0), key.GetCharacter(0));
    EXPECT_EQ(clone->GetCharacter(0)->owner, clone.get());
    EXPECT_EQ(clone->colorEffect, ColorEffectTint);

    // A key that goes leaves the object's placements; an object that goes
    // leaves its keys without it.
    clone.reset();
    // Dropping the library destroys the shape, which then clears the keys that still place it. The
    // clone is gone by now, so a placement it had left behind would make the shape write to a
    // deleted key.
    zelDataKeeper::Instance().SetLibrary(nullptr);
    EXPECT_EQ(key.GetPlacedObject(), nullptr);
}

TEST(CharacterKey, SharedKeyStreamsOneEntryForItsFrames)
{
    ModelRun run;
    auto owned = std::make_unique<zelShape>();
    owned->characterId = 12;
    zelShape* shape = static_cast<zelShape*>(zelDataKeeper::Instance().Library().AddComponent(std::move(owned), true));
    zelCharacterKey key;
    key.SetCharacter(shape);
    // Negative values and a name with a two-byte UTF-8 character, so that signs and byte lengths
    // have to survive the stream.
    key.depth = -3, key.instanceName = "inst\xC3\xA9", key.clipDepth = 9;
    key.transformPointX = -40, key.transformPointY = 50, key.colorEffect = ColorEffectTint, key.tint = 0x7F0000FF;
    key.clipActions = std::make_unique<zelAction>();
    key.clipActions->kind = ActionKindClipEvent;
    key.SetEntries(Entry(6, 2), 4, false);
    const ByteVector bytes = test::Streamed(key);

    zelCharacterKey back;
    ASSERT_EQ(test::ReadBack(back, bytes), "");
    EXPECT_EQ(test::Streamed(back), bytes);
    EXPECT_EQ(back.GetCount(), 4u);
    EXPECT_FALSE(back.IsPerFrame());
    EXPECT_TRUE(AllShared(back));
    EXPECT_EQ(back.GetCharacter(3)->ratio, 2);
    EXPECT_EQ(back.GetCharacter(0)->owner, &back);
    // The stream identifies the placed object and the reader looks it up, so the shape has to be
    // in the library when the key is read.
    EXPECT_EQ(back.GetPlacedObject(), shape);
    ASSERT_TRUE(back.clipActions);
    EXPECT_EQ(back.clipActions->kind, ActionKindClipEvent);
    EXPECT_EQ(back.instanceName, key.instanceName);

    // The count 4, then one entry of 58 bytes ends the stream.
    ASSERT_EQ(test::Streamed(*key.GetCharacter(0)).size(), 58u);
    // The last 62 bytes are the 4 of the count and the 58 of the entry. Four frames written one by
    // one would take 4 * 58 = 232 bytes instead of 58.
    EXPECT_EQ(ByteVector(bytes.end() - 62, bytes.end() - 58), (ByteVector{4, 0, 0, 0}));
}

TEST(CharacterKey, WriteRangeWritesTheFramesAskedForAndNoMore)
{
    zelCharacterKey key;
    key.SetEntries(Entry(0), 1, true);
    for (int32_t x = 1; x < 5; ++x) key.AddEntry(Entry(x));
    // Writes a range of the key, reads it into a new key and returns the x values, so each check
    // states the frames it expects.
    const auto readRange = [&](size_t first, size_t count) {
        oBinStream out;
        key.WriteRange(out, first, count);
        zelCharacterKey back;
        EXPECT_EQ(test::ReadBack(back, out.Flatten()), "");
        return Xs(back);
    };
    EXPECT_EQ(readRange(1, 3), (std::vector<int32_t>{1, 2, 3}));
    // A range that runs over the end is cut to the frames there are: from 3 only frames 3 and 4
    // remain of the 10 asked for. A start past the end gives an empty key, not an error.
    EXPECT_EQ(readRange(3, 10), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(readRange(9, 2), std::vector<int32_t>{});
}

// A range of no frames of a shared key reads back without an entry, so it
// must stream as that key does: the same bytes after a round trip.
TEST(CharacterKey, AnEmptyRangeOfASharedKeyStreamsAsItReadsBack)
{
    zelCharacterKey key;
    key.SetEntries(Entry(7), 3, false);
    // Tries the start of the key and the place just past its last frame, since a range of none is
    // possible at both.
    for (const size_t first : {size_t(0), size_t(3)}) {
        oBinStream out;
        key.WriteRange(out, first, 0);
        const ByteVector bytes = out.Flatten();
        zelCharacterKey back;
        ASSERT_EQ(test::ReadBack(back, bytes), "");
        EXPECT_EQ(back.GetCount(), 0u);
        EXPECT_EQ(test::Streamed(back), bytes) << first;
    }
}

TEST(CharacterKey, OldStreamsHaveNoPerFrameFlagAndDamagedOnesFail)
{
    zelCharacterKey key;
    key.SetEntries(Entry(1), 1, true);
    key.AddEntry(Entry(2));
    ByteVector bytes = test::Streamed(key);
    {
        // Without the flag byte (after the tint), as version 2.2 wrote it.
        const size_t flagAt = 2 + 2 + 4 + 2 + 1 + 4 * 4;
        // The offset is 27. The assert makes sure that the flag is really there before a byte is
        // erased, so a change in the stream's layout stops the test here.
        ASSERT_EQ(bytes[flagAt], 1);
        ByteVector old = bytes;
        old.erase(old.begin() + long(flagAt));
        ModelRun run;
        // Set after the bytes were written in the current form and before the read, which takes
        // the layout from the data keeper's version.
        zelDataKeeper::Instance().SetVersion(2, 2);
        zelCharacterKey back;
        ASSERT_EQ(test::ReadBack(back, old), "");
        // Without a flag in the stream the reader takes the key as per frame, with one entry for
        // each frame.
        EXPECT_TRUE(back.IsPerFrame());
        EXPECT_EQ(Xs(back), (std::vector<int32_t>{1, 2}));
    }
    // The count stands right before the two entries of 58 bytes each, 120 bytes from the end.
    const size_t countAt = bytes.size() - 2 * 58 - 4;
    // The largest int32, a count above 16 bits, one entry more than the stream holds, and a value
    // that is -1 when read as signed. Each has to end in an error, not in a partly filled key.
    for (const uint32_t count : {0x7FFFFFFFu, 70000u, 3u, 0xFFFFFFFFu}) {
        ByteVector damaged = bytes;
        // Writes the count with its lowest byte first, as the stream does: 3 becomes 3, 0, 0, 0.
        for (int i = 0; i < 4; ++i) damaged[countAt + i] = uint8_t(count >> (8 * i));
        zelCharacterKey back;
        EXPECT_NE(test::ReadBack(back, damaged), "") << count;
    }
    // Cuts at every fifth byte, starting with an empty stream. The full length is never reached,
    // so each of these reads has to fail.
    for (size_t cut = 0; cut < bytes.size(); cut += 5) {
        zelCharacterKey back;
        EXPECT_NE(test::ReadBack(back, ByteVector(bytes.begin(), bytes.begin() + long(cut))), "") << cut;
    }
}

} // namespace

} // namespace kvx
