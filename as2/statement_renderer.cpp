/*
 * Turns a flat statement list into indented source text. The constructor records each statement's
 * position and pairs function openings with their ends; WriteRange then walks positions, raising
 * and lowering the indent level at block openings and closings. Statement text goes through
 * WriteStatementText, which replaces a function placeholder by its head and a braced body, and the
 * body re-enters WriteRange through WriteLiteralBody. That recursion shares one work budget, a
 * depth count and a flag per literal, which together keep it finite.
 */
#include "as2/statement_renderer.h"

#include "as2/action_codes.h"
#include "script/code_formatter.h"
#include "script/function_placeholder.h"
#include "script/source_text.h"
#include "util/limits.h"

#include <algorithm>
#include <limits>

namespace kvx {

namespace {

// The largest size_t cannot be a real position, so it can mark a literal without a printable body.
constexpr size_t kNotInList = std::numeric_limits<size_t>::max();

bool IsJumpComment(const CSWFStatement& statement, std::string_view text)
{
    if (statement.code != kActionJump) return false;
    // Coloured text starts with its span; plain and HTML output must agree.
    return CCodeFormatter::GetInstance()->StripColorSpans(text).starts_with("//");
}

// Both stop at the ends of uint8_t: a closing statement at level 0 stays at 0, where plain
// subtraction would wrap to 255 and indent everything after it.
uint8_t Deeper(uint8_t level) { return level < UINT8_MAX ? level + 1 : level; }
uint8_t Shallower(uint8_t level) { return level > 0 ? level - 1 : 0; }

} // namespace

void AppendIndent(std::string& out, int indentWidth, uint8_t level)
{
    // The sign test must precede the cast, since a negative width would become a huge size_t.
    if (indentWidth > 0) out.append(size_t{level} * size_t(indentWidth), ' ');
}

// Keeps raw statement pointers and a reference to out, so the statements and the output string
// must outlive the renderer.
StatementRenderer::StatementRenderer(const StatementList& statements, const FunctionLiteralRecords& literals,
                                     uint32_t codeEnd, const StatementLayout& layout, std::string& out)
    : layout_(layout), out_(out)
{
    // A stack of open positions, so an end pairs with the innermost open function: openings at 2
    // and 5 with ends at 8 and 11 give 5 to 8 and 2 to 11. An end with nothing open is ignored.
    std::vector<size_t> openFunctions;
    for (const auto& statement : statements) {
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
    literalPositions_.assign(literals.openings.size(), kNotInList);
    for (size_t i = 0; i < literals.openings.size() && i < literals.bodyEnds.size(); ++i) {
        // The recorded pointer serves only as a lookup key and is not dereferenced, as its
        // statement may have left the list.
        const auto found = positions_.find(literals.openings[i]);
        if (found != positions_.end()) literalPositions_[i] = found->second;
    }
    literalsInProgress_.assign(literalPositions_.size(), 0);

    const kvx::Limits& limits = kvx::GetLimits();
    // With 99 statements and a depth cap of 9 this gives 100 * 10 = 1000 visits. The cap is
    // clamped at 0 before the cast, so a negative setting cannot turn into a huge budget.
    const uint64_t walks = (ordered_.size() + 1) * (uint64_t(std::max(limits.renderDepth.load(), 0)) + 1);
    const uint64_t text = std::max(uint64_t{codeEnd} * limits.expressionTextPerCodeByte.load(),
                                   limits.expressionTextBytes.load());
    workLeft_ = walks + text;
}

void StatementRenderer::WriteStatements(uint32_t first, uint32_t last, uint8_t level)
{
    WriteRange(0, ordered_.size(), first, last, level);
}

// Adds no indent before the first line, which is left to the caller; level only places the braces
// and bodies of literals inside the statement.
void StatementRenderer::WriteStatement(uint8_t level, const CSWFStatement& statement)
{
    WriteStatementText(level, statement, statement.text);
}

void StatementRenderer::WriteRange(size_t from, size_t to, uint32_t first, uint32_t last, uint8_t level)
{
    // A block's opening line, with its brace on the same line or the next.
    auto openBlock = [&](const CSWFStatement& statement) {
        // The caller has already indented the opening line, so only a brace on its own line needs
        // an indent here. The lambda captures level by reference and so sees the value an else has
        // just lowered.
        if (layout_.braceOnSameLine == 1) {
            WriteStatementText(level, statement, statement.text + " {");
        } else {
            WriteStatementText(level, statement, statement.text);
            AppendIndent(out_, layout_.indentWidth, level);
            out_ += "{\r\n";
        }
    };

    for (size_t i = from; i < to; ++i) {
        const CSWFStatement& statement = *ordered_[i];
        Spend(1);
        if (statement.offset < first) continue;
        // The first offset past last ends the walk, while one before first is merely skipped and
        // leaves level untouched.
        if (statement.offset > last) break;

        switch (statement.kind) {
        case SK_PLAIN:
            // This break leaves the switch, not the loop: a plain statement with code 0 prints
            // nothing, not even a line end.
            if (statement.code == 0) break;
            [[fallthrough]];
        case SK_BREAK:
        case SK_CONTINUE:
            AppendIndent(out_, layout_.indentWidth, level);
            WriteStatementText(level, statement, statement.text);
            break;
        case SK_FUNCTION_LITERAL:
            // The body, up to the literal's end, is printed where the literal is used.
            i = FunctionEnd(i);
            break;
        case SK_ELSE:
        case SK_ELSE_IF:
            // An else closes the branch before it and opens its own: at level 2 the brace and the
            // else line stand at level 1, and the statements after them at 2 again.
            level = Shallower(level);
            AppendIndent(out_, layout_.indentWidth, level);
            out_ += "}\r\n";
            AppendIndent(out_, layout_.indentWidth, level);
            openBlock(statement);
            level = Deeper(level);
            break;
        default:
            if (statement.IsBlockOpen()) {
                AppendIndent(out_, layout_.indentWidth, level);
                openBlock(statement);
                level = Deeper(level);
            } else if (statement.IsBlockClose()) {
                level = Shallower(level);
                AppendIndent(out_, layout_.indentWidth, level);
                // A do loop's condition stands after its closing brace, so SK_END_DO keeps its
                // text even with end comments off.
                const bool keepText = layout_.endComments != 0 || statement.kind == SK_END_DO;
                WriteStatementText(level, statement, keepText ? "} " + statement.text : std::string("}"));
            }
            break;
        }
    }
}

size_t StatementRenderer::FunctionEnd(size_t opening) const
{
    const auto found = functionEnds_.find(opening);
    return found == functionEnds_.end() ? ordered_.size() : found->second;
}

void StatementRenderer::WriteStatementText(uint8_t level, const CSWFStatement& statement, std::string_view text)
{
    Spend(text.size());
    FunctionPlaceholder placeholder;
    if (!FindFunctionPlaceholder(text, 0, placeholder)) {
        // A jump's comment is dropped, but its line end is still written.
        if (!IsJumpComment(statement, text)) out_ += text;
        out_ += "\r\n";
        return;
    }
    size_t pos = 0;
    // One statement may hold several literals. Each round copies the text since the last one and
    // resumes at the placeholder's end; no line end follows the closing brace, so a trailing ";"
    // or ")" stays on its line.
    while (FindFunctionPlaceholder(text, pos, placeholder)) {
        out_ += text.substr(pos, placeholder.start - pos);
        out_ += text.substr(placeholder.headStart, placeholder.headEnd - placeholder.headStart);
        if (layout_.braceOnSameLine == 1) {
            out_ += " {\r\n";
        } else {
            out_ += "\r\n";
            AppendIndent(out_, layout_.indentWidth, level);
            out_ += "{\r\n";
        }
        WriteLiteralBody(level, statement, placeholder.number);
        AppendIndent(out_, layout_.indentWidth, level);
        out_ += "}";
        pos = placeholder.end;
    }
    out_ += text.substr(pos);
    out_ += "\r\n";
}

void StatementRenderer::WriteLiteralBody(uint8_t level, const CSWFStatement& statement, int number)
{
    // An unknown number, like an opening absent from the list, leaves the braces empty.
    if (number < 0 || size_t(number) >= literalPositions_.size()) return;
    const size_t opening = literalPositions_[size_t(number)];
    if (opening == kNotInList) return;
    const size_t end = FunctionEnd(opening);
    // A body around its own use, or one already being printed further up,
    // would print itself again without end. The usual use follows the body.
    const auto use = positions_.find(&statement);
    // With a body from 4 to 9, a use at 6 is refused and one at 10 is printed. A statement that is
    // not in the list has no position, so only the in-progress flag guards it.
    const bool useInside = use != positions_.end() && use->second > opening && use->second < end;
    if (useInside || literalsInProgress_[size_t(number)]) return;

    const uint8_t inner = Deeper(level);
    // An exhausted budget cuts only literal bodies; the statements of the running walk are still
    // written.
    if (literalDepth_ >= kvx::GetLimits().renderDepth.load() || workLeft_ == 0) {
        AppendIndent(out_, layout_.indentWidth, inner);
        out_ += kvx::Comment(kvx::kCutMarker);
        out_ += "\r\n";
        return;
    }
    literalsInProgress_[size_t(number)] = 1;
    ++literalDepth_;
    // The body follows its opening statement in the list.
    WriteRange(opening + 1, end, 0, UINT32_MAX, inner);
    // Undone after the body, so a later use of the same literal prints it again.
    --literalDepth_;
    literalsInProgress_[size_t(number)] = 0;
}

} // namespace kvx
