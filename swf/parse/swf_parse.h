// The parsed movie: walks every record once, calls one handler per record
// code and builds the record tree under one root, with the frames of every
// timeline.
#pragma once

#include "swf/parse/swf_base_parse.h"
#include "swf/parse/timeline_records.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

class TagWalker;

// One record as the walk met it, for listings.
struct TagVisit {
    int depth;  // 0 on the main timeline, +1 inside each sprite
    uint32_t offset;
    uint32_t headerLength;
    uint32_t bodyLength;
    uint16_t code;
    int32_t characterId;  // -1 for records that define no character
};

// Depth to the character shown there.
using DisplayList = std::map<uint16_t, CSWFCharacter>;

class CSWFParse : public CSWFBaseParse {
public:
    using TagListener = std::function<void(const kvx::TagVisit&)>;

    CSWFParse();
    ~CSWFParse() override;

    bool WalkTags(bool isSprite, int depth, uint32_t endOffset) override;

    // The movie root: id 0, code 255; the records the handlers create hang
    // under it, and its frames are the main timeline's.
    CSWFSpriteTag* GetRoot() const { return root_.get(); }
    CSWFTag* MovieRoot() const override { return root_.get(); }
    int GetResourceCount(ResourceCounter counter) const { return counters_[size_t(counter)]; }

    // May be set from another thread; the walk stops before its next record.
    void SetCancelFlag(bool cancel) { cancel_.store(cancel); }
    bool IsCancelled() const { return cancel_.load(); }

    // Called for every record the walk reads, before its handler.
    void SetTagListener(TagListener listener) { listener_ = std::move(listener); }

    // With an override set, the override; else with ask the movie's
    // ProductInfo flag; else 0.
    uint8_t HasProductInfo(uint8_t ask) const;
    void SetProductInfoOverride(uint8_t value);

    // Offsets of the records whose body ended before their fields did: their
    // handlers read zeros for what was missing.
    const std::vector<uint32_t>& GetShortRecords() const { return shortRecords_; }

    // Frames holding a FrameLabel record, once per label, in file order.
    const std::vector<CSWFFrame*>& GetFrameLabels() const { return frameLabels_; }
    // Closed frames in which a newly placed character carries an instance name.
    const std::vector<CSWFFrame*>& GetNamedInstanceFrames() const { return namedInstanceFrames_; }
    const std::string& GetLastInstanceName() const { return lastInstanceName_; }
    // The main timeline's stage after the last record.
    const kvx::DisplayList& GetMainDisplayList() const { return mainDisplayList_; }
    // Every action block of the closed frames and the records: for the root,
    // then each sprite and button in file order, the record's own blocks and
    // then its frames'.
    std::vector<kvx::ActionBlockPlace> GetActionBlocks() const;
    // One per DoABC or DoABC2 record, in file order.
    const std::vector<kvx::AbcBlock>& GetAbcBlocks() const { return abcBlocks_; }
    // The bytes of a block that the buffer holds; empty once it is released.
    std::span<const uint8_t> GetBlockBytes(const kvx::ActionBlock& block) const
    {
        return GetBufferBytes(block.offset, block.length);
    }
    std::span<const uint8_t> GetBlockBytes(const kvx::AbcBlock& block) const
    {
        return GetBufferBytes(block.offset, block.length);
    }

    // The characters a frame shows as a one-frame movie on the movie's own
    // stage, which `rect` receives: every record they need, each once (the
    // definition of an id the last before the frame; no stream sounds, and of
    // a placed video stream only the frames its picture is decoded from),
    // then their placements, with their clip actions when asked. Written to
    // the UTF-8 path after the overwrite prompt; false when it declines or the
    // movie cannot be written.
    bool ExportPlacementsAsMovie(const std::string& path, const CSWFFrame& frame, kvx::TwipsRect& rect,
                                 bool withClipActions);

protected:
    void ClearMovie() override;

    // The record that defines the character, as the root's recursive
    // FindById finds it (id 0 names the root), through the root's id map:
    // every record with an id hangs directly under the root.
    CSWFTag* FindCharacter(uint16_t id) const;
    // A definition or movie-level record, owned by the parser, under the root.
    CSWFTag* AddRootRecord(std::unique_ptr<CSWFTag> record);

    std::unique_ptr<CSWFSpriteTag> root_;
    std::vector<std::unique_ptr<CSWFTag>> rootRecords_;
    // The main timeline's frame that no ShowFrame closed when the walk
    // stopped early; frame labels may point into it.
    std::unique_ptr<CSWFFrame> openFrame_;
    std::array<int, kResourceCounterCount> counters_{};
    kvx::DisplayList mainDisplayList_;
    std::vector<CSWFFrame*> frameLabels_;
    std::vector<CSWFFrame*> namedInstanceFrames_;
    std::string lastInstanceName_;
    bool productInfoOverridden_ = false;
    uint8_t productInfoOverride_ = 0;
    std::vector<kvx::AbcBlock> abcBlocks_;
    std::vector<uint32_t> shortRecords_;

private:
    friend class kvx::TagWalker;

    std::atomic<bool> cancel_{false};
    TagListener listener_;
};

// The class the user interface and the exporters create.
class CMySWFParse : public CSWFParse {
public:
    using CSWFParse::ExportPlacementsAsMovie;
    // The same on the stage of `boundsRecord` (a sprite's bounds, for one of
    // its frames).
    bool ExportPlacementsAsMovie(const std::string& path, const CSWFTag& boundsRecord, const CSWFFrame& frame,
                                 kvx::TwipsRect& rect, bool withClipActions);
};

} // namespace kvx
