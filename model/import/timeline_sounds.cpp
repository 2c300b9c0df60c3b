// Sounds on timelines: StartSound records and the sounds of button states
// as event sounds, and the blocks of a stream sound as runs of frames on the
// stream sound layer, each with a sound of its own.
#include "model/import/layer_names.h"
#include "model/import/swf_importer.h"

#include "model/library/library.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/button_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/sound_records.h"
#include "swf/records/tag_code.h"

#include <algorithm>

namespace kvx {

namespace {

// The level that the effect tests below take for a channel at full volume; 0 is silence.
constexpr uint16_t kFull = zelSoundEnvelope::kFullLevel;

bool IsPoint(const kvx::SoundEnvelopePoint& point, uint16_t left, uint16_t right)
{
    return point.leftLevel == left && point.rightLevel == right;
}

// The authoring tool's effect that the envelope draws; Custom for any other
// envelope, so that its points are kept; None without points.
uint8_t RecogniseEffect(const std::vector<kvx::SoundEnvelopePoint>& points, uint32_t end)
{
    // A lone point counts as a channel effect only at position 0. A single point with both levels
    // full matches neither test and ends as Custom.
    if (points.size() == 1 && points[0].position == 0) {
        if (IsPoint(points[0], 0, kFull)) return SoundEffectRightChannel;
        if (IsPoint(points[0], kFull, 0)) return SoundEffectLeftChannel;
    }
    if (points.size() == 2) {
        const kvx::SoundEnvelopePoint& a = points[0];
        const kvx::SoundEnvelopePoint& b = points[1];
        // The level pairs of the four two-point effects exclude one another, so the order of these
        // tests does not matter. The two pans pin both points, one to position 0 and the other to
        // end.
        if (a.position == 0 && b.position == end && IsPoint(a, 0, kFull) && IsPoint(b, kFull, 0))
            return SoundEffectFadeRightToLeft;
        if (a.position == 0 && b.position == end && IsPoint(a, kFull, 0) && IsPoint(b, 0, kFull))
            return SoundEffectFadeLeftToRight;
        // A fade pins one point only: a fade in must start at 0 but may reach full level anywhere,
        // and a fade out must finish at end but may begin anywhere. With end 44100, silence at 0
        // and full level at 22050 is a fade in.
        if (a.position == 0 && IsPoint(a, 0, 0) && IsPoint(b, kFull, kFull)) return SoundEffectFadeIn;
        if (b.position == end && IsPoint(a, kFull, kFull) && IsPoint(b, 0, 0)) return SoundEffectFadeOut;
    }
    return points.empty() ? SoundEffectNone : SoundEffectCustom;
}

} // namespace

// Serves both timeline and button sounds. The flags are overwritten first, so afterwards their
// bits tell which optional parts this info carried; the values of absent parts are left as they
// were.
void SWFImporter::SetEventSound(zelSoundInstance& instance, zelSound& sound, const kvx::SoundInfo& info)
{
    instance.kind = SoundKindEvent;
    instance.sound = &sound;
    zelSoundInfo& settings = instance.info;
    // The sync value goes into the bits from 4 up, so sync 1 gives 0x10.
    settings.flags = uint8_t(info.sync << 4);
    if (info.inPoint) {
        settings.flags |= SoundInfoHasInPoint;
        settings.inPoint = *info.inPoint;
    }
    if (info.outPoint) {
        settings.flags |= SoundInfoHasOutPoint;
        settings.outPoint = *info.outPoint;
    }
    if (info.loopCount) {
        settings.flags |= SoundInfoHasLoops;
        settings.loopCount = *info.loopCount;
        instance.hasLoops = true;
        instance.loopCount = *info.loopCount;
    }
    if (info.envelope) {
        settings.flags |= SoundInfoHasEnvelope;
        const auto& points = *info.envelope;
        // The effect is judged from all the points, before the copy below cuts the list to
        // kMaxPoints, and against the sound's length, which decides whether a last point lies at
        // the end.
        settings.effect = RecogniseEffect(points, sound.GetSampleCount44k());
        settings.customPoints.clear();
        for (size_t i = 0; i < std::min(points.size(), zelSoundInfo::kMaxPoints); ++i) {
            zelSoundEnvelope& point = settings.customPoints.emplace_back();
            point.position = points[i].position;
            point.leftLevel = points[i].leftLevel;
            point.rightLevel = points[i].rightLevel;
        }
    }
}

// Each refusal comes before SetEventSound, so the instance is unchanged when this returns false.
bool SWFImporter::ParseStartSound(const kvx::RecordSpan& record, zelSoundInstance& instance)
{
    kvx::RecordReader body(parser_.GetRecordBody(record));
    const kvx::StartSoundRecord start = kvx::ReadStartSound(body);
    zelObj* object = library_.FindComponent(start.soundId);
    if (!object || !object->IsType(GObjSound)) return false;
    auto& sound = static_cast<zelSound&>(*object);
    if (sound.Data().empty()) return false;
    SetEventSound(instance, sound, start.info);
    return true;
}

bool SWFImporter::ParseButtonSound(const CSWFTag& record)
{
    kvx::RecordReader body(parser_.GetRecordBody(record));
    const kvx::DefineButtonSoundRecord sounds = kvx::ReadDefineButtonSound(body);
    zelObj* object = library_.FindComponent(sounds.buttonId);
    if (!object || !object->IsType(GObjButton)) return false;
    zelLayer* states = static_cast<zelButton&>(*object).States().FindLayer(kvx::LayerName(kvx::kContentLayer, 1));
    for (size_t state = 0; state < sounds.sounds.size(); ++state) {
        zelObj* sound = library_.FindComponent(sounds.sounds[state].soundId);
        // An entry whose id is 0 or not in the library leaves its state silent. A component of
        // another type ends the call with false instead, and the states handled before it keep
        // their sounds.
        if (!sound) continue;
        if (!sound->IsType(GObjSound)) return false;
        // The entry's place in the record is also the frame index on the states layer: entry 2
        // goes to the clip at frame 2.
        zelFrameClip* clip = states ? states->FindFrameClip(int(state)) : nullptr;
        if (!clip) continue;
        if (!clip->soundStart) clip->soundStart = std::make_unique<zelSoundInstance>();
        SetEventSound(*clip->soundStart, static_cast<zelSound&>(*sound), sounds.sounds[state].info);
    }
    return true;
}

// Splits the head's blocks into runs without gaps and flushes each as one sound. With frame number
// 5 and blocks at 5, 6, 7, 10 and 11, the first three become a run placed at w; block 10 exceeds
// the expected 8, so a second run of two starts at frame 10.
void SWFImporter::AddStreamSound(zelMovieClip& timeline, const CSWFFrame& frame, int w)
{
    const CSWFTag* head = frame.streamSoundHead;
    if (!head) return;
    std::vector<CSWFTag*> run;
    int start = w;
    int expected = int(frame.frameNumber);
    for (CSWFTag* block : head->Children()) {
        if (block->tagCode != TagCode::SoundStreamBlock) continue;
        const int blockFrame = block->sequence;
        // Only a jump forward ends a run; a block at or before the expected frame joins the
        // current one. When the very first block is late there is nothing to flush, and just the
        // start moves.
        if (blockFrame > expected) {
            if (!run.empty()) FlushStreamRun(timeline, *head, run, start);
            run.clear();
            start = blockFrame;
        }
        run.push_back(block);
        expected = blockFrame + 1;
    }
    // No later gap closes the last run, so it is flushed here.
    if (!run.empty()) FlushStreamRun(timeline, *head, run, start);
}

void SWFImporter::FlushStreamRun(zelMovieClip& timeline, const CSWFTag& head, const std::vector<CSWFTag*>& blocks,
                                 int start)
{
    zelLayer* layer = FindStreamSoundLayer(timeline);
    if (!layer) return;
    // The head with only the run's blocks decodes to the run's sound.
    CSWFTag runHead(head.characterId, head.tagCode, head.sequence, head.recordOffset, head.recordLength);
    for (CSWFTag* block : blocks) runHead.AddChild(block);
    std::vector<uint8_t> file;
    // Decoding comes before any change to the library or the layer, so a run that fails here
    // leaves no sound and no clip behind.
    if (!parser_.DecodeSoundTag(file, runHead)) return;
    auto sound = std::make_unique<zelSound>();
    if (!sound->SetSoundData(std::move(file))) return;
    sound->tagCode = head.tagCode;
    auto* added = static_cast<zelSound*>(AddByLabel(std::move(sound), head));
    // Each block fills one frame. The cap comes before the narrowing to 16 bits, where 70000
    // blocks would otherwise wrap to 4464 frames.
    const uint16_t length = uint16_t(std::min<size_t>(blocks.size(), 0xFFFF));
    zelFrameClip* clip = layer->SplitFrameClip(std::make_unique<zelFrameClip>(uint16_t(start), length), start, false);
    if (!clip->soundStart) clip->soundStart = std::make_unique<zelSoundInstance>();
    clip->soundStart->kind = SoundKindStream;
    clip->soundStart->sound = added;
    clip->soundStart->loopCount = 1;
}

} // namespace kvx
