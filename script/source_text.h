// Small pieces of decompiled source text, coloured for the output mode in force.
#pragma once

#include "script/operand.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kvx {

std::string Keyword(std::string_view text);
std::string Comment(std::string_view text);

// An operand's text where a handler places it inside a larger text: a plain
// string literal in its colour, anything else as it is.
std::string InsertedText(const CSWFOperand& operand);

// Movie text as a quoted, escaped string literal in its colour.
std::string StringLiteral(std::string_view text);

// The text shows exactly `word`, plain or coloured as a keyword, so a test
// holds in both output modes.
bool ReadsAs(std::string_view text, std::string_view word);

// The first character the text shows: past a leading colour span's tag.
char FirstShownChar(std::string_view text);

// A member of an object: object.name for an identifier, else (or when
// bracket is asked for) object[name]; the object in parentheses when it is
// an operator node, unquoted when asked.
std::string MemberPathText(const CSWFOperand& object, bool unquoteObject, const CSWFOperand& name,
                           bool bracket = false);

// The raw-bytes comment of a p-code listing line: "//" and each byte as two
// lower-case hex digits and a blank, continued on a new "\t//" line each
// time it passes another 1024 characters.
std::string RawBytesComment(std::span<const uint8_t> bytes);

} // namespace kvx
