/*
 * Hands each text to the shared code formatter with a colour class; an operand gets the string
 * colour only as a plain string value and otherwise passes unchanged.
 */
#include "as2/source_text.h"

#include "as2/code_formatter.h"

namespace kvx {

std::string Keyword(std::string_view text) { return CCodeFormatter::GetInstance()->Colorize(text, CK_KEYWORD); }

std::string Comment(std::string_view text) { return CCodeFormatter::GetInstance()->Colorize(text, CK_COMMENT); }

std::string InsertedText(const CSWFOperand& operand)
{
    if (operand.IsPlainValue() && operand.valueType == VT_STRING)
        return CCodeFormatter::GetInstance()->Colorize(operand.text, CK_STRING);
    return operand.text;
}

} // namespace kvx
