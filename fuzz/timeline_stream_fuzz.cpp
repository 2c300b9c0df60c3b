// Reads the input as one of the streams a timeline holds (first byte: an
// event list of simple actions, a model action, a character key or a
// motion guide, and the stream version). What reads is used as the model
// uses it (texts, SWF records, copies; a key split, cloned and made per
// frame; a guide walked, split, flattened and fitted), then written, read
// in a fresh run and written again: the two writes must be the same bytes.
#include "model_stream_io.h"
#include "timeline_stream_input.h"

#include "model/action/zel_action.h"
#include "model/geometry/edge_list.h"
#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/timeline/character_key.h"
#include "swf/records/bit_stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const auto kind = TimelineStreamKind(data[0] & 3);
    const fuzz::StreamVersion version = fuzz::kStreamVersions[(data[0] >> 2) & 3];
    const std::span<const uint8_t> stream(data + 1, size - 1);
    ModelRun run;
    zelDataKeeper::Instance().SetVersion(version.major, version.minor);
    switch (kind) {
    case TimelineStreamKind::SimpleActions: FuzzObject<CSWFActionList>(stream); break;
    case TimelineStreamKind::Action: FuzzObject<zelAction>(stream); break;
    case TimelineStreamKind::CharacterKey: FuzzObject<zelCharacterKey>(stream); break;
    case TimelineStreamKind::EdgeList: FuzzGuide(stream); break;
    }
    return 0;
}
