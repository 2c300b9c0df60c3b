/*
 * Builds fragments of script source as strings, taking colours and HTML escaping from the one
 * shared CCodeFormatter. The other functions rest on a few small ones: ReadsAs compares against
 * what Keyword gives, and MemberPathText places a bracketed name through InsertedText.
 */
#include "script/source_text.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "util/string_util.h"

namespace kvx {

std::string Keyword(std::string_view text) { return CCodeFormatter::GetInstance()->Colorize(text, CK_KEYWORD); }

std::string Comment(std::string_view text) { return CCodeFormatter::GetInstance()->Colorize(text, CK_COMMENT); }

std::string InsertedText(const CSWFOperand& operand)
{
    // Other operands already hold finished text, so colouring is left to the plain string case.
    if (operand.IsPlainValue() && operand.valueType == VT_STRING)
        return CCodeFormatter::GetInstance()->Colorize(operand.text, CK_STRING);
    return operand.text;
}

std::string StringLiteral(std::string_view text)
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    // The colour goes on last, since escaping afterwards would also escape its tags.
    return formatter->Colorize(formatter->EscapeHtml(EscapeStringLiteral(text, true)), CK_STRING);
}

bool ReadsAs(std::string_view text, std::string_view word) { return text == word || text == Keyword(word); }

char FirstShownChar(std::string_view text)
{
    // Only in HTML mode can a text start with a tag: there movie text has its "<" escaped.
    if (CCodeFormatter::GetInstance()->IsHtmlMode() && text.starts_with("<span ")) {
        const size_t tagEnd = text.find('>');
        // A tag without an end leaves the text whole; a text that ends with its tag gives '\0'.
        if (tagEnd != std::string_view::npos) text.remove_prefix(tagEnd + 1);
    }
    return text.empty() ? '\0' : text.front();
}

std::string MemberPathText(const CSWFOperand& object, bool unquoteObject, const CSWFOperand& name, bool bracket)
{
    const std::string objectText = unquoteObject ? object.GetUnquotedText() : object.text;
    const bool wrap = object.IsExpression();
    // The dot form drops the name's quotes, while the bracket form below keeps them. An operator
    // node a + b with the name c gives (a + b).c.
    if (name.IsIdentifier() && !bracket)
        return JoinText({wrap ? "(" : "", objectText, wrap ? ")" : "", ".", name.GetUnquotedText()});
    return JoinText({wrap ? "(" : "", objectText, wrap ? ")" : "", "[", InsertedText(name), "]"});
}

std::string RawBytesComment(std::span<const uint8_t> bytes)
{
    constexpr size_t kWrap = 1024;
    constexpr char kHexDigits[] = "0123456789abcdef";
    std::string comment = "//";
    comment.reserve(2 + 3 * bytes.size() + 5 * (3 * bytes.size() / kWrap));
    size_t nextWrap = kWrap;
    for (const uint8_t byte : bytes) {
        // The size counts the whole comment, not the current line. After 341 bytes it is 2 + 3 *
        // 341 = 1025, so the first break comes before byte 342.
        if (comment.size() > nextWrap) {
            comment += "\r\n\t//";
            nextWrap += kWrap;
        }
        comment += kHexDigits[byte >> 4];
        comment += kHexDigits[byte & 0xF];
        comment += ' ';
    }
    return comment;
}

} // namespace kvx
