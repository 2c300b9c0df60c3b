/*
 * Keeps a layer's frame clips in a list and finds, splits, inserts, copies and streams them.
 * Lookups add up the clip lengths, while splitting and the frame count use the stored starts, so
 * the two views agree only while each clip starts where the one before ends. Resequence restores
 * that order from a given clip onward. SplitAt does the cutting for key frame insertion and for
 * SplitFrameClip, and Append sets the layer pointer of clips added at the end.
 */
#include "model/timeline/layer.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <algorithm>

namespace kvx {

namespace {

// The fewest bytes a frame clip takes in any layout: flags, span, key
// count, an empty label and the byte that says what follows.
constexpr uint64_t kMinClipBytes = 17;

} // namespace

zelLayer::zelLayer(std::string name, uint16_t frameCount) : name(std::move(name))
{
    if (frameCount != 0) SplitFrameClip(std::make_unique<zelFrameClip>(0, frameCount), 0, true);
}

zelLayer::~zelLayer() = default;

int zelLayer::GetFrameCount() const
{
    // Taken from the last clip's stored start, not from the sum of the lengths: starts 0, 4, 4
    // with lengths 4, 3, 6 give 10, though the lengths add up to 13.
    return clips_.empty() ? 0 : int(clips_.back()->start) + int(clips_.back()->length);
}

zelLayer::Clips::iterator zelLayer::FindCovering(int frame, int& spanStart)
{
    // The cast wraps, so -1 looks for frame 65535 and 65536 for frame 0.
    const int wanted = uint16_t(frame);
    spanStart = 0;
    for (auto at = clips_.begin(); at != clips_.end(); ++at) {
        if (wanted < spanStart + int((*at)->length)) return at;
        spanStart += (*at)->length;
    }
    return clips_.end();
}

zelFrameClip* zelLayer::FindFrameClip(int frame) const
{
    int spanStart = 0;
    const auto at = const_cast<zelLayer*>(this)->FindCovering(frame, spanStart);
    return at == clips_.end() ? nullptr : at->get();
}

zelLayer::Clips::iterator zelLayer::Find(const zelFrameClip* clip)
{
    return std::find_if(clips_.begin(), clips_.end(), [clip](const auto& c) { return c.get() == clip; });
}

void zelLayer::Resequence(const zelFrameClip* from)
{
    auto at = Find(from);
    if (at == clips_.end()) return;
    for (auto next = std::next(at); next != clips_.end(); at = next++)
        (*next)->start = uint16_t((*at)->start + (*at)->length);
}

std::unique_ptr<zelFrameClip> zelLayer::RemoveFrameClip(int frame)
{
    int spanStart = 0;
    const auto at = FindCovering(frame, spanStart);
    if (at == clips_.end()) return nullptr;
    std::unique_ptr<zelFrameClip> clip = std::move(*at);
    clips_.erase(at);
    if (!clips_.empty()) {
        // Resequence keeps the start of the clip it is given, so the new first clip must be set to
        // 0 beforehand. Removing frame 7 from spans 0-4, 5-9 and 10-14 moves the last one to start
        // 5.
        clips_.front()->start = 0;
        Resequence(clips_.front().get());
    }
    return clip;
}

zelLayer::Clips::iterator zelLayer::SplitAt(Clips::iterator at, int frame)
{
    zelFrameClip& covering = **at;
    const int offset = frame - int(covering.start);
    if (offset == 0) return at;
    // A span out of step with the clips before it (after an insertion
    // inside a clip) cannot be split at a frame it does not hold.
    if (offset < 0 || offset >= int(covering.length)) return clips_.end();
    // With start 10 and length 8, frame 13 gives offset 3: the new clip gets start 13 and length
    // 5, the old one keeps 3. Besides the keys' entries only the flags are carried over, so
    // soundStart stays with the earlier part.
    auto split = std::make_unique<zelFrameClip>(uint16_t(frame), uint16_t(covering.length - offset));
    split->flags = covering.flags;
    split->layer = this;
    for (const auto& key : covering.Keys()) split->AppendKey(key->SplitAt(size_t(offset)));
    covering.length = uint16_t(offset);
    // Inserting into a std::list leaves other iterators valid, which InsertKeyFrames relies on for
    // the positions it has collected.
    return clips_.insert(std::next(at), std::move(split));
}

zelFrameClip* zelLayer::InsertKeyFrame(int frame)
{
    const std::vector<zelFrameClip*> clips = InsertKeyFrames({frame});
    return clips.front();
}

std::vector<zelFrameClip*> zelLayer::InsertKeyFrames(const std::vector<int>& frames)
{
    // The clip that holds each frame, found in one walk before anything is split.
    std::vector<Clips::iterator> holding(frames.size(), clips_.end());
    auto at = clips_.begin();
    int spanStart = 0;
    // The walk never goes back, so a frame out of ascending order can lie before spanStart; its
    // entry then stays end() and its result null.
    for (size_t i = 0; i < frames.size(); ++i) {
        const int wanted = uint16_t(frames[i]);
        while (at != clips_.end() && wanted >= spanStart + int((*at)->length)) spanStart += (*at++)->length;
        if (at != clips_.end() && wanted >= spanStart) holding[i] = at;
    }
    // Split from the last frame back, so that every entry moves once: a
    // clip split at a frame keeps the frames before it for the next split.
    std::vector<zelFrameClip*> result(frames.size(), nullptr);
    for (size_t i = frames.size(); i-- > 0;) {
        if (holding[i] == clips_.end()) continue;
        // For frames 3 and 7 in a clip of frames 0-9, the split at 7 leaves 0-6 under the same
        // iterator, and the split at 3 then finds its frame there. Going forward, that clip would
        // end at 2 and no longer hold 7.
        const auto split = SplitAt(holding[i], uint16_t(frames[i]));
        if (split != clips_.end()) result[i] = split->get();
    }
    return result;
}

zelFrameClip* zelLayer::Append(std::unique_ptr<zelFrameClip> clip)
{
    clip->layer = this;
    clips_.push_back(std::move(clip));
    return clips_.back().get();
}

// The given clip's own start is never written here, so the caller sets it to the frame beforehand,
// as the constructor does with 0.
zelFrameClip* zelLayer::SplitFrameClip(std::unique_ptr<zelFrameClip> clip, int frame, bool extendLast)
{
    frame = uint16_t(frame);
    int spanStart = 0;
    const auto covering = FindCovering(frame, spanStart);
    if (covering == clips_.end()) {
        if (!clips_.empty()) {
            zelFrameClip& last = *clips_.back();
            const int end = int(last.start) + int(last.length);
            // With the last clip at start 10 and length 5, frame 20 either lengthens that clip to
            // 10 or adds an empty one at 15 of length 5.
            if (extendLast) {
                if (frame > int(last.start)) last.SetLength(uint16_t(frame - int(last.start)));
            } else if (frame > end) {
                Append(std::make_unique<zelFrameClip>(uint16_t(end), uint16_t(frame - end)));
            }
        } else if (frame > 0) {
            Append(std::make_unique<zelFrameClip>(0, uint16_t(frame)));
        }
        return Append(std::move(clip));
    }
    const auto startsThere = SplitAt(covering, frame);
    if (startsThere == clips_.end()) return Append(std::move(clip));
    clip->layer = this;
    zelFrameClip* placed = clips_.insert(startsThere, std::move(clip))->get();
    Resequence(startsThere->get());
    return placed;
}

void zelLayer::CollectCharacters(std::vector<zelCharacter*>& out, int frame) const
{
    const zelFrameClip* clip = FindFrameClip(frame);
    if (!clip) return;
    const int offset = int(uint16_t(frame)) - int(clip->start);
    // A negative offset, possible when stored starts and added lengths disagree, would become a
    // huge index as size_t; null keeps one entry per key.
    for (const auto& key : clip->Keys()) out.push_back(offset < 0 ? nullptr : key->GetCharacter(size_t(offset)));
}

void zelLayer::GetUsedComponents(std::vector<zelObj*>& components) const
{
    for (const auto& clip : clips_) clip->GetUsedComponents(components);
}

std::unique_ptr<zelLayer> zelLayer::Clone() const
{
    // Made without a frame count, so no initial clip precedes the copies; Append points each copy
    // at the new layer and leaves its start alone.
    auto layer = std::make_unique<zelLayer>(name);
    std::copy(std::begin(flags), std::end(flags), std::begin(layer->flags));
    for (const auto& clip : clips_) layer->Append(clip->Clone());
    for (const auto& guide : guides_) {
        auto copy = std::make_unique<CEdgeList>();
        CEdgeList::Copy(*copy, *guide);
        layer->guides_.push_back(std::move(copy));
    }
    return layer;
}

void zelLayer::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(layerId).WriteText(name);
    for (const uint8_t flag : flags) out.WriteByte(flag);
    out.WriteInt32(int32_t(clips_.size()));
    for (const auto& clip : clips_) clip->WriteToBinStream(out);
    out.WriteInt32(int32_t(guides_.size()));
    for (const auto& guide : guides_) CEdgeList::WriteToBinStream(*guide, out);
}

