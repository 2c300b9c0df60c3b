// The parsed movie: walks every record once, calls one handler per record
// code and builds the record tree under one root, with the frames of every
// timeline.
#pragma once

#include "swf/parse/parsed_fonts.h"
#include "swf/parse/placement_record.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/timeline_records.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

// Records of each counted type are numbered 0, 1, 2, ... in file order
// across the main timeline and all sprites.
enum class ResourceCounter : uint8_t {
    Sprite,
    Shape,
    Button,
    Font,
    Text,
    Image,
    Sound,
    ButtonSound,
    MorphShape,
    JpegTables,
    StreamSound,
    None,  // the record is not counted
};
inline constexpr size_t kResourceCounterCount = size_t(ResourceCounter::None);

// "sprite", "shape", ...
std::string_view GetResourceCounterName(ResourceCounter counter);

namespace kvx {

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
using DisplayList = std::map<uint16_t, std::unique_ptr<CSWFCharacter>>;

} // namespace kvx

class CSWFParse : public CSWFBaseParse {
public:
    using TagListener = std::function<void(const kvx::TagVisit&)>;

    CSWFParse();
    ~CSWFParse() override;

    bool WalkTags(bool isSprite, int depth, uint32_t endOffset) override;

    // The movie root: id 0, code 255; the records the handlers create hang
    // under it, and its frames are the main timeline's.
    CSWFSpriteTag* GetRoot() const { return root_.get(); }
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
    // stage, which `rect` receives: every record they need, each once (no
    // stream sounds or video frames), then their placements, with their clip
    // actions when asked. Written to the UTF-8 path after the overwrite
    // prompt; false when it declines or the movie cannot be written.
    bool ExportPlacementsAsMovie(const std::string& path, const CSWFFrame& frame, kvx::TwipsRect& rect,
                                 bool withClipActions);

protected:
    // The walk of one timeline, as the handlers see it.
    struct WalkState {
        bool isSprite = false;
        int depth = 0;
        uint32_t endOffset = 0;
        uint16_t code = 0;
        uint32_t frameNumber = 0;       // frames closed so far in this walk
        uint8_t initOrder = 0;          // DoInitAction records so far, wrapping at 256
        std::unique_ptr<CSWFSpriteTag> sprite;  // being built, until its End
    };

    void ClearMovie() override;
    CSWFTag* MovieRoot() override { return root_.get(); }
    // ExportPlacementsAsMovie on the given stage.
    bool WritePlacementMovie(const std::string& path, const CSWFFrame& frame, const kvx::TwipsRect& stage,
                             kvx::TwipsRect& rect, bool withClipActions);

    // Handlers (each reads the body of the current record).
    void OnUnknownTag(uint16_t code);
    void OnShowFrame(uint32_t frameNumber, uint32_t recordEnd);
    void OnEnd();
    bool OnDefineSprite(int depth, uint32_t recordEnd);
    void OnPlaceObject();
    void OnPlaceObject2(uint32_t frameNumber) { OnPlaceObjectN(frameNumber, 2); }
    void OnPlaceObject3(uint32_t frameNumber) { OnPlaceObjectN(frameNumber, 3); }
    void OnPlaceObjectN(uint32_t frameNumber, int version);
    void OnFreeCharacter();
    void OnRemoveObject();
    void OnRemoveObject2();
    void OnSetBackgroundColor();
    void OnProtect();
    void OnNameCharacter();
    void OnProductInfo();
    void OnFrameLabel();
    void OnExportAssets(bool inFirstFrame);
    void OnImportAssetsN(int version);
    void OnImportAssets2() { OnImportAssetsN(2); }
    void OnEnableDebugger();
    void OnDebugId();
    void OnEnableDebugger2();
    void OnScriptLimits();
    void OnSetTabIndex();
    void OnFileAttributes();
    void OnSymbolClass();
    void OnMetadata();
    void OnDefineScalingGrid();
    void OnDefineSceneAndFrameLabelData();
    void OnDefineBinaryData();
    void OnDoAction(int64_t bodyLength);
    void OnDoInitAction(uint8_t initOrder);
    void OnDoAbc(int64_t bodyLength, uint16_t code);
    void OnJpegTables();
    void OnDefineBits();
    void OnDefineBitsJpeg2();
    void OnDefineBitsJpeg3();
    void OnDefineBitsJpeg4();
    void OnDefineBitsLosslessN(bool alpha);
    void OnDefineBitsLossless2() { OnDefineBitsLosslessN(true); }
    // The record of a JPEG-family image, sized from its image headers.
    void AddJpegImage(uint16_t code);
    void OnDefineSound();
    void OnSoundStreamHead() { OnSoundStreamHeadN(0); }
    void OnSoundStreamHead2() { OnSoundStreamHeadN(1); }
    void OnSoundStreamHeadN(int version);
    void OnSoundStreamBlock(uint32_t frameNumber);
    void OnStartSound() { OnStartSoundN(1); }
    void OnStartSound2() { OnStartSoundN(2); }
    void OnStartSoundN(int version);
    void OnDefineVideoStream();
    void OnVideoFrame();

