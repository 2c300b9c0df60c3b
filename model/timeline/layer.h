// One layer of a timeline: frame clips over consecutive spans of frames
// (the first from frame 0, each starting where the one before ends) and the
// motion guides that the tween analysis fits through curved motion.
#pragma once

#include "model/geometry/edge_list.h"
#include "model/timeline/frame_clip.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class zelMovieClip;

enum zelLayerFlagIndex : size_t {
    LayerFlagNew = 0,     // 1 for every layer made by the model
    LayerFlagMask = 2,    // a mask layer
    LayerFlagMasked = 3,  // masked by the mask layer above it
};

class zelLayer {
public:
    using Clips = std::list<std::unique_ptr<zelFrameClip>>;

    // With a frame count, one clip spans frames 0 to count - 1.
    explicit zelLayer(std::string name, uint16_t frameCount = 0);
    virtual ~zelLayer();
    zelLayer(const zelLayer&) = delete;
    zelLayer& operator=(const zelLayer&) = delete;

    // int32 layer id, the name, the four flag bytes, int32 clip count and
    // the clips, int32 guide count and the guides.
    virtual void WriteToBinStream(oBinStream& out) const;
    // Appends the clips and guides read. False, the stream failed, when it
    // is damaged.
    virtual bool ReadFromBinStream(iBinStream& in);

    // The end of the last clip; 0 without clips.
    int GetFrameCount() const;
    // The clip whose span holds the frame (taken as uint16), found by
    // adding up the lengths from the first clip; null at or after the end.
    zelFrameClip* FindFrameClip(int frame) const;
    // Keeps the clip's start and lays every following clip right after the one before.
    void Resequence(const zelFrameClip* from);
    // Unlinks the clip that holds the frame and lays the rest from frame 0
    // on; null when no clip holds it.
    std::unique_ptr<zelFrameClip> RemoveFrameClip(int frame);
    // Splits the clip that holds the frame so that a clip starts there, the
    // keys' entries from the frame on going to the new clip; returns the
    // clip that starts there. Null, and no change, when no clip holds the frame.
    zelFrameClip* InsertKeyFrame(int frame);
    // InsertKeyFrame at each of the frames (ascending, each once): one walk
    // over the clips, and every entry moves once. The clip that starts at
    // each frame, null where none holds it.
    std::vector<zelFrameClip*> InsertKeyFrames(const std::vector<int>& frames);
    // Places the clip at the frame. Past the layer's end the last clip is
    // lengthened up to it (extendLast) or the gap gets an empty clip, and
    // the clip is appended. Inside a clip, that clip is split at the frame
    // and the given clip linked in front of the part that starts there,
    // which keeps its start: the two then begin at the same frame, and the
    // clips after them are laid on from that part.
    zelFrameClip* SplitFrameClip(std::unique_ptr<zelFrameClip> clip, int frame, bool extendLast);
    // Links the clip in after the last one, its start as it is: a layer
    // built in frame order, clip by clip, without a walk over the clips.
    zelFrameClip* Append(std::unique_ptr<zelFrameClip> clip);
    // Each key's entry for the frame, of the clip that holds it; an entry a
    // key lacks is added as null.
    void CollectCharacters(std::vector<zelCharacter*>& out, int frame) const;
    void GetUsedComponents(std::vector<zelObj*>& components) const;
    // No clips. A layer whose clips hold nothing still counts as used: the
    // importer keeps such layers.
    bool IsEmpty() const { return clips_.empty(); }
    // A deep copy with no timeline and id 0.
    std::unique_ptr<zelLayer> Clone() const;

    const Clips& FrameClips() const { return clips_; }
    const std::list<std::unique_ptr<CEdgeList>>& Guides() const { return guides_; }
    void AddGuide(std::unique_ptr<CEdgeList> guide) { guides_.push_back(std::move(guide)); }
    bool IsMask() const { return flags[LayerFlagMask] != 0; }
    bool IsMasked() const { return flags[LayerFlagMasked] != 0; }

    std::string name;
    uint8_t flags[4] = {1, 0, 0, 0};
    zelMovieClip* parent = nullptr;  // the owning timeline, not owned
    int32_t layerId = 0;

private:
    Clips::iterator Find(const zelFrameClip* clip);
    // The clip that holds the frame and the frame its span starts at (the
    // lengths before it added up); end() when none holds it.
    Clips::iterator FindCovering(int frame, int& spanStart);
    // Splits the clip at `at` so that a clip starts at the frame; that clip,
    // or end() when the frame does not lie inside the clip's stored span.
    Clips::iterator SplitAt(Clips::iterator at, int frame);

    Clips clips_;
    std::list<std::unique_ptr<CEdgeList>> guides_;
};

} // namespace kvx
