/*
 * Streams a function's first line piece by piece into the caller's output, with parameter names
 * from ParamNames and type names resolved by the writer.
 */
#include "as3/function_signature.h"

#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/source_writer.h"
#include "util/limits.h"

#include <ostream>

namespace kvx {

void AS3Function::WriteSignature(std::ostream& out, AS3SourceWriter& writer, const AS3MethodInfo& method,
                                 const std::string& name, const std::string& modifiers, bool withParameters)
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    const bool rest = method.flags & AS3MethodInfo::kNeedRest;
    // Zero when the parameters are cut, which skips the loop below and leaves at most the cut
    // marker between the parentheses.
    const size_t count = withParameters ? method.paramTypes.size() : 0;
    const size_t optionals = method.optionalValues.size();
    out << modifiers << kvx::Keyword("function") << " " << name << "(";
    if (!withParameters && (!method.paramTypes.empty() || rest)) out << kvx::Comment(kvx::kCutMarker);
    const std::vector<std::string> names = withParameters ? ParamNames(&writer, method) : std::vector<std::string>();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) out << ", ";
        out << names[i];
        if (method.paramTypes[i] != 0)
            out << ":" << kvx::Keyword(formatter->EscapeHtml(writer.ResolveTypeName(method.paramTypes[i])));
        // The default values belong to the last parameters.
        if (i + optionals >= count) {
            // With 3 parameters and 2 default values, i = 1 reads value 0, i = 2 reads value 1,
            // and parameter 0 gets none.
            const AS3OptionalValue& value = method.optionalValues[i + optionals - count];
            out << " = " << writer.GetFile().GetConstantPool().FormatConstant(value.value, value.kind);
        }
    }
    // ParamNames puts the rest parameter's name right after the declared ones, so names[count]
    // relies on kNeedRest being set.
    if (rest && withParameters) out << (count > 0 ? ", " : "") << "... " << names[count];
    out << ")";
    if (method.returnType != 0)
        out << " : " << kvx::Keyword(formatter->EscapeHtml(writer.ResolveTypeName(method.returnType)));
}

} // namespace kvx
