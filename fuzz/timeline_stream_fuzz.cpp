// Reads the input as one of the streams a timeline holds (first byte: an
// event list of simple actions, a model action, a character key, a motion
// guide, a timeline, a button, a sprite, a morph shape or a video, and the
// stream version). What reads is used as the model uses it (texts, SWF
// records, copies; a key split, cloned and made per frame; a guide walked,
// split, flattened and fitted; a timeline's frames listed, split, written
// in ranges, cloned and analysed), then written, read in a fresh run and
// written again: the two writes must be the same bytes.
#include "model_stream_io.h"
#include "timeline_stream_input.h"

#include "model/action/zel_action.h"
#include "model/geometry/edge_list.h"
#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/timeline/button.h"
#include "model/timeline/character_key.h"
#include "model/timeline/sprite.h"
#include "model/video/video.h"
#include "swf/records/bit_stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kvx {

namespace {

using fuzz::Check;
using fuzz::TimelineStreamKind;
using Bytes = std::vector<uint8_t>;

// Per-frame entries made from a shared key: a movie's frames at most, but
// fewer keep each input fast.
constexpr size_t kMostPerFrameEntries = 4096;
constexpr size_t kMostGuideNodes = 512;
// A segment across the int32 range flattens into some 10^5 points.
constexpr int kMostFlattened = 4;
// Entries a timeline's analysis looks at: motion paths are fitted in time
// that grows with the square of their length.
constexpr size_t kMostAnalysedEntries = 4096;


void Use(CSWFActionList& list)
{
    zelAction::FormatSimpleAction(&list, 0);
    ActionRecordList records;
    for (const auto& child : list.Children()) child->BuildRecords(records);
    FBitStream out;
    for (const auto& record : records) record->Write(out);
    Check(list.Clone() != nullptr);
}

void Use(zelAction& action)
{
    for (const auto& list : action.simpleActions) Use(*list);
    action.RebuildScriptText();
    Check(action.Clone() != nullptr);
}

void Use(zelCharacterKey& key)
{
    for (size_t i = 0; i < key.GetCount() && i < 4; ++i) key.SetColorEffect(key.GetCharacter(i)->cxform);
    const std::unique_ptr<zelCharacterKey> clone = key.Clone();
    Check(fuzz::Written(*clone) == fuzz::Written(key));
    const std::unique_ptr<zelCharacterKey> later = clone->SplitAt(clone->GetCount() / 2);
    Check(later->GetCount() + clone->GetCount() == key.GetCount());
    if (key.GetCount() <= kMostPerFrameEntries) later->MakeEntriesPerFrame();
    later->ClearEntries();
    oBinStream range;
    key.WriteRange(range, key.GetCount() / 3, key.GetCount());
}

void Use(CEdgeList& guide)
{
    if (guide.Count() > int32_t(kMostGuideNodes)) return;
    guide.IsSmooth();
    std::vector<IntPoint> points;
    for (const EdgeNode& node : guide) points.push_back({node.x, node.y});
    CPointArray polyline;
    int flattened = 0;
    for (auto node = guide.begin(); node != guide.end(); ++node) {
        QuadSegment segment;
        if (!guide.GetSegment(node, false, segment)) break;
        int32_t min = 0, max = 0;
        QuadBezierExtentX(segment, min, max);
        QuadBezierExtentY(segment, min, max);
        if (flattened++ < kMostFlattened) FlattenQuadSegment(segment, polyline);
    }
    if (!points.empty()) {
        CEdgeList::Node start;
        IntPoint nearest;
        guide.FindNearestPoint(points.back(), start, nearest);
        guide.SplitSegmentAt(start, nearest);
    }
    CEdgeList fitted;
    CEdgeList::FitPoints(points, fitted, 6400);
}

size_t EntryCount(const zelMovieClip& timeline)
{
    size_t entries = 0;
    for (const auto& layer : timeline.Layers())
        for (const auto& clip : layer->FrameClips())
            for (const auto& key : clip->Keys()) entries += key->GetCount();
    return entries;
}

void Use(zelMovieClip& timeline)
{
    const int frames = timeline.GetFrameCount();
    for (const int frame : {0, frames / 2, frames - 1, frames}) {
        std::vector<zelCharacter*> list;
        timeline.GetDisplayList(list, frame);
        timeline.FindSoundFreeKeyFrame(frame);
    }
    std::vector<zelObj*> used;
    timeline.GetUsedComponents(used);
    for (const auto& layer : timeline.Layers()) {
        ParseLayerNumber(*layer);
        for (const auto& clip : layer->FrameClips()) {
            oBinStream range;
            clip->WriteRange(range, clip->start + 1, clip->length);
            clip->WriteRange(range, clip->start + clip->length + 3, 2);
        }
    }
    const std::unique_ptr<zelMovieClip> copy = timeline.Clone();
    for (const auto& layer : copy->Layers()) {
        const int end = layer->GetFrameCount();
        layer->InsertKeyFrame(end / 3);
        layer->SplitFrameClip(std::make_unique<zelFrameClip>(uint16_t(end / 2), 1), end / 2, false);
        layer->SplitFrameClip(std::make_unique<zelFrameClip>(uint16_t(end + 2), 1), end + 2, true);
        layer->RemoveFrameClip(end / 4);
        if (!layer->FrameClips().empty()) {
            zelFrameClip& first = *layer->FrameClips().front();
            first.MakeMotionTween();
            if (first.length < kMostPerFrameEntries) first.SetLength(uint16_t(first.length + 1));
        }
    }
    if (EntryCount(*copy) <= kMostAnalysedEntries) copy->AnalyseFrameClips();
}

// A button, sprite, morph shape or video.
void Use(zelObj& object)
{
    std::vector<zelObj*> used;
    object.GetUsedComponents(used);
    Check(object.Clone() != nullptr);
    if (auto* button = dynamic_cast<zelButton*>(&object)) Use(button->States());
    if (auto* sprite = dynamic_cast<zelSprite*>(&object)) Use(sprite->Timeline());
}

template <typename T>
void FuzzObject(std::span<const uint8_t> stream)
{
    std::unique_ptr<T> object = fuzz::ReadChecked<T>(stream);
    if (!object) return;
    Use(*object);
    fuzz::CheckRoundTrip(*object);
}

void FuzzGuide(std::span<const uint8_t> stream)
{
    iBinStream in(stream);
    std::unique_ptr<CEdgeList> guide = CEdgeList::ReadFromBinStream(in);
    Check((guide != nullptr) == !in.Failed());
    if (!guide) return;
    oBinStream out;
    CEdgeList::WriteToBinStream(*guide, out);
    const Bytes first = out.Flatten();
    iBinStream again(first);
    std::unique_ptr<CEdgeList> back = CEdgeList::ReadFromBinStream(again);
    Check(back && again.Left() == 0);
    Use(*guide);
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const TimelineStreamKind kind = fuzz::TimelineStreamKindOf(data[0]);
    const fuzz::StreamVersion version = fuzz::kStreamVersions[(data[0] >> 4) & 3];
    const std::span<const uint8_t> stream(data + 1, size - 1);
    ModelRun run;
    zelDataKeeper::Instance().SetVersion(version.major, version.minor);
    switch (kind) {
    case TimelineStreamKind::SimpleActions: FuzzObject<CSWFActionList>(stream); break;
    case TimelineStreamKind::Action: FuzzObject<zelAction>(stream); break;
    case TimelineStreamKind::CharacterKey: FuzzObject<zelCharacterKey>(stream); break;
    case TimelineStreamKind::EdgeList: FuzzGuide(stream); break;
    case TimelineStreamKind::Timeline: FuzzObject<zelMovieClip>(stream); break;
    case TimelineStreamKind::Button: FuzzObject<zelButton>(stream); break;
    case TimelineStreamKind::Sprite: FuzzObject<zelSprite>(stream); break;
    case TimelineStreamKind::MorphShape: FuzzObject<zelMorphShape>(stream); break;
    case TimelineStreamKind::Video: FuzzObject<zelVideo>(stream); break;
    case TimelineStreamKind::Count: break;
    }
    return 0;
}