    // A block over the length bytes at the read position, hung on the
    // sprite record (the sprite, root or button the block belongs to); the
    // read position stays. A spriteId of 0 or more is stored with the frame.
    // A negative length makes nothing.
    void AddScriptBlock(uint8_t kind, uint32_t eventFlags, int64_t length, CSWFTag* owner,
                          CSWFSpriteTag& spriteRecord, uint32_t actionOffset, uint8_t keyCode, int32_t spriteId,
                          uint16_t frame);

    // Shapes and morph shapes.
    void OnDefineShape() { OnDefineShapeN(1); }
    void OnDefineShape2() { OnDefineShapeN(2); }
    void OnDefineShape3() { OnDefineShapeN(3); }
    void OnDefineShape4() { OnDefineShapeN(4); }
    void OnDefineShapeN(int version);
    void OnDefineMorphShape() { OnDefineMorphShapeN(1); }
    void OnDefineMorphShape2() { OnDefineMorphShapeN(2); }
    void OnDefineMorphShapeN(int version);
    // The style and shape-record readers, also used for glyph shapes.
    void ReadShapeStyles(int version);
    // A count byte, or the word after it when the byte is 0xFF.
    uint32_t ReadStyleCount();
    // The two flag bytes of a LINESTYLE2 and the miter limit; true when a
    // fill style stands in place of the colour.
    bool ReadLineStyle2Flags();
    void ReadFillStyle(uint8_t fillType, int version);
    void ReadMorphFillStyle(uint8_t fillType, CSWFTag& morph);
    // True at the end record or once the record has no bits left.
    bool ReadShapeRecord(int version);
    // The index sizes and the shape records up to the end record.
    void ReadShape(int version);
    // A shape outside a shape definition: a glyph or morph edges. They may
    // not bring bitmap fills; any they hold are registered nowhere.
    void ReadUnownedShape();
    // The bitmap becomes a dependency of the shape that fills with it.
    void RegisterBitmapFill(CSWFTag& shape, uint16_t bitmapId);

    // Fonts.
    void OnDefineFont();
    void OnDefineFontInfo() { ParseDefineFontInfo(0); }
    void OnDefineFontInfo2() { ParseDefineFontInfo(1); }
    void ParseDefineFontInfo(int version);
    void OnDefineFont2() { OnDefineFont2N(2); }
    void OnDefineFont3()
    {
        CountResource(ResourceCounter::Font);
        OnDefineFont2N(3);
    }
    void OnDefineFont2N(int version);
    void OnDefineFont4();
    void OnDefineFontName();
    void OnCsmTextSettings();
    // Walks the glyph shapes at the offsets from the table start, up to the
    // first that starts beyond `limit`.
    void ReadGlyphShapes(uint64_t tableStart, const std::vector<uint32_t>& offsets, uint64_t limit);
    // A length byte and that many bytes, up to the first NUL among them.
    std::string ReadFontName();
    // As many codes of the glyphs as the record holds.
    kvx::FontCodeTable ReadFontCodes(uint32_t glyphCount, bool wideCodes);

    // Static and edit texts.
    void OnDefineText() { OnDefineTextN(false); }
    void OnDefineText2() { OnDefineTextN(true); }
    void OnDefineTextN(bool withAlpha);
    // False at the end record and once the record has no bytes left.
    bool ReadTextRecord(unsigned glyphBits, unsigned advanceBits, bool withAlpha, bool& first);
    void LinkTextFont(uint16_t fontId, bool first);
    void ParseDefineEditText();
    void LinkHtmlFonts(const std::string& html);

