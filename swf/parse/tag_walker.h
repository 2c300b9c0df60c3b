// The walk over a movie's records: one handler per record code, each given
// a reader bounded to its record's body. It builds the record tree, the
// frames and the script blocks into the parsed movie, and keeps only the
// working state of its handlers to itself.
#pragma once

#include "swf/parse/parsed_fonts.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/byte_view.h"
#include "swf/records/placement_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/shape_records.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

struct ButtonRecord;

// The walk of one timeline, as the handlers see it.
struct WalkState {
    bool isSprite = false;
    int depth = 0;
    uint32_t endOffset = 0;
    uint16_t code = 0;
    uint32_t frameNumber = 0;  // frames closed so far in this walk
    uint8_t initOrder = 0;     // DoInitAction records so far, wrapping at 256
    std::unique_ptr<CSWFSpriteTag> sprite;  // being built, until its End
};

class TagWalker {
public:
    explicit TagWalker(CSWFParse& movie);
    ~TagWalker();
    TagWalker(const TagWalker&) = delete;
    TagWalker& operator=(const TagWalker&) = delete;

    // The main timeline from the first record; false when cancelled.
    bool WalkMovie();

private:
    friend struct TagDispatch;
    using TagHeaderState = CSWFBaseParse::TagHeaderState;

    // One timeline: the main one, or a sprite's from the body of its record.
    bool Walk(bool isSprite, int depth, uint32_t endOffset);
    bool Dispatch(WalkState& walk);
    void EndTimeline(WalkState& walk);
    // A cancelled sprite walk drops its sprite: forget what points into it.
    bool AbandonWalk(WalkState& walk);
    // False, with the movie's load error set, once the movie passes a cap on
    // what its timelines may hold.
    bool CountRecord();
    bool CountShownCharacters(uint64_t count);
    bool Refuse(std::string reason);
    void ReportVisit(const WalkState& walk) const;
    int ProgressValue(uint64_t position) const;

    // Handlers (each reads the body of the current record).
    void OnUnknownTag(uint16_t code);
    void OnShowFrame(uint32_t frameNumber, uint32_t recordEnd);
    void OnEnd();
    bool OnDefineSprite(int depth, uint32_t recordEnd);
    void OnPlaceObject();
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
    void OnDoAction();
    void OnDoInitAction(uint8_t initOrder);
    void OnDoAbc(uint16_t code);
    void OnJpegTables();
    // DefineBits, DefineBitsJPEG2, 3 and 4: sized from their image headers.
    void AddJpegImage(uint16_t code);
    void OnDefineBitsLosslessN(bool alpha);
    void OnDefineSound();
    void OnSoundStreamHeadN(int version);
    void OnSoundStreamBlock(uint32_t frameNumber);
    void OnStartSoundN(int version);
    void OnDefineVideoStream();
    void OnVideoFrame();

    // A block over action bytes that a typed record of the current body shows.
    ActionBlock BlockOver(ByteView actions, uint8_t kind, uint32_t eventFlags, const RecordSpan& owner,
                          uint8_t keyCodeOrInitOrder) const;
    void AddClipEventBlocks(const RecordSpan& placement, const ClipActions& actions, const CSWFTag* placed,
                            uint32_t frameNumber);
    void WidenSpriteBounds(const CSWFCharacter& entry, const SWFMatrix& matrix);
    void RemoveFromDisplayList(uint16_t depth);

    // Shapes and morph shapes.
    void OnDefineShapeN(int version);
    void OnDefineMorphShapeN(int version);
    // The bitmap becomes a dependency of the shape that fills with it.
    void RegisterBitmapFill(CSWFTag& shape, uint16_t bitmapId);
    // Those of the fills of both arrays, line styles' fills included.
    void RegisterBitmapFills(CSWFTag& shape, const ShapeStyles& styles);

    // Fonts.
    void OnDefineFont();
    void ParseDefineFontInfo(int version);
    void OnDefineFont2N(int version);
    void OnDefineFont4();
    void OnDefineFontName();
    void OnCsmTextSettings();

    // Static and edit texts.
    void OnDefineTextN(bool withAlpha);
    // The font as the text's new child; null when the text already had it.
    CSWFTag* LinkTextFont(CSWFTag& text, uint16_t fontId);
    void ParseDefineEditText();
    // The font when one is found.
    CSWFTag* LinkEditTextFont(CSWFTag& text, uint16_t fontId);
    void LinkHtmlFonts(CSWFTag& text, const std::string& html);

    // Buttons.
    void OnDefineButton();
    void OnDefineButton2();
    void OnDefineButtonSound();
    void OnDefineButtonCxform();
    // The character shown in the record's states becomes the current button's child.
    void LinkButtonRecord(const ButtonRecord& record);
    // A segment over action bytes of the current record's body.
    void AddButtonActions(CSWFSpriteTag& button, uint32_t condition, ByteView actions);

    // The parsed movie's records.
    CSWFTag* FindCharacter(uint16_t id) const { return movie_.FindCharacter(id); }
    CSWFTag* AddRootRecord(std::unique_ptr<CSWFTag> record) { return movie_.AddRootRecord(std::move(record)); }
    // A movie-level record with id 0 and sequence 0 for the current record.
    CSWFTag* AddPlainRootRecord(uint16_t code);
    // A control record of the current frame, kept by the frame as where it lies.
    RecordSpan AddFrameRecord(uint16_t code);
    RecordSpan AddFrameRecord(uint16_t code, uint32_t start, uint32_t length);
    // Counts the current record; its sequence number is the count - 1.
    void CountResource(ResourceCounter counter);
    std::string SwfStringToUtf8(std::string_view bytes) const { return movie_.SwfStringToUtf8(bytes); }

    // Where bytes that a typed record of the current body shows lie: in the
    // movie, and from the body's start.
    uint64_t BodyOffsetOf(ByteView view) const { return uint64_t(view.data() - in_.Span().data()); }
    uint64_t MovieOffsetOf(ByteView view) const { return in_.Origin() + BodyOffsetOf(view); }
    // The current record's body, which every handler reads its record from.
    RecordReader& Bytes() { return in_; }

    CSWFParse& movie_;
    TagHeaderState header_;
    RecordReader in_;  // the current record's body
    std::unique_ptr<CSWFFrame> currentFrame_;
    CSWFSpriteTag* currentSprite_ = nullptr;  // null on the main timeline
    int currentSpriteIndex_ = -1;
    uint16_t currentCharacterId_ = 0;
    uint16_t pendingSequence_ = 0;  // sequence of the current counted record
    int exportCounter_ = 0;
    int importCounter_ = 0;
    DisplayList* displayList_;  // of the timeline being walked
    // The last stream-sound head of the main timeline; its blocks attach to it.
    CSWFTag* mainStreamSoundHead_ = nullptr;
    // Working state of the font, text and button handlers.
    ParsedFonts fonts_;
    CSWFSpriteTag* currentButton_ = nullptr;
    uint64_t recordsWalked_ = 0;
    uint64_t charactersShown_ = 0;
};

} // namespace kvx
