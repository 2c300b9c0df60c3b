// The frame record: its shape and instances, the tween, the started sound,
// the label and the script.
#include "fla/fla_shape.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla/picture_object.h"
#include "fla/timeline_records.h"
#include "model/action/zel_action.h"
#include "model/shape/shape.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/timeline/frame_clip.h"

namespace kvx {

namespace {

constexpr int32_t kFixedOne = 0x10000;
constexpr uint8_t kSyncStream = 3;
constexpr uint8_t kSyncNoMultiple = 1;
constexpr uint8_t kSyncStop = 2;

// Scaling sets two bits together, so orienting to the path with scaling gives 0x07, and snapping
// to the guide as well gives 0x17.
uint8_t TweenFlags(const zelTweenSettings& tween)
{
    return uint8_t((tween.orientToPath ? 0x01 : 0) | (tween.tweenScale ? 0x06 : 0) | (tween.snapToGuide ? 0x10 : 0));
}

// A frame without a sound still gets an id, a loop count and a sync byte, all zero, so the fields
// after it keep their place. A streamed sound takes its loop count from the instance, others from
// the instance's info.
void WriteSound(FlaStream& stream, const zelSoundInstance* start)
{
    if (!start || !start->sound || start->kind == SoundKindNone) {
        stream.WriteInt32(0).WriteUInt16(0).WriteByte(0);
        return;
    }
    stream.WriteInt32(start->sound->characterId);
    if (start->kind == SoundKindStream) {
        stream.WriteUInt16(uint16_t(start->loopCount)).WriteByte(kSyncStream);
        return;
    }
    // If both marks are set, no-multiple wins over stop.
    const uint8_t sync = start->info.IsSyncNoMultiple() ? kSyncNoMultiple : start->info.IsSyncStop() ? kSyncStop : 0;
    stream.WriteUInt16(start->info.loopCount).WriteByte(sync);
}

int32_t Rotation(const zelTweenSettings& tween)
{
    return tween.rotationMode == 2 ? 1 : tween.rotationMode == 3 ? 2 : 0;
}

} // namespace

// The clip supplies the contents, length and tween; marks, if given, supplies the sound, label and
// script in its place. Both are held by reference and have to outlive the frame.
CFLAFrame::CFLAFrame(const zelFrameClip& clip, FlaTweenKind tween, const zelAction* extraAction,
                     const zelFrameClip* marks)
    : clip_(clip), marks_(marks ? *marks : clip), tween_(tween), extraAction_(extraAction)
{
}

// The references bind to *owned_ because the parameter is empty after the move. This needs owned_
// to be declared before clip_ and marks_, and the clip passed in must not be null.
CFLAFrame::CFLAFrame(std::unique_ptr<zelFrameClip> clip, FlaTweenKind tween, const zelAction* extraAction,
                     const zelFrameClip* marks)
    : owned_(std::move(clip)), clip_(*owned_), marks_(marks ? *marks : *owned_), tween_(tween),
      extraAction_(extraAction)
{
}

// The fields have no names in the stream, so their order and widths are the format. Returns the
// frame's object index.
int32_t CFLAFrame::Write(CFlaClassTagTable& table)
{
    FlaStream& stream = table.Stream();
    const int version = FlaTargetVersion();
    stream.WriteByte(0);
    if (const zelObj* attached = clip_.attachedObject.get(); attached && attached->IsType(GObjShape)) {
        CFLAShape shape(static_cast<const zelShape&>(*attached));
        table.WriteObject(shape);
    }
    for (const auto& key : clip_.Keys()) WriteInstanceRecord(*key, table);
    WritePictureObjectTail(stream);

    stream.WriteByte(version >= 8 ? 3 : 2);
    for (const int32_t term : {kFixedOne, 0, 0, kFixedOne, 0, 0, 5, 0, 0}) stream.WriteInt32(term);
    stream.WriteUInt16(0);
    // One of three places that depend on the version, next to the byte 3 or 2 above and the two
    // extra integers at the end for 8 and later. They have to change together.
    stream.WriteByte(version <= 6 ? 22 : version == 7 ? 23 : 24);
    stream.WriteUInt16(clip_.length);
    switch (tween_) {
    case FlaTweenKind::Motion: stream.WriteByte(1).WriteByte(TweenFlags(clip_.tween)); break;
    case FlaTweenKind::Shape: stream.WriteByte(2).WriteByte(0); break;
    case FlaTweenKind::None: stream.WriteByte(0).WriteByte(0); break;
    }
    stream.WriteUInt16(0);
    WriteSound(stream, marks_.soundStart.get());
    stream.WriteInt32(0).WriteUInt32(0x3FFFFFFF).WriteUInt16(0xFFFF);
    stream.WriteText(marks_.label);
    WriteFrameScript(table, marks_.actions.get(), extraAction_);
    // The rotation comes from the clip, not from marks, and is written for frames without a motion
    // tween too.
    stream.WriteInt32(Rotation(clip_.tween)).WriteInt32(clip_.tween.extraTurns);
    stream.WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteText("");
    stream.WriteInt32(1).WriteInt32(0).WriteInt32(0);
    if (version >= 8) stream.WriteInt32(1).WriteInt32(0);
    return objectIndex;
}

} // namespace kvx
