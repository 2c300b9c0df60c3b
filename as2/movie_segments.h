// The action segments of a parsed movie: one per action block its walk
// found. They point into the movie's buffer, so they must not outlive the
// movie; made after a release of the buffer they render empty texts.
#pragma once

#include "as2/action_segment.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace kvx {

class CSWFFrame;
class CSWFParse;
class CSWFSpriteTag;

// A segment and where it hangs.
struct SegmentPlace {
    CSWFSpriteTag* holder;  // the root, a sprite or a button
    CSWFFrame* frame;       // null for the holder's own segments
    CSWFActionSegment* segment;
};

class MovieSegments {
public:
    // With the movie's decompile-while-parsing flag set, every segment's
    // source is rendered at once.
    explicit MovieSegments(const CSWFParse& movie);
    MovieSegments(const MovieSegments&) = delete;
    MovieSegments& operator=(const MovieSegments&) = delete;

    // In the movie's block order: for the root, then each sprite and button
    // in file order, the record's own segments and then its frames'.
    const std::vector<SegmentPlace>& Places() const { return places_; }
    // The segment of a block of the movie; null for any other block.
    CSWFActionSegment* Find(const ActionBlock& block) const;

private:
    std::vector<std::unique_ptr<CSWFActionSegment>> segments_;
    std::vector<SegmentPlace> places_;
    std::unordered_map<const ActionBlock*, CSWFActionSegment*> byBlock_;
};

} // namespace kvx
