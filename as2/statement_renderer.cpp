// The statement renderer: indents the decompiler's statements, places the
// braces of the blocks the decompiler marked, and prints each function
// literal's body where its placeholder stands in a statement's text.
#include "as2/action_segment.h"

#include "as2/action_decompiler.h"
#include "script/code_formatter.h"
#include "script/function_placeholder.h"
#include "script/source_text.h"
#include "util/limits.h"
#include "as2/action_codes.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

namespace kvx {

namespace {

constexpr size_t kNotInList = std::numeric_limits<size_t>::max();

bool IsJumpComment(const CSWFStatement& statement, std::string_view text)
{
    if (statement.code != kActionJump) return false;
    // Coloured text starts with its span; plain and HTML output must agree.
    return CCodeFormatter::GetInstance()->StripColorSpans(text).starts_with("//");
}

uint8_t Deeper(uint8_t level) { return level < UINT8_MAX ? level + 1 : level; }
uint8_t Shallower(uint8_t level) { return level > 0 ? level - 1 : 0; }

} // namespace

// What one rendering of a statement list shares: the statements in list
// order, where each literal's opening statement stands there, and the work
// left for printing literal bodies. A body may be printed at each of its
// uses, so literals used twice at every level of a deep nest would print
// 2^depth bodies; the work (statements visited and text written) is
// bounded by what the code's own text may come to plus one walk over the
// list per level of the depth cap, which real code never reaches.
class CSWFActionSegment::RenderScope {
public:
    RenderScope(CSWFActionSegment& segment, const CSWFActionDecompiler& decompiler) : segment_(segment)
    {
        if (segment.renderScope_) return;
        owner_ = true;
        segment.IndexStatements(decompiler);
        const kvx::Limits& limits = kvx::GetLimits();
        const uint64_t walks = (segment.ordered_.size() + 1) * (uint64_t(std::max(limits.renderDepth.load(), 0)) + 1);
        const uint64_t text = std::max(uint64_t{decompiler.GetCodeEnd()} * limits.expressionTextPerCodeByte.load(),
                                       limits.expressionTextBytes.load());
        workLeft_ = walks + text;
        segment.renderScope_ = this;
    }
    ~RenderScope()
    {
        if (!owner_) return;
        segment_.renderScope_ = nullptr;
        segment_.ordered_.clear();
        segment_.positions_.clear();
        segment_.functionEnds_.clear();
        segment_.literalPositions_.clear();
        segment_.literalsInProgress_.clear();
        segment_.literalDepth_ = 0;
    }
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;

