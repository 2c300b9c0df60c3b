// The stream form of frame clips: the current layout and the one of
// version 1.0, which has no tween settings and keeps init-clip blocks among
// the frame actions.
#include "model/timeline/frame_clip.h"

#include "model/action/zel_action.h"
#include "model/object/data_keeper.h"
#include "model/sound/sound_instance.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/timeline/layer.h"
#include "model/timeline/movie_clip.h"
#include "model/timeline/vexan_factory.h"

#include <algorithm>

namespace kvx {

namespace {

// The bits of the byte that says what follows the label.
constexpr uint8_t kHasActions = 0x01;
constexpr uint8_t kHasSoundStart = 0x02;
// The fewest bytes a character key takes: its object, depth, an empty
// name, clip depth, no actions, point, colour effect, tint and count.
constexpr uint64_t kMinKeyBytes = 31;

bool IsVersion10()
{
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    return !keeper.AtCurrentVersion() && keeper.CompareVersion(1, 0) == 0;
}

} // namespace

void zelFrameClip::WriteRange(oBinStream& out, int first, int count) const
{
    // The frames written are those of the range that lie in the span.
    const int end = int(start) + int(length);
    first = std::max(first, int(start));
    // With start 10 and length 5, a request for 4 frames from 13 gives end 15 and a count of 2.
    // The inner max keeps the upper bound at 0 or more when first lies past the end; clamp
    // requires its bounds in order.
    count = std::clamp(count, 0, std::max(end - first, 0));
    // Both numbers are read back as unsigned, so a start above 32767 goes out as a negative int16
    // and returns unchanged.
    out.WriteInt32(flags).WriteInt16(int16_t(first)).WriteInt16(int16_t(count));
    out.WriteInt32(int32_t(keys_.size()));
    // Keys count their entries from the span's start: frame 13 of a span starting at 10 is entry
    // 3.
    for (const auto& key : keys_) key->WriteRange(out, size_t(first - int(start)), size_t(count));
    out.WriteText(label);
    out.WriteByte(uint8_t((actions ? kHasActions : 0) | (soundStart ? kHasSoundStart : 0)));
    if (actions) actions->WriteToBinStream(out);
    if (soundStart) soundStart->WriteToBinStream(out);
    // Nothing in the stream marks these fields, so their order must stay the one ReadFromBinStream
    // uses.
    out.WriteByte(tween.tweenPosition).WriteByte(tween.tweenScale).WriteByte(tween.rotationMode);
    out.WriteByte(tween.tweenColor);
    out.WriteInt32(tween.extraTurns).WriteInt32(tween.positionEase).WriteInt32(tween.scaleEase);
    out.WriteInt32(tween.rotationEase).WriteInt32(tween.colorEase);
    out.WriteBool(tween.orientToPath).WriteBool(tween.snapToGuide);
}

// Fields are overwritten as they are read, so after false the span may hold a mix of new and
// earlier state and should be dropped.
bool zelFrameClip::ReadFromBinStream(iBinStream& in)
{
    const bool version10 = IsVersion10();
    int32_t keyCount = 0;
    in.ReadInt32(flags).ReadUInt16(start).ReadUInt16(length).ReadInt32(keyCount);
    // The count is checked against the fewest bytes that many keys could take, before a key is
    // created for it.
    if (!in.CheckCount(keyCount, kMinKeyBytes, "character key")) return false;
    keys_.clear();
    for (int32_t i = 0; i < keyCount; ++i) {
        std::unique_ptr<zelCharacterKey> key = zelVexanFactory::Global().CreateCharacterKey();
        // AppendKey sets the owner again, but only after the read; set here, the key has it while
        // reading.
        key->owner = this;
        if (!key->ReadFromBinStream(in)) {
            in.AddContext("character key " + std::to_string(i));
            return false;
        }
        AppendKey(std::move(key));
    }
    uint8_t follows = 0;
    in.ReadText(label).ReadByte(follows);
    if (in.Failed()) return false;
    actions.reset();
    if (follows & kHasActions) {
        actions = std::make_unique<zelAction>();
        if (!actions->ReadFromBinStream(in)) {
            in.AddContext("frame actions");
            return false;
        }
    }
    if (follows & kHasSoundStart) {
        if (!soundStart) soundStart = std::make_unique<zelSoundInstance>();
        if (!soundStart->ReadFromBinStream(in)) return false;
    }
    // Version 1.0 data ends here, so the tween settings keep the values the span already had.
    if (version10) {
        MoveInitClipBlocks();
        return in.Good();
    }
    in.ReadBool(tween.tweenPosition).ReadBool(tween.tweenScale).ReadByte(tween.rotationMode);
    in.ReadBool(tween.tweenColor);
    in.ReadInt32(tween.extraTurns).ReadInt32(tween.positionEase).ReadInt32(tween.scaleEase);
    in.ReadInt32(tween.rotationEase).ReadInt32(tween.colorEase);
    in.ReadBool(tween.orientToPath).ReadBool(tween.snapToGuide);
    return in.Good();
}

// Without a timeline the kind is still corrected, but the blocks stay where they are.
void zelFrameClip::MoveInitClipBlocks()
{
    zelMovieClip* timeline = layer ? layer->parent : nullptr;
    if (actions) {
        if (actions->kind == ActionKindInitClip) actions->kind = ActionKindFrame;
        if (timeline) {
            // Blocks with flag 0 stay with the frame and the rest move. The partition is stable,
            // so both groups keep their script order: flags 0 1 0 1 become 0 0 and 1 1.
            auto initClip = std::stable_partition(actions->blocks.begin(), actions->blocks.end(),
                                                  [](const zelActionBlock& block) { return block.flag == 0; });
            if (initClip != actions->blocks.end()) {
                // The timeline's action is created only when a block needs it. Blocks of later
                // spans are appended behind those already there.
                if (!timeline->initClipActions) {
                    timeline->initClipActions = std::make_unique<zelAction>();
                    timeline->initClipActions->kind = ActionKindInitClip;
                }
                std::move(initClip, actions->blocks.end(), std::back_inserter(timeline->initClipActions->blocks));
                // The moved-from blocks are still in the vector and must be erased.
                actions->blocks.erase(initClip, actions->blocks.end());
            }
        }
    }
    // This point is also reached when the span moved nothing; the texts are then made again if the
    // timeline already has init-clip actions.
    if (!timeline || !timeline->initClipActions) return;
    timeline->initClipActions->BuildScriptText();
    if (actions) actions->RebuildScriptText();
}

} // namespace kvx
