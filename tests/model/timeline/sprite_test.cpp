/*
 * Checks that a sprite's copy has a timeline of its own, and that a library written to bytes comes
 * back with its objects under the same ids and of the same kinds. The clone test builds a sprite
 * by hand and compares it with its copy. The stream test fills the library of one model run, keeps
 * just the bytes and reads them into the library of a second run, so the objects checked there can
 * come from the stream alone.
 */
#include "model/support/library_objects.h"
#include "model/support/model_streams.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "model/video/video.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

TEST(Sprite, CopiesOwnTheirTimeline)
{
    ModelRun run;
    zelShape shape;
    zelSprite sprite;
    EXPECT_EQ(sprite.Type(), GObjSprite);
    EXPECT_EQ(sprite.Timeline().owner, &sprite);
    zelLayer* layer = sprite.Timeline().AddLayer(std::make_unique<zelLayer>("Layer 1", 2));
    layer->FrameClips().front()->AddCharacterKey(&shape, zelMatrix(), zelCxform(), 0, nullptr);
    sprite.spriteClassName = "Ball";
    sprite.flagBytes[1] = 7;

    const std::unique_ptr<zelObj> copy = sprite.Clone();
    // The reference form of dynamic_cast throws on a wrong type, so a copy that is not a sprite
    // fails here.
    const auto& clone = dynamic_cast<const zelSprite&>(*copy);
    EXPECT_EQ(clone.Timeline().owner, &clone);
    EXPECT_NE(&clone.Timeline(), &sprite.Timeline());
    EXPECT_EQ(clone.spriteClassName, "Ball");
    EXPECT_EQ(clone.flagBytes[1], 7);
    // The timeline is copied but the placed shape is not: the clone's key points at the same
    // object as the original's.
    std::vector<zelObj*> used;
    clone.GetUsedComponents(used);
    EXPECT_EQ(used, std::vector<zelObj*>{&shape});
}

// The library makes every character kind of the timeline from its type
// word; a sprite stored under the library-sprite type reads as a sprite.
TEST(Sprite, LibraryStreamsHoldEveryKindOfCharacter)
{
    // Declared outside the block because the bytes must outlive the first run, which ends with it.
    ByteVector bytes;
    {
        ModelRun run;
        zelLibrary& library = zelDataKeeper::Instance().Library();
        zelShape* shape = test::AddToLibrary<zelShape>(1);
        zelSprite* sprite = test::AddToLibrary<zelSprite>(2);
        zelLayer* layer = sprite->Timeline().AddLayer(std::make_unique<zelLayer>("Layer 1", 3));
        layer->FrameClips().front()->AddCharacterKey(shape, zelMatrix(), zelCxform(), 0, nullptr);
        zelButton* button = test::AddToLibrary<zelButton>(3);
        // The button places the sprite, which places the shape, so reading has to reconnect the
        // chain 3 to 2 to 1.
        button->States().GetLayer(0)->FindFrameClip(2)->AddCharacterKey(sprite, zelMatrix(), zelCxform(), 0, nullptr);
        test::AddToLibrary<zelMorphShape>(4)->StartShape().fillStyles.push_back(std::make_unique<zelFillStyle>());
        test::AddToLibrary<zelVideo>(5)->frames = {{1, 2, 3}};
        bytes = test::Streamed(library);
    }
    ModelRun run;
    zelLibrary& library = zelDataKeeper::Instance().Library();
    // ReadBack returns the error text, so an empty string means success.
    ASSERT_EQ(test::ReadBack(library, bytes), "");
    ASSERT_EQ(library.Components().size(), 5u);
    const auto* sprite = dynamic_cast<const zelSprite*>(library.FindComponent(2));
    ASSERT_NE(sprite, nullptr);
    const zelCharacterKey& key = *sprite->Timeline().GetLayer(0)->FrameClips().front()->Keys().front();
    EXPECT_EQ(key.GetPlacedObject(), library.FindComponent(1));
    const auto* button = dynamic_cast<const zelButton*>(library.FindComponent(3));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->States().GetLayer(0)->FindFrameClip(2)->Keys().front()->GetPlacedObject(), sprite);
    EXPECT_NE(dynamic_cast<const zelMorphShape*>(library.FindComponent(4)), nullptr);
    EXPECT_NE(dynamic_cast<const zelVideo*>(library.FindComponent(5)), nullptr);

    // Type 1537 names a library sprite.
    ByteVector librarySprite = test::StreamBytes().U32(0).U32(0).U32(0).U32(1).U16(GObjLibrarySprite).bytes();
    // An ordinary sprite's own stream serves as the body behind the library-sprite type word.
    const ByteVector spriteBytes = test::Streamed(*sprite);
    librarySprite.insert(librarySprite.end(), spriteBytes.begin(), spriteBytes.end());
    zelLibrary other;
    ASSERT_EQ(test::ReadBack(other, librarySprite), "");
    EXPECT_NE(dynamic_cast<const zelSprite*>(other.Components().front().get()), nullptr);
}

} // namespace

} // namespace kvx
