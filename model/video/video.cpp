/*
 * Streams and copies an embedded video with its frames and optional sound stream. Writing and
 * reading must keep the same field order, since nothing in the stream names the fields. The sound
 * instance and its sound are a pair: reading and copying both build it first, then hand it to
 * SetSoundStream, which ties the two together.
 */
#include "model/video/video.h"

#include "model/object/data_keeper.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

namespace kvx {

namespace {

bool HasSoundStreamPart()
{
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    return keeper.AtCurrentVersion() || keeper.CompareVersion(2, 4) >= 0;
}

} // namespace

zelVideo::zelVideo()
{
    type = GObjVideo;
}

zelVideo::~zelVideo() = default;

void zelVideo::SetSoundStream(std::unique_ptr<zelSoundInstance> stream, std::unique_ptr<zelSound> sound)
{
    soundStreamSound_ = std::move(sound);
    soundStream_ = std::move(stream);
    // The instance refers to the sound by a bare pointer, so it is set again whenever the pair is
    // replaced; without a sound it becomes null.
    if (soundStream_) soundStream_->sound = soundStreamSound_.get();
}

void zelVideo::WriteToBinStream(oBinStream& out) const
{
    zelComponent::WriteToBinStream(out);
    out.WriteInt32(codecId).WriteUInt16(width).WriteUInt16(height).WriteUInt16(frameCount).WriteByte(videoFlags);
    // Written apart from frameCount, which is a setting and need not equal the number of frames
    // held; the reader sizes its vector by this one.
    out.WriteInt32(int32_t(frames.size()));
    for (const auto& frame : frames) out.WriteBytes(frame);
    // An instance whose sound is missing is written as no sound stream at all, since the reader
    // expects a full sound after any other kind.
    if (!soundStream_ || soundStream_->kind == SoundKindNone || !soundStreamSound_) {
        out.WriteInt32(0);
        return;
    }
    out.WriteInt32(soundStream_->kind);
    soundStreamSound_->WriteToBinStream(out);
    soundStream_->info.WriteToBinStream(out);
    out.WriteBool(soundStream_->hasLoops).WriteInt32(soundStream_->loopCount);
}

bool zelVideo::ReadFromBinStream(iBinStream& in)
{
    if (!zelComponent::ReadFromBinStream(in)) return false;
    int32_t count = 0;
    in.ReadInt32(codecId).ReadUInt16(width).ReadUInt16(height).ReadUInt16(frameCount).ReadByte(videoFlags);
    in.ReadInt32(count);
    // Checked before it sizes the vector, as a negative count turned into size_t would be huge.
    if (!in.CheckCount(count, 4, "video frame")) return false;
    frames.assign(size_t(count), {});
    for (auto& frame : frames) in.ReadBlob(frame);
    // Dropped before the early returns below, so a video read a second time does not keep its
    // earlier sound.
    SetSoundStream(nullptr, nullptr);
    if (!HasSoundStreamPart()) return in.Good();
    int32_t kind = SoundKindNone;
    in.ReadInt32(kind);
    if (in.Failed() || kind == SoundKindNone) return in.Good();
    auto stream = std::make_unique<zelSoundInstance>();
    auto sound = std::make_unique<zelSound>();
    stream->kind = kind;
    if (!sound->ReadFromBinStream(in) || !stream->info.ReadFromBinStream(in)) {
        in.AddContext("sound stream");
        return false;
    }
    in.ReadBool(stream->hasLoops).ReadInt32(stream->loopCount);
    // Done after the info is read, which would otherwise overwrite it: the info then carries the
    // same loop count and the flag for it.
    if (stream->hasLoops) {
        stream->info.loopCount = uint16_t(stream->loopCount);
        stream->info.flags |= SoundInfoHasLoops;
    }
    SetSoundStream(std::move(stream), std::move(sound));
    return in.Good();
}

int zelVideo::Copy(zelObj* target) const
{
    if (zelComponent::Copy(target) < 0) return -1;
    auto* video = dynamic_cast<zelVideo*>(target);
    // A target that is not a video has still received the component part, so this counts as
    // success.
    if (!video || video == this) return 1;
    video->codecId = codecId;
    video->width = width;
    video->height = height;
    video->frameCount = frameCount;
    video->videoFlags = videoFlags;
    video->frames = frames;
    std::unique_ptr<zelSoundInstance> stream = soundStream_ ? soundStream_->Clone() : nullptr;
    std::unique_ptr<zelObj> sound = soundStreamSound_ ? soundStreamSound_->Clone() : nullptr;
    // Clone returns the base type, so ownership moves through a cast to zelSound. SetSoundStream
    // then points the cloned instance at the cloned sound, not at this video's.
    video->SetSoundStream(std::move(stream), std::unique_ptr<zelSound>(static_cast<zelSound*>(sound.release())));
    return 1;
}

std::unique_ptr<zelObj> zelVideo::Clone() const
{
    auto copy = std::make_unique<zelVideo>();
    if (Copy(copy.get()) < 0) return nullptr;
    return copy;
}

} // namespace kvx