    void Spend(uint64_t work) { workLeft_ = work < workLeft_ ? workLeft_ - work : 0; }
    bool WorkLeft() const { return workLeft_ > 0; }

private:
    CSWFActionSegment& segment_;
    bool owner_ = false;
    uint64_t workLeft_ = 0;
};

void CSWFActionSegment::IndexStatements(const CSWFActionDecompiler& decompiler)
{
    ordered_.clear();
    positions_.clear();
    functionEnds_.clear();
    std::vector<size_t> openFunctions;
    for (const auto& statement : decompiler.GetStatements()) {
        const size_t position = ordered_.size();
        positions_.emplace(statement.get(), position);
        ordered_.push_back(statement.get());
        if (statement->kind == SK_FUNCTION || statement->kind == SK_FUNCTION_LITERAL) {
            openFunctions.push_back(position);
        } else if (statement->kind == SK_END_FUNCTION && !openFunctions.empty()) {
            functionEnds_.emplace(openFunctions.back(), position);
            openFunctions.pop_back();
        }
    }
    // An opening statement that is no longer in the list has no body to print.
    const FunctionLiteralRecords& literals = decompiler.GetFunctionLiterals();
    literalPositions_.assign(literals.openings.size(), kNotInList);
    for (size_t i = 0; i < literals.openings.size() && i < literals.bodyEnds.size(); ++i) {
        const auto found = positions_.find(literals.openings[i]);
        if (found != positions_.end()) literalPositions_[i] = found->second;
    }
    literalsInProgress_.assign(literalPositions_.size(), 0);
    literalDepth_ = 0;
}

int CSWFActionSegment::ParseFunctionMarker(std::string_view text, uint8_t n)
{
    return kvx::ParseFunctionMarker(text, n);
}

std::string CSWFActionSegment::MakeFunctionMarker(std::string_view head, uint32_t number)
{
    return kvx::MakeFunctionMarker(head, number);
}

void CSWFActionSegment::AppendIndent(uint8_t level)
{
    if (indentWidth_ > 0) output_.append(size_t{level} * size_t(indentWidth_), ' ');
}

void CSWFActionSegment::WriteStatements(CSWFActionDecompiler& decompiler, uint32_t first, uint32_t last, uint8_t level)
{
    const RenderScope scope(*this, decompiler);
    WriteRange(decompiler, 0, ordered_.size(), first, last, level);
}

void CSWFActionSegment::WriteStatement(CSWFActionDecompiler& decompiler, uint8_t level, const CSWFStatement& statement)
{
    const RenderScope scope(*this, decompiler);
    WriteStatementText(decompiler, level, statement, statement.text);
}

void CSWFActionSegment::WriteRange(CSWFActionDecompiler& decompiler, size_t from, size_t to, uint32_t first,
                                   uint32_t last, uint8_t level)
{
    // A block's opening line, with its brace on the same line or the next.
    auto openBlock = [&](const CSWFStatement& statement) {
        if (braceOnSameLine_ == 1) {
            WriteStatementText(decompiler, level, statement, statement.text + " {");
        } else {
            WriteStatementText(decompiler, level, statement, statement.text);
            AppendIndent(level);
            output_ += "{\r\n";
        }
    };

    for (size_t i = from; i < to; ++i) {
        const CSWFStatement& statement = *ordered_[i];
        renderScope_->Spend(1);
        if (statement.offset < first) continue;
        if (statement.offset > last) break;

        switch (statement.kind) {
        case SK_PLAIN:
            if (statement.code == 0) break;
            [[fallthrough]];
        case SK_BREAK:
        case SK_CONTINUE:
            AppendIndent(level);
            WriteStatementText(decompiler, level, statement, statement.text);
            break;
        case SK_FUNCTION_LITERAL:
            // The body, up to the literal's end, is printed where the literal is used.
            i = FunctionEnd(i);
            break;
        case SK_ELSE:
        case SK_ELSE_IF:
            level = Shallower(level);
            AppendIndent(level);
            output_ += "}\r\n";
            AppendIndent(level);
            openBlock(statement);
            level = Deeper(level);
            break;
        default:
            if (statement.IsBlockOpen()) {
                AppendIndent(level);
                openBlock(statement);
                level = Deeper(level);
            } else if (statement.IsBlockClose()) {
                level = Shallower(level);
                AppendIndent(level);
                const bool keepText = endComments_ != 0 || statement.kind == SK_END_DO;
                WriteStatementText(decompiler, level, statement, keepText ? "} " + statement.text : std::string("}"));
            }
            break;
        }
    }
}

size_t CSWFActionSegment::FunctionEnd(size_t opening) const
{
    const auto found = functionEnds_.find(opening);
    return found == functionEnds_.end() ? ordered_.size() : found->second;
}

void CSWFActionSegment::WriteStatementText(CSWFActionDecompiler& decompiler, uint8_t level,
                                           const CSWFStatement& statement, std::string_view text)
{
    renderScope_->Spend(text.size());
    FunctionPlaceholder placeholder;
    if (!FindFunctionPlaceholder(text, 0, placeholder)) {
        if (!IsJumpComment(statement, text)) output_ += text;
        output_ += "\r\n";
        return;
    }
    size_t pos = 0;
    while (FindFunctionPlaceholder(text, pos, placeholder)) {
        output_ += text.substr(pos, placeholder.start - pos);
        output_ += text.substr(placeholder.headStart, placeholder.headEnd - placeholder.headStart);
        if (braceOnSameLine_ == 1) {
            output_ += " {\r\n";
        } else {
            output_ += "\r\n";
            AppendIndent(level);
            output_ += "{\r\n";
        }
        WriteLiteralBody(decompiler, level, statement, placeholder.number);
        AppendIndent(level);
        output_ += "}";
        pos = placeholder.end;
    }
    output_ += text.substr(pos);
    output_ += "\r\n";
}

void CSWFActionSegment::WriteLiteralBody(CSWFActionDecompiler& decompiler, uint8_t level,
                                         const CSWFStatement& statement, int number)
{
    if (number < 0 || size_t(number) >= literalPositions_.size()) return;
    const size_t opening = literalPositions_[size_t(number)];
    if (opening == kNotInList) return;
    const size_t end = FunctionEnd(opening);
    // A body around its own use, or one already being printed further up,
    // would print itself again without end. The usual use follows the body.
    const auto use = positions_.find(&statement);
    const bool useInside = use != positions_.end() && use->second > opening && use->second < end;
    if (useInside || literalsInProgress_[size_t(number)]) return;

    const uint8_t inner = Deeper(level);
    if (literalDepth_ >= kvx::GetLimits().renderDepth.load() || !renderScope_->WorkLeft()) {
        AppendIndent(inner);
        output_ += kvx::Comment(kvx::kCutMarker);
        output_ += "\r\n";
        return;
    }
    literalsInProgress_[size_t(number)] = 1;
    ++literalDepth_;
    // The body follows its opening statement in the list.
    WriteRange(decompiler, opening + 1, end, 0, UINT32_MAX, inner);
    --literalDepth_;
    literalsInProgress_[size_t(number)] = 0;
}

} // namespace kvx