    // Buttons.
    void OnDefineButton();
    void OnDefineButton2();
    void OnDefineButtonSound();
    void OnDefineButtonCxform();
    void ParseButtonRecord(uint8_t flags, bool withColorTransform);
    // Reads button records up to the 0 that ends them or the record end.
    void ReadButtonRecords(bool withColorTransform);
    // A SOUNDINFO, passed over.
    void ReadSoundInfo();

    // No bytes of the current record are left: the read position is past its
    // end, or at it with no bits pending.
    bool PastRecordEnd() const;
    // At least `count` bytes of the current record are left.
    bool RecordHasBytes(uint64_t count) const { return GetReadPosition() + count <= header_.recordEnd; }

    // The record that defines the character, as the root's recursive
    // FindById finds it (id 0 names the root), through the root's id map:
    // every record with an id hangs directly under the root.
    CSWFTag* FindCharacter(uint16_t id) const;
    // A movie-level record with id 0 and sequence 0 for the current record.
    CSWFTag* AddPlainRootRecord(uint16_t code);

    // A definition or movie-level record, owned by the parser, under the root.
    CSWFTag* AddRootRecord(std::unique_ptr<CSWFTag> record);
    // A control record of the current frame, owned by the frame.
    CSWFTag* AddFrameRecord(uint16_t code);
    // Counts the current record; its sequence number is the count - 1.
    void CountResource(ResourceCounter counter);

    std::unique_ptr<CSWFSpriteTag> root_;
    std::vector<std::unique_ptr<CSWFTag>> rootRecords_;
    std::unique_ptr<CSWFFrame> currentFrame_;
    CSWFSpriteTag* currentSprite_ = nullptr;  // null on the main timeline
    int currentSpriteIndex_ = -1;
    uint16_t currentCharacterId_ = 0;
    uint16_t pendingSequence_ = 0;  // sequence of the current counted record
    std::array<int, kResourceCounterCount> counters_{};
    int exportCounter_ = 0;
    int importCounter_ = 0;
    kvx::DisplayList mainDisplayList_;
    kvx::DisplayList* displayList_ = &mainDisplayList_;  // the timeline being walked
    std::vector<CSWFFrame*> frameLabels_;
    std::vector<CSWFFrame*> namedInstanceFrames_;
    std::string lastInstanceName_;
    // The last stream-sound head of the main timeline; its blocks attach to it.
    CSWFTag* mainStreamSoundHead_ = nullptr;
    bool productInfoOverridden_ = false;
    // Working state of the shape, font, text and button handlers.
    CSWFTag* currentShape_ = nullptr;  // bitmap fills register here; null inside glyphs
    uint32_t fillBits_ = 0;            // index sizes of the shape being read
    uint32_t lineBits_ = 0;
    kvx::ParsedFonts fonts_;
    CSWFTag* currentText_ = nullptr;
    int32_t textFontId_ = -1;  // font of the latest text record that named one
    std::string textCharacters_;
    CSWFSpriteTag* currentButton_ = nullptr;
    uint8_t productInfoOverride_ = 0;
    std::vector<kvx::AbcBlock> abcBlocks_;

private:
    struct TagDispatch;
    friend struct TagDispatch;

    bool Dispatch(WalkState& walk);
    void EndTimeline(WalkState& walk);
    // A cancelled sprite walk drops its sprite: forget what points into it.
    bool AbandonWalk(WalkState& walk);
    void RemoveFromDisplayList(uint16_t depth);
    void ReadClipActions(CSWFPlaceObjTag& placement, const CSWFTag* placed, uint32_t frameNumber);
    // A block over the bytes at the read position that the buffer holds.
    kvx::ActionBlock MakeBlock(uint8_t kind, uint32_t eventFlags, uint64_t length, CSWFTag* owner,
                               uint32_t actionOffset, uint8_t keyCode) const;
    void WidenSpriteBounds(const CSWFCharacter& entry, const CSWFPlaceObjTag& placement);
    void ReportVisit(const WalkState& walk) const;
    int ProgressValue(uint64_t position) const;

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
