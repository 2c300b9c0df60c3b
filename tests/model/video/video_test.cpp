/*
 * Checks that a video keeps its frames and optional sound stream when it is written out, read back
 * or cloned, and that a damaged frame count is refused. Video() builds the sample used throughout,
 * with or without sound. The tests turn it into bytes with Streamed, in places edit those bytes by
 * hand, and load them with ReadBack, which gives an empty string on success and an error text
 * otherwise. Each test creates its ModelRun before it builds a video.
 */
#include "model/support/model_streams.h"

#include "model/object/data_keeper.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/sound/sound_samples.h"
#include "model/video/video.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

std::unique_ptr<zelVideo> Video(bool withSound)
{
    auto video = std::make_unique<zelVideo>();
    video->codecId = 4;
    video->width = 320;
    video->height = 240;
    video->frameCount = 2;
    video->videoFlags = 0x03;
    video->frames = {{0x12, 0x34}, {0x56}};
    if (withSound) {
        auto sound = std::make_unique<zelSound>();
        EXPECT_TRUE(sound->SetSoundData(test::Wave16(test::Sine(440, 11025, 0.05), 1, 11025)));
        auto stream = std::make_unique<zelSoundInstance>();
        stream->kind = SoundKindStream;
        stream->hasLoops = true;
        stream->loopCount = 3;
        stream->info.flags = SoundInfoHasLoops;
        stream->info.loopCount = 3;
        // Both objects move into the video, so from here on the sound is reached through
        // SoundStream()->sound.
        video->SetSoundStream(std::move(stream), std::move(sound));
    }
    return video;
}

TEST(Video, StreamsKeepTheFramesAndTheSoundStream)
{
    for (const bool withSound : {true, false}) {
        SCOPED_TRACE(withSound ? "with a sound stream" : "without");
        ModelRun run;
        const std::unique_ptr<zelVideo> video = Video(withSound);
        const ByteVector bytes = test::Streamed(*video);
        zelVideo back;
        ASSERT_EQ(test::ReadBack(back, bytes), "");
        // Writing the loaded video again must give the same bytes, which also covers written
        // fields that have no check of their own below.
        EXPECT_EQ(test::Streamed(back), bytes);
        EXPECT_EQ(back.Type(), GObjVideo);
        EXPECT_EQ(back.frames, video->frames);
        EXPECT_EQ(back.width, 320);
        if (withSound) {
            ASSERT_NE(back.SoundStream(), nullptr);
            EXPECT_EQ(back.SoundStream()->kind, SoundKindStream);
            ASSERT_NE(back.SoundStream()->sound, nullptr);
            EXPECT_EQ(back.SoundStream()->sound->Data(), video->SoundStream()->sound->Data());
            EXPECT_EQ(back.SoundStream()->loopCount, 3);
        } else {
            // The sound stream part is one int32 0.
            ASSERT_GE(bytes.size(), 4u);
            EXPECT_EQ(ByteVector(bytes.end() - 4, bytes.end()), ByteVector(4, 0));
            EXPECT_EQ(back.SoundStream(), nullptr);
        }
    }
}

TEST(Video, StreamsBeforeVersion24HaveNoSoundStreamPart)
{
    ModelRun run;
    zelDataKeeper::Instance().SetVersion(2, 3);
    const std::unique_ptr<zelVideo> video = Video(false);
    ByteVector bytes = test::Streamed(*video);
    zelDataKeeper::Instance().SetVersion(2, 3);
    // Without sound the stream ends in an int32 0; cutting those four bytes leaves a stream that
    // stops right after the frames, as version 2.3 expects.
    bytes.resize(bytes.size() - 4);
    zelVideo back;
    EXPECT_EQ(test::ReadBack(back, bytes), "");
    EXPECT_EQ(back.frames.size(), 2u);
}

TEST(Video, CopiesTakeTheFramesAndTheSoundStream)
{
    ModelRun run;
    const std::unique_ptr<zelVideo> video = Video(true);
    const std::unique_ptr<zelObj> copy = video->Clone();
    const auto& clone = dynamic_cast<const zelVideo&>(*copy);
    EXPECT_EQ(test::Streamed(clone), test::Streamed(*video));
    ASSERT_NE(clone.SoundStream(), nullptr);
    // Pointers are compared here: the clone must hold a sound object of its own, while the equal
    // streams above show that the contents match.
    EXPECT_NE(clone.SoundStream()->sound, video->SoundStream()->sound);
    std::vector<zelObj*> used;
    clone.GetUsedComponents(used);
    EXPECT_TRUE(used.empty());
}

TEST(Video, FrameCountsLargerThanTheStreamFail)
{
    ModelRun run;
    ByteVector bytes = test::Streamed(*Video(false));
    // The frame count follows the fixed header at the end of the object part.
    const ByteVector tail = test::StreamBytes().U32(4).U16(320).U16(240).U16(2).U8(3).U32(2).bytes();
    const auto at = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
    ASSERT_NE(at, bytes.end());
    // The searched bytes end with the U32 frame count, so the count starts four bytes before their
    // end.
    const size_t countAt = size_t(at - bytes.begin()) + tail.size() - 4;
    // The count is stored low byte first, so this turns 2 into 0x40000002, far more frames than
    // the few bytes left could hold.
    bytes[countAt + 3] = 0x40;
    zelVideo back;
    EXPECT_NE(test::ReadBack(back, bytes).find("video frame count"), std::string::npos);
}

} // namespace

} // namespace kvx
