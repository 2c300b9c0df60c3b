#include "as2/action_segment.h"

#include "as2/action_decompiler.h"
#include "as2/statement_renderer.h"
#include "script/function_placeholder.h"
#include "script/source_text.h"
#include "util/number_text.h"

#include <algorithm>

namespace kvx {

namespace {

// Indent widths past this are a mistake; they would only make huge lines.
constexpr int kWidestIndent = 64;

} // namespace

// Null data forces the length to 0, whatever length was passed, so code that tests only the length
// never reads through a null pointer.
CSWFActionSegment::CSWFActionSegment(const uint8_t* data, uint32_t length, uint8_t swfVersion, uint8_t kind,
                                     uint32_t eventFlags, const kvx::RecordSpan* owner, uint32_t actionOffset,
                                     uint8_t keyCodeOrInitOrder, uint8_t byteCodeKind)
    : keyCodeOrInitOrder_(keyCodeOrInitOrder), byteCodeKind_(byteCodeKind), data_(data), length_(data ? length : 0),
      swfVersion_(swfVersion), kind_(kind), eventFlags_(eventFlags), owner_(owner), actionOffset_(actionOffset)
{
}

CSWFActionSegment::~CSWFActionSegment() = default;

void CSWFActionSegment::SetSpriteAndFrame(uint16_t spriteId, uint16_t frame)
{
    spriteId_ = spriteId;
    frame_ = frame;
}

void CSWFActionSegment::SetLayoutOptions(uint8_t endComments, int braceOnSameLine, int indentWidth)
{
    layout_.endComments = endComments;
    layout_.braceOnSameLine = braceOnSameLine;
    // An indent of -5 becomes 0 and one of 200 becomes 64.
    layout_.indentWidth = std::clamp(indentWidth, 0, kWidestIndent);
}

const char* CSWFActionSegment::GetDecompiledText(uint8_t endComments, int braceOnSameLine, int indentWidth)
{
    // The options stay in layout_ after this call, and a later RenderText uses them too.
    SetLayoutOptions(endComments, braceOnSameLine, indentWidth);
    Render(RM_SOURCE);
    return output_.c_str();
}

const char* CSWFActionSegment::GetPcodeText()
{
    Render(RM_PCODE);
    return output_.c_str();
}

const char* CSWFActionSegment::GetPcodeBytesText()
{
    Render(RM_PCODE_BYTES);
    return output_.c_str();
}

// The copy shares the byte pointer but not later changes to it: DetachData on this segment doesn't
// reach a copy that is still rendering, so the bytes must outlive this call.
std::string CSWFActionSegment::RenderText(RenderMode mode) const
{
    CSWFActionSegment copy(data_, length_, static_cast<uint8_t>(swfVersion_), kind_, eventFlags_, owner_,
                           actionOffset_, keyCodeOrInitOrder_, byteCodeKind_);
    copy.spriteId_ = spriteId_;
    copy.frame_ = frame_;
    copy.layout_ = layout_;
    copy.Render(mode);
    // A member of a local isn't moved by a plain return; without std::move the whole text would be
    // copied.
    return std::move(copy.output_);
}

// Text already rendered stays in output_ until the next rendering clears it.
void CSWFActionSegment::DetachData()
{
    data_ = nullptr;
    length_ = 0;
}

void CSWFActionSegment::CopyBytecode(std::vector<uint8_t>& bytes, uint32_t& length) const
{
    if (length_ == 0) return;
    bytes.assign(data_, data_ + length_);
    length = length_;
}

void CSWFActionSegment::Render(RenderMode mode)
{
    output_.clear();
    RenderActions(mode);
}

void CSWFActionSegment::RenderActions(RenderMode mode)
{
    // With no data not even a header or closing is written, so the text stays empty.
    if (!data_) return;
    CSWFActionDecompiler decompiler(data_, length_, swfVersion_);
    if (mode == RM_SOURCE) {
        decompiler.Decompile(false);
        // Only a source rendering sets the class fields; a listing leaves the values of the last
        // one.
        classFlag_ = decompiler.GetClassMode();
        classPath_ = decompiler.GetClassPath();
    } else {
        decompiler.WriteListing(mode == RM_PCODE_BYTES);
    }
    const uint8_t level = WriteHeader();
    // A note means the whole block, from offset 0, is shown as p-code and its statements are
    // dropped.
    if (mode == RM_SOURCE && !decompiler.GetPcodeNote().empty()) {
        WriteActionsAsComments(0, level, decompiler.GetPcodeNote());
    } else if (mode == RM_SOURCE) {
        WriteStatements(decompiler, 0, decompiler.GetCodeEnd(), level);
        // If decoding of 50 bytes stopped with 20 as the unreached start, the statements come
        // first and the actions from 20 on follow as comments. When decoding went through, both
        // offsets are equal and nothing is added.
        if (decompiler.GetUnreachedStart() < decompiler.GetCodeEnd())
            WriteActionsAsComments(decompiler.GetUnreachedStart(), level, "// Never run: the actions after the End action");
    } else
        WriteListingText(decompiler);
    WriteClosing();
}

void CSWFActionSegment::WriteStatements(const CSWFActionDecompiler& decompiler, uint32_t first, uint32_t last,
                                        uint8_t level)
{
    StatementRenderer renderer(decompiler.GetStatements(), decompiler.GetFunctionLiterals(), decompiler.GetCodeEnd(),
                               layout_, output_);
    renderer.WriteStatements(first, last, level);
}

void CSWFActionSegment::WriteStatement(const CSWFActionDecompiler& decompiler, uint8_t level,
                                       const CSWFStatement& statement)
{
    StatementRenderer renderer(decompiler.GetStatements(), decompiler.GetFunctionLiterals(), decompiler.GetCodeEnd(),
                               layout_, output_);
    renderer.WriteStatement(level, statement);
}

void CSWFActionSegment::AppendIndent(uint8_t level) { kvx::AppendIndent(output_, layout_.indentWidth, level); }

int CSWFActionSegment::ParseFunctionMarker(std::string_view text, uint8_t n) { return kvx::ParseFunctionMarker(text, n); }

std::string CSWFActionSegment::MakeFunctionMarker(std::string_view head, uint32_t number)
{
    return kvx::MakeFunctionMarker(head, number);
}

void CSWFActionSegment::WriteClosing()
{
    if (kind_ == ASK_BUTTON || kind_ == ASK_CLIP_EVENT) {
        output_ += "}\r\n";
    } else if (kind_ == ASK_INIT_CLIP) {
        output_ += kvx::Keyword("#endinitclip");
        output_ += "\r\n";
    }
}

void CSWFActionSegment::WriteActionsAsComments(uint32_t from, uint8_t level, std::string_view note)
{
    CSWFActionDecompiler listing(data_, length_, swfVersion_);
    listing.WriteListing(false);
    ListingLabels& labels = listing.GetListingLabels();
    auto writeComment = [this, level](std::string_view text) {
        AppendIndent(level);
        output_ += kvx::Comment(text);
        output_ += "\r\n";
    };
    writeComment(note);
    int lineNumber = 0;
    for (const auto& line : listing.GetListing()) {
        // Lines before `from` are counted and their labels numbered, though not written. With
        // three lines skipped, the first one written is number 4, and a branch back into the
        // skipped part still names the right line.
        ++lineNumber;
        // A branch back names the line its label is on.
        const auto label = labels.find(line->offset);
        if (label != labels.end()) label->second = lineNumber;
        if (line->offset < from) continue;
        std::string text = "// ";
        if (label != labels.end()) text += "#" + kvx::FormatInt(lineNumber);
        text += "\t" + line->text;
        if (line->target != kNoListingTarget) text += "#" + kvx::FormatInt(labels.emplace(line->target, 1).first->second);
        // A long constant pool goes on over lines of its own: each a comment.
        for (size_t start = 0;;) {
            const size_t end = text.find("\r\n", start);
            // On the last piece end is npos, and substr cuts the oversized count at the end of the
            // text. For "// A\r\nB" the first pass writes "// A", then "// " is inserted before B
            // and the second pass writes "// B".
            writeComment(std::string_view(text).substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 2;
            text.insert(start, "// ");
        }
    }
}

void CSWFActionSegment::WriteListingText(CSWFActionDecompiler& decompiler)
{
    ListingLabels& labels = decompiler.GetListingLabels();
    int lineNumber = 0;
    for (const auto& line : decompiler.GetListing()) {
        ++lineNumber;
        if (const auto label = labels.find(line->offset); label != labels.end()) {
            label->second = lineNumber;
            output_ += "#" + kvx::FormatInt(lineNumber);
        }
        output_ += "\t";
        output_ += line->text;
        // emplace leaves an existing label's number alone and enters 1 only for a target that has
        // no label yet.
        if (line->target != kNoListingTarget) output_ += "#" + kvx::FormatInt(labels.emplace(line->target, 1).first->second);
        output_ += "\r\n";
    }
}

} // namespace kvx
