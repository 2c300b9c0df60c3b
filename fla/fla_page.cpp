// The page record of one timeline and the order of its layer records.
#include "exportkit/motion_guide.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla/picture_object.h"
#include "fla/timeline_records.h"
#include "model/action/zel_action.h"
#include "model/timeline/movie_clip.h"

#include <algorithm>
#include <limits>

namespace kvx {

namespace {

// CFLAPage::Write stores the layer count plus one in a u16, so 65,534 records is the limit: 65,534
// + 1 = 65,535 still fits.
constexpr size_t kMostLayerRecords = std::numeric_limits<uint16_t>::max() - 1;
constexpr uint8_t kLayerTrailer[] = {1, 1};

bool IsChild(FlaLayerKind kind) { return kind == FlaLayerKind::Guided || kind == FlaLayerKind::Masked; }

// A layer as a record with no parent: the object, the null parent and its trailer.
void WriteTopLayer(CFlaClassTagTable& table, CFLALayer& layer)
{
    table.WriteObject(layer);
    table.Stream().WriteUInt16(0).WriteBytes(kLayerTrailer);
}

} // namespace

// Lists the records so that the last one of each group carries the group's size, which WriteLayers
// needs as it walks the list from the back. A guide comes right before the layer it guides, and
// that layer gets a count of 2.
std::vector<std::unique_ptr<CFLALayer>> CFLAPage::BuildLayers() const
{
    std::vector<std::unique_ptr<CFLALayer>> records;
    const auto& layers = timeline_.Layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        const zelLayer& layer = *layers[i];
        if (layer.IsMask()) {
            size_t masked = 0;
            // Moves i past the masked layers so the outer loop doesn't add them again. The
            // reference to the mask was bound before i moved and still names the mask.
            for (; i + 1 < layers.size() && layers[i + 1]->IsMasked(); ++i, ++masked)
                records.push_back(std::make_unique<CFLALayer>(*layers[i + 1], FlaLayerKind::Masked, 1));
            records.push_back(std::make_unique<CFLALayer>(layer, FlaLayerKind::Mask, 1));
            // The mask stands right before the last of its masked layers, which closes the group.
            if (masked > 0) std::swap(records[records.size() - 1], records[records.size() - 2]);
            // A mask M over A, B and C is pushed as A, B, C, M and swapped to A, B, M, C; C then
            // holds the count 4. A mask with nothing under it is itself the last record and holds
            // 1.
            records.back()->groupCount = uint16_t(std::min<size_t>(1 + masked, kMostLayerRecords));
            continue;
        }
        // Layers without clips are dropped here, but a mask and its masked layers have been
        // handled above and stay even when empty.
        if (layer.FrameClips().empty()) continue;
        if (std::unique_ptr<zelLayer> guide = BuildMotionGuideLayer(layer, GuideBounds::PathPoints)) {
            records.push_back(std::make_unique<CFLALayer>(std::move(guide), FlaLayerKind::Guide, 1));
            records.push_back(std::make_unique<CFLALayer>(layer, FlaLayerKind::Guided, 2));
        } else {
            records.push_back(std::make_unique<CFLALayer>(layer, FlaLayerKind::Normal, 1));
        }
    }
    return records;
}

// Writes from the last record to the first, one group at a time. For A, B, M, C with count 4 the
// order is C, M as C's parent, then B and A, each with a reference to M.
void CFLAPage::WriteLayers(CFlaClassTagTable& table, std::vector<std::unique_ptr<CFLALayer>>& layers)
{
    FlaStream& stream = table.Stream();
    size_t end = layers.size();
    while (end > 0) {
        CFLALayer& last = *layers[end - 1];
        // A child's group: the children and their parent just before the last child.
        const size_t group = std::min<size_t>(last.groupCount, end);
        // A group below 2 has no parent in the list; stopping here also keeps end - 2 from going
        // below zero.
        if (!IsChild(last.kind) || group < 2) {
            WriteTopLayer(table, last);
            --end;
            continue;
        }
        CFLALayer& parent = *layers[end - 2];
        table.WriteObject(last);
        // The parent's full record stands where its first child names its parent. The references
        // below use parent.objectIndex, so they must come after this call.
        WriteTopLayer(table, parent);
        stream.WriteBytes(kLayerTrailer);
        for (size_t k = end - 2; k > end - group; --k) {
            table.WriteObject(*layers[k - 1]);
            table.WriteReference(parent.objectIndex);
            stream.WriteBytes(kLayerTrailer);
        }
        table.WriteReference(parent.objectIndex);
        end -= group;
    }
}

int32_t CFLAPage::Write(CFlaClassTagTable& table)
{
    FlaStream& stream = table.Stream();
    const int version = FlaTargetVersion();
    stream.WriteByte(0);
    std::vector<std::unique_ptr<CFLALayer>> layers = BuildLayers();
    // Checked before any layer is written, and it keeps the u16 count further down from wrapping.
    if (layers.size() > kMostLayerRecords) {
        stream.Fail("a timeline of " + std::to_string(layers.size()) + " layers has more than a page counts");
        return 0;
    }
    if (!layers.empty()) {
        // Prefers the first record with clips, since an empty layer has no frame to carry the
        // script; the choice must be made before WriteLayers builds the frames.
        const auto current = std::find_if(layers.begin(), layers.end(),
                                          [](const auto& layer) { return !layer->Layer().FrameClips().empty(); });
        CFLALayer& chosen = current != layers.end() ? **current : *layers.front();
        chosen.current = true;
        const zelAction* script = timeline_.initClipActions.get();
        if (script && !script->scriptText.empty()) chosen.extraAction = script;
    }
    WriteLayers(table, layers);
    WritePictureObjectTail(stream);
    stream.WriteByte(version <= 6 ? 3 : version == 7 ? 5 : 7);
    stream.WriteUInt16(uint16_t(layers.size() + 1));
    if (version >= 7) stream.WriteUInt16(1);
    if (version >= 8) stream.WriteInt32(0);
    stream.WriteInt32(0);
    return objectIndex;
}

} // namespace kvx
