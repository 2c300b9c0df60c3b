// The ActionScript 3 statement renderer: indents a decompiled body, places
// the braces of its blocks and writes out the nested functions whose
// placeholders stand in statement texts; and the p-code listing of a body.
#include "as3/source_writer.h"

#include "script/code_formatter.h"
#include "script/function_placeholder.h"
#include "as3/as3_decompiler.h"
#include "as3/opcode_codes.h"

#include <ostream>
#include <string>

namespace kvx {

namespace {

uint8_t Deeper(uint8_t level) { return level < UINT8_MAX ? level + 1 : level; }
uint8_t Shallower(uint8_t level) { return level > 0 ? level - 1 : 0; }

// Coloured text starts with its span: plain and HTML output decide alike.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return CCodeFormatter::GetInstance()->ShownTextStartsWith(text, prefix);
}

bool IsBranch(uint8_t opcode)
{
    const As3ListingForm form = As3OpcodeTable[opcode].listing;
    return form == As3ListingForm::kBranch || form == As3ListingForm::kAbsJump;
}

} // namespace

bool AS3SourceWriter::WriteStatementText(std::ostream& out, uint8_t level, std::string_view text,
                                         bool declaresFunction)
{
    const WriteSession session(state_);
    FunctionPlaceholder placeholder;
    if (!FindFunctionPlaceholder(text, 0, placeholder)) {
        // A statement made only of a comment shows nothing.
        if (!StartsWith(text, "//")) out << text;
        return false;
    }
    size_t pos = 0;
    for (bool first = true; FindFunctionPlaceholder(text, pos, placeholder); first = false) {
        // Each nested function ends its own last line; the text goes on indented.
        if (!first) out << GetIndent(level);
        out << text.substr(pos, placeholder.start - pos);
        // A literal's head is only a stand-in; a declared function's, or a
        // named function expression's, is its name.
        std::string_view head = text.substr(placeholder.headStart, placeholder.headEnd - placeholder.headStart);
        if (!declaresFunction && head.starts_with(kLiteralHead)) head = {};
        WriteNestedFunction(out, level, placeholder.number, head);
        pos = placeholder.end;
    }
    // A declared function's own last line ends the statement.
    if (declaresFunction && pos == text.size()) return true;
    out << GetIndent(level) << text.substr(pos);
    return false;
}

namespace {

// The returnvoid that ends a function's statements, shown last and outside
// every block; null when none does.
const CSWFStatement* EndingReturn(const StatementList& statements)
{
    for (auto it = statements.rbegin(); it != statements.rend(); ++it) {
        const CSWFStatement& statement = **it;
        if (statement.kind == SK_HIDDEN || statement.kind == SK_FUNCTION_LITERAL ||
            (statement.kind == SK_PLAIN && (statement.code == 0 || statement.text.empty())))
            continue;
        return statement.kind == SK_PLAIN && statement.code == kOpReturnVoid ? &statement : nullptr;
    }
    return nullptr;
}

} // namespace

void AS3SourceWriter::WriteDecompiledBody(std::ostream& out, CAS3Decompiler& decompiler, uint8_t level,
                                          bool wholeFunction)
{
    const WriteSession session(state_);
    const CSWFStatement* endingReturn = wholeFunction ? EndingReturn(decompiler.GetStatements()) : nullptr;
    // Nested functions are indented from the start of the body.
    const uint8_t start = level;
    auto openBlock = [&](const CSWFStatement& statement) {
        WriteStatementText(out, start, statement.text);
        if (state_.braceOnSameLine == 0) out << "\r\n" << GetIndent(level);
        out << "{\r\n";
        level = Deeper(level);
    };

    for (const auto& entry : decompiler.GetStatements()) {
        const CSWFStatement& statement = *entry;
        switch (statement.kind) {
        case SK_HIDDEN:
        case SK_FUNCTION_LITERAL: break;
        case SK_PLAIN:
            if (statement.code == 0 || &statement == endingReturn) break;
            out << GetIndent(level);
            // A nested function declaration ends with its brace and its line.
            if (WriteStatementText(out, start, statement.text, statement.code == kOpNewFunction)) break;
            if (statement.code != kOpLabel && !StartsWith(statement.text, "case") &&
                !StartsWith(statement.text, "//"))
                out << ";";
            out << "\r\n";
            break;
        case SK_BREAK:
        case SK_CONTINUE:
            out << GetIndent(level);
            WriteStatementText(out, start, statement.text);
            out << "\r\n";
            break;
        case SK_ELSE:
        case SK_ELSE_IF:
            level = Shallower(level);
            out << GetIndent(level) << "}\r\n" << GetIndent(level);
            openBlock(statement);
            break;
        case SK_END_DO:
            level = Shallower(level);
            out << GetIndent(level) << "}";
            WriteStatementText(out, start, statement.text);
            out << "\r\n";
            break;
        default:
            if (statement.IsBlockOpen()) {
                out << GetIndent(level);
                openBlock(statement);
            } else if (statement.IsBlockClose()) {
                level = Shallower(level);
                out << GetIndent(level) << "}";
                // The end comment shows in plain output as in HTML.
                if (state_.endComments) out << statement.text;
                out << "\r\n";
            }
            break;
        }
    }
}

void AS3SourceWriter::WriteListingText(std::ostream& out, const As3Listing& listing, As3ListingLabels& labels)
{
    int lineNumber = 0;
    // Line numbers go through to_string: the stream's locale may group digits.
    for (const auto& line : listing) {
        ++lineNumber;
        if (const auto label = labels.find(line.offset); label != labels.end()) {
            label->second = lineNumber;
            out << '#' << std::to_string(lineNumber);
        }
        out << "\t\t\t" << line.text;
        if (IsBranch(line.code)) out << "[#" << std::to_string(labels.emplace(line.target, 1).first->second) << ']';
        out << "\r\n";
    }
}

void AS3SourceWriter::WriteListingLines(std::ostream& out, const As3Listing& listing)
{
    for (const auto& line : listing) out << line.text << "\r\n";
}

} // namespace kvx
