// The texts of ActionScript 1/2 blocks as the tree, its dumps and the
// exports print them: one block, a whole timeline (its own blocks, then
// each frame's) or one frame (the owner's blocks that belong to it, then
// its own), in a display mode (0 source, 1 p-code, 2 p-code with bytes).
#pragma once

#include <functional>
#include <string>

namespace kvx {

class CSWFActionSegment;
class CSWFFrame;
class CSWFSpriteTag;

struct ActionBlock;

// How scripts are printed: the ActionScript options.
struct ScriptTextOptions {
    bool insertComments = true;
    int braceOnSameLine = 1;
    int indentWidth = 4;
};

// The segment of a block of the movie; null for a block it does not know.
using SegmentLookup = std::function<CSWFActionSegment*(const ActionBlock& block)>;

std::string SegmentScriptText(CSWFActionSegment& segment, int mode, const ScriptTextOptions& options);
std::string OwnerScriptText(const CSWFSpriteTag& record, int mode, const ScriptTextOptions& options,
                            const SegmentLookup& segmentOf);
std::string FrameScriptText(const CSWFFrame& frame, int mode, const ScriptTextOptions& options,
                            const SegmentLookup& segmentOf);

// The same from texts already rendered (a block's text in the chosen mode;
// null for a block without one), so a caller renders each segment once.
using SegmentTextLookup = std::function<const std::string*(const ActionBlock& block)>;
std::string SegmentScriptText(const std::string& body, const ScriptTextOptions& options);
std::string OwnerScriptText(const CSWFSpriteTag& record, const ScriptTextOptions& options,
                            const SegmentTextLookup& textOf);
std::string FrameScriptText(const CSWFFrame& frame, const ScriptTextOptions& options,
                            const SegmentTextLookup& textOf);

} // namespace kvx
