// Frames and the timelines that hold them: sprites and the movie root.
#pragma once

#include "swf/parse/character_entries.h"
#include "swf/parse/script_blocks.h"
#include "swf/parse/swf_tag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class CSWFSpriteTag;

class CSWFFrame {
public:
    CSWFFrame() = default;
    virtual ~CSWFFrame();
    CSWFFrame(const CSWFFrame&) = delete;
    CSWFFrame& operator=(const CSWFFrame&) = delete;

    // The ShowFrame record that closed the frame, header included.
    uint32_t recordOffset = 0;
    uint32_t recordLength = 0;
    // Counted from 0 within its timeline.
    uint32_t frameNumber = 0;
    // A character placed in this frame carries an instance name.
    bool hasNamedInstance = false;
    // The frame holds frame actions.
    bool hasActions = false;
    CSWFSpriteTag* owner = nullptr;
    // The stream-sound head read in this frame; not owned.
    CSWFTag* streamSoundHead = nullptr;

    // The frame's control records (placements, removals, labels, sounds,
    // actions), in file order: where each lies, read again from there.
    void AddRecord(const kvx::RecordSpan& record) { records_.push_back(record); }
    const std::vector<kvx::RecordSpan>& Records() const { return records_; }

    // The stage at the end of the frame, in depth order.
    void AddCharacter(CSWFCharacter entry);
    const std::vector<CSWFCharacter>& Characters() const { return characters_; }

    // The frame's first label counts; later ones stay records only.
    void AddLabel(std::string name);
    // The name of the frame's first FrameLabel record; null when none.
    const std::string* FindLabel() const { return hasLabel_ ? &label_ : nullptr; }

    // The frame's DoAction blocks, in file order.
    void AddActionBlock(const kvx::ActionBlock& block);
    const std::vector<kvx::ActionBlock>& ActionBlocks() const { return blocks_; }

private:
    std::vector<kvx::RecordSpan> records_;
    std::vector<CSWFCharacter> characters_;
    std::vector<kvx::ActionBlock> blocks_;
    std::string label_;
    bool hasLabel_ = false;
};

// A sprite, the movie root (code 255) or a button with actions.
class CSWFSpriteTag : public CSWFTag {
public:
    using CSWFTag::CSWFTag;
    ~CSWFSpriteTag() override;

    void AddFrame(std::unique_ptr<CSWFFrame> frame);
    const std::vector<std::unique_ptr<CSWFFrame>>& Frames() const { return frames_; }

    // Blocks that belong to the record rather than to one of its frames: init
    // clip actions, the clip events of its placements, button conditions.
    void AddActionBlock(const kvx::ActionBlock& block);
    const std::vector<kvx::ActionBlock>& ActionBlocks() const { return blocks_; }
    // Set by an own block or a frame with actions.
    bool HasActions() const { return hasActions_; }

private:
    std::vector<std::unique_ptr<CSWFFrame>> frames_;
    std::vector<kvx::ActionBlock> blocks_;
    bool hasActions_ = false;
};

} // namespace kvx