bool zelLayer::ReadFromBinStream(iBinStream& in)
{
    int32_t clipCount = 0;
    in.ReadInt32(layerId).ReadText(name);
    for (uint8_t& flag : flags) in.ReadByte(flag);
    in.ReadInt32(clipCount);
    if (!in.CheckCount(clipCount, kMinClipBytes, "frame clip")) return false;
    for (int32_t i = 0; i < clipCount; ++i) {
        // Linked in first, so the clip has its layer pointer while it reads. A clip that fails
        // stays in the list, leaving the layer partly filled.
        zelFrameClip* clip = Append(std::make_unique<zelFrameClip>(0, 1));
        if (!clip->ReadFromBinStream(in)) {
            in.AddContext("frame clip " + std::to_string(i));
            return false;
        }
    }
    int32_t guideCount = 0;
    in.ReadInt32(guideCount);
    if (!in.CheckCount(guideCount, 4, "motion guide")) return false;
    for (int32_t i = 0; i < guideCount; ++i) {
        std::unique_ptr<CEdgeList> guide = CEdgeList::ReadFromBinStream(in);
        if (!guide) {
            in.AddContext("motion guide " + std::to_string(i));
            return false;
        }
        guides_.push_back(std::move(guide));
    }
    return in.Good();
}

} // namespace kvx
