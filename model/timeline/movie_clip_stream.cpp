// The stream form of timelines: the current layout and those of versions
// 1.0, up to 1.5 and up to 1.60.
#include "model/timeline/movie_clip.h"

#include "model/action/zel_action.h"
#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

namespace kvx {

namespace {

// The fewest bytes a layer takes: id, an empty name, the flags and both counts.
constexpr uint64_t kMinLayerBytes = 20;

void WriteValues(oBinStream& out, const std::vector<int32_t>& values)
{
    out.WriteInt32(int32_t(values.size()));
    for (const int32_t value : values) out.WriteInt32(value);
}

bool ReadValues(iBinStream& in, std::vector<int32_t>& values)
{
    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, 4, "stored value")) return false;
    // Allocated only after CheckCount accepts the count; assign also drops any values from before.
    values.assign(size_t(count), 0);
    for (int32_t& value : values) in.ReadInt32(value);
    return in.Good();
}

} // namespace

// Writes the current layout whatever version the keeper holds. ReadFromBinStream takes the parts
// back in this order, so a change here needs the same change there.
void zelMovieClip::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(int32_t(layers_.size()));
    for (const auto& layer : layers_) layer->WriteToBinStream(out);
    out.WriteInt32(currentLayer).WriteInt32(storedValue1).WriteInt32(layerCounter).WriteInt32(storedValue2);
    out.WriteBool(initClipActions != nullptr);
    if (initClipActions) initClipActions->WriteToBinStream(out);
    WriteValues(out, storedList1);
    WriteValues(out, storedList2);
}

zelMovieClip::Layout zelMovieClip::ChooseLayout()
{
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    if (keeper.AtCurrentVersion()) return Layout::Current;
    // Tested before the 1.5 limit, which version 1.0 would also meet; its streams end earlier.
    if (keeper.CompareVersion(1, 0) == 0) return Layout::V1_0;
    if (keeper.CompareVersion(1, 5) <= 0) return Layout::UpTo1_5;
    if (keeper.CompareVersion(1, 60) <= 0) return Layout::UpTo1_60;
    // Versions after 1.60 that are not the current one share its layout.
    return Layout::Current;
}

bool zelMovieClip::ReadLayers(iBinStream& in, const char* name)
{
    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, kMinLayerBytes, "layer")) return false;
    for (int32_t i = 0; i < count; ++i) {
        // The name is a placeholder that the layer's own read replaces. A layer that fails to read
        // stays in the timeline.
        zelLayer* layer = Adopt(layers_.end(), std::make_unique<zelLayer>(name));
        if (!layer->ReadFromBinStream(in)) {
            in.AddContext("layer " + std::to_string(i));
            return false;
        }
    }
    return true;
}

// The layer names of old streams, which the layers carry themselves.
bool zelMovieClip::ReadDroppedNames(iBinStream& in)
{
    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, 4, "layer name")) return false;
    std::string name;
    // Each name is read only to move past it; the Good test ends the loop at the first failure
    // instead of running through the whole count.
    for (int32_t i = 0; i < count && in.Good(); ++i) in.ReadText(name);
    return in.Good();
}

bool zelMovieClip::ReadActionsAndLists(iBinStream& in)
{
    bool hasActions = false;
    in.ReadBool(hasActions);
    if (in.Failed()) return false;
    // Clears earlier actions, so that a stream without any leaves none.
    initClipActions.reset();
    if (hasActions) {
        initClipActions = std::make_unique<zelAction>();
        if (!initClipActions->ReadFromBinStream(in)) {
            in.AddContext("init clip actions");
            return false;
        }
    }
    return ReadValues(in, storedList1) && ReadValues(in, storedList2);
}

bool zelMovieClip::ReadFromBinStream(iBinStream& in)
{
    layers_.clear();
    const Layout layout = ChooseLayout();
    if (layout == Layout::Current || layout == Layout::UpTo1_60) {
        if (!ReadLayers(in, "layer")) return false;
        // Streams up to 1.60 differ only by a list of names between the layers and the numbers.
        if (layout == Layout::UpTo1_60 && !ReadDroppedNames(in)) return false;
        in.ReadInt32(currentLayer).ReadInt32(storedValue1).ReadInt32(layerCounter).ReadInt32(storedValue2);
        return in.Good() && ReadActionsAndLists(in);
    }
    if (!ReadLayers(in, "")) return false;
    if (!layers_.empty() && layers_.front()->FrameClips().empty()) layers_.erase(layers_.begin());
    // No layer may be left once a first one without clips is dropped; a one-frame layer then
    // stands in, so the index 0 set for currentLayer below is valid.
    if (layers_.empty()) Adopt(layers_.end(), std::make_unique<zelLayer>("Layer", 1));
    if (!ReadDroppedNames(in)) return false;
    currentLayer = 0;
    in.ReadInt32(storedValue1).ReadInt32(layerCounter).ReadInt32(storedValue2);
    // A 1.0 timeline ends with these numbers, so initClipActions and both lists stay as they were,
    // empty in a newly made timeline.
    if (layout == Layout::V1_0) return in.Good();
    return in.Good() && ReadActionsAndLists(in);
}

} // namespace kvx
