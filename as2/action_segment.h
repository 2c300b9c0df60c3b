// One block of ActionScript 1/2 action bytes of a parsed movie (frame
// actions, one button condition, one clip event or init clip actions) and
// its text as decompiled source, as a p-code listing or as a listing with
// the raw bytes of every action.
//
// The text is rendered on request and kept in the segment; the pointer the
// text operations return stays valid until the next rendering or the
// segment's end. RenderText gives a copy that the caller owns instead, for a
// thread other than the one that owns the segment. Colours follow the code
// formatter's mode in force on the rendering thread.
#pragma once

#include "as2/statement_layout.h"
#include "swf/parse/script_blocks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class CSWFActionDecompiler;
class CSWFStatement;
class CSWFTag;

enum RenderMode : uint8_t {
    RM_SOURCE = 0,
    RM_PCODE = 1,
    RM_PCODE_BYTES = 2,
};

// The name a keyPress event shows for a key code: "<Enter>", "\"", "a".
std::string FormatKeyName(uint8_t code);

class CSWFActionSegment {
public:
    // data is not owned and must outlive the segment (it points into the
    // movie's buffer). eventFlags: the condition word of a button condition,
    // the clip event flags of a clip action. keyCodeOrInitOrder: the key of
    // a clip's keyPress event, the init order of init clip actions.
    CSWFActionSegment(const uint8_t* data, uint32_t length, uint8_t swfVersion, uint8_t kind, uint32_t eventFlags,
                      const kvx::RecordSpan* owner, uint32_t actionOffset, uint8_t keyCodeOrInitOrder, uint8_t byteCodeKind);
    virtual ~CSWFActionSegment();
    CSWFActionSegment(const CSWFActionSegment&) = delete;
    CSWFActionSegment& operator=(const CSWFActionSegment&) = delete;

    // The placed character and its frame (clip actions), or the initialised sprite and 0 (init clip actions).
    void SetSpriteAndFrame(uint16_t spriteId, uint16_t frame);
    // A negative indent width counts as 0; very wide ones are capped.
    void SetLayoutOptions(uint8_t endComments, int braceOnSameLine, int indentWidth);

    const char* GetDecompiledText(uint8_t endComments, int braceOnSameLine, int indentWidth);
    const char* GetPcodeText();
    const char* GetPcodeBytesText();
    // The text of a mode with the stored options; this segment is left as it was.
    std::string RenderText(RenderMode mode) const;
    // The text of the last rendering, with what the renderer has appended since.
    const std::string& GetText() const { return output_; }

    // The bytes are about to go (the movie's buffer is released): forget
    // them, so that every later rendering gives an empty text.
    void DetachData();

    // Leaves both outputs alone when the segment has no bytes.
    void CopyBytecode(std::vector<uint8_t>& bytes, uint32_t& length) const;
    uint8_t GetInitOrder() const { return kind_ == ASK_INIT_CLIP ? keyCodeOrInitOrder_ : 0; }

    uint8_t GetKind() const { return kind_; }
    int GetSpriteId() const { return spriteId_; }
    int GetFrame() const { return frame_; }
    uint32_t GetEventFlags() const { return eventFlags_; }
    uint8_t GetKeyCode() const { return keyCodeOrInitOrder_; }
    const kvx::RecordSpan* GetOwner() const { return owner_; }
    uint32_t GetActionOffset() const { return actionOffset_; }
    const uint8_t* GetData() const { return data_; }
    uint32_t GetLength() const { return length_; }
    int GetSwfVersion() const { return swfVersion_; }
    uint8_t GetByteCodeKind() const { return byteCodeKind_; }
    // After a rendering of the source: the block defines an ActionScript 2 class, and its dotted name.
    uint8_t GetClassFlag() const { return classFlag_; }
    const std::string& GetClassPath() const { return classPath_; }

    // The statement renderer (statement_renderer.h) over the decompiler's
    // statements: every statement whose offset lies in [first, last],
    // indented from the given block level.
    void WriteStatements(const CSWFActionDecompiler& decompiler, uint32_t first, uint32_t last, uint8_t level);
    // One statement with its function literals expanded, and its line end.
    void WriteStatement(const CSWFActionDecompiler& decompiler, uint8_t level, const CSWFStatement& statement);
    void AppendIndent(uint8_t level);
    // The literal number of the n-th "@%@head@%@number@%@" placeholder of a text, or -1.
    static int ParseFunctionMarker(std::string_view text, uint8_t n);
    // The placeholder that stands for function literal `number` with its head ("function (a)").
    static std::string MakeFunctionMarker(std::string_view head, uint32_t number);

    // The decompiler's p-code lines with their labels.
    void WriteListingText(CSWFActionDecompiler& decompiler);
    // The p-code of the actions from `from` on, as comments after the note:
    // what a block holds but never runs, or what no source can show.
    void WriteActionsAsComments(uint32_t from, uint8_t level, std::string_view note);

private:
    void Render(RenderMode mode);
    void RenderActions(RenderMode mode);
    // Writes the header of the kind and returns the block level the body starts at.
    uint8_t WriteHeader();
    void WriteButtonHeader();
    void WriteClipEventHeader();
    void WriteInitClipHeader();
    void OpenHeaderBrace();
    void WriteClosing();

    uint8_t keyCodeOrInitOrder_;
    uint8_t byteCodeKind_;
    uint8_t classFlag_ = 0;
    std::string classPath_;
    const uint8_t* data_;
    uint32_t length_;
    int swfVersion_;
    uint8_t kind_;
    uint32_t eventFlags_;
    const kvx::RecordSpan* owner_;
    uint32_t actionOffset_;
    int spriteId_ = -1;
    int frame_ = -1;
    std::string output_;
    StatementLayout layout_;
};

} // namespace kvx
