// Functions: signature and body, the body decompiled or listed by the
// output mode; nested functions written where they are used.
#include "as3/source_writer.h"

#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "as3/function_signature.h"
#include "util/limits.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

namespace kvx {

void AS3SourceWriter::WriteFunction(std::ostream& out, uint8_t level, const AS3MethodInfo& method,
                                    const std::string& name, const std::string& modifiers, bool leadingBreak)
{
    const WriteSession session(state_);
    WriteFunctionText(out, level, method, name, modifiers, leadingBreak, TakeFullWrite(method));
}

void AS3SourceWriter::WriteMethodOfClass(std::ostream& out, uint8_t level, const AS3MethodInfo& method,
                                         const AS3ClassSource& classSource, const std::string& name,
                                         const std::string& modifiers, bool leadingBreak)
{
    const WriteSession session(state_);
    const AS3ClassBeingWritten writing(state_, &classSource);
    WriteFunctionText(out, level, method, name, modifiers, leadingBreak, true);
}

void AS3SourceWriter::WriteNestedFunction(std::ostream& out, uint8_t level, int64_t methodIndex,
                                          std::string_view declaredName)
{
    const WriteSession session(state_);
    const AS3MethodInfo* method = methodIndex >= 0 ? file_.GetMethodInfo(size_t(methodIndex)) : nullptr;
    if (!method) {
        out << kvx::Keyword("function") << " ()";
        return;
    }
    WriteFunctionText(out, level, *method, NestedFunctionName(*method, declaredName), {}, false, TakeFullWrite(*method));
}

// Real code writes each function once, as one trait or one closure. A block
// whose functions each use the next again and again gets its later writes
// cut (parameters and body), so the text grows with the block and not with
// its powers.
bool AS3SourceWriter::TakeFullWrite(const AS3MethodInfo& method)
{
    int& writes = state_.functionWrites[method.index];
    if (writes >= kvx::GetLimits().nestedRepeats.load()) return false;
    ++writes;
    return true;
}

std::string AS3SourceWriter::NestedFunctionName(const AS3MethodInfo& method, std::string_view declaredName)
{
    // A closure's own name is a string (often empty), not a multiname: only a
    // function trait that binds the method, or the slot a body declares it
    // in, gives it a name.
    if (method.traitName >= 0) return TypeText(uint32_t(method.traitName));
    return std::string(declaredName);
}

void AS3SourceWriter::WriteFunctionText(std::ostream& out, uint8_t level, const AS3MethodInfo& method,
                                        const std::string& name, const std::string& modifiers, bool leadingBreak,
                                        bool writeBody, CAS3Decompiler* decompiled)
{
    if (leadingBreak) out << "\r\n" << GetIndent(level);
    const AS3MethodBody* body = method.bodies.empty() ? nullptr : method.bodies.front();
    const AS3WritingGuard guard(state_, state_.methodsInProgress, method.index);
    const bool bodyWritten = body && writeBody && guard.Entered();
    // The body is decoded before the signature: the parameters' names read
    // it too. In place: a decompiler is too big for the allocator's small
    // bins, and nearly every body is decompiled here.
    std::optional<CAS3Decompiler> own;
    std::optional<As3DecodedBody> listed;
    if (bodyWritten && state_.outputMode != AS3_SOURCE) {
        listed.emplace(body->code);
        AS3Function::ParamNames(this, method, &*listed);
    } else if (bodyWritten && !decompiled) {
        DecompileBody(own, out, method, name);
        decompiled = &*own;
    }
    AS3Function::WriteSignature(out, *this, method, name, modifiers, writeBody);
    if (!body) {
        out << ";\r\n";
        return;
    }
    if (state_.braceOnSameLine == 0) out << "\r\n" << GetIndent(level) << "{\r\n";
    else out << " {\r\n";

    if (listed) WriteListedBody(out, method, *body, *listed);
    else if (bodyWritten) WriteBody(out, level, *decompiled);
    else WriteCutBody(out, level);

    out << GetIndent(level) << "}";
    if (state_.endComments) out << kvx::Comment("// end function") << "\r\n";
}

void AS3SourceWriter::DecompileBody(std::optional<CAS3Decompiler>& decompiler, std::ostream& out,
                                    const AS3MethodInfo& method, const std::string& name)
{
    if (method.bodies.empty()) return;
    decompiler.emplace(this, &out, method.bodies.front()->code);
    decompiler->GetContext().InitMethod(state_.classBeingWritten, &method, name);
    decompiler->Decompile();
}

void AS3SourceWriter::WriteListedBody(std::ostream& out, const AS3MethodInfo& method, const AS3MethodBody& body,
                                      const As3DecodedBody& decoded)
{
    ++state_.bodiesWritten;
    const bool withRawBytes = state_.outputMode == AS3_PCODE_BYTES;
    As3Listing listing;
    As3ListingLabels labels;
    As3PcodePrinter(this, &method, body.code, decoded).Print(withRawBytes, listing, labels);
    if (withRawBytes)
        WriteListingLines(out, listing);
    else
        WriteListingText(out, listing, labels);
}

void AS3SourceWriter::WriteBody(std::ostream& out, uint8_t level, CAS3Decompiler& decompiler)
{
    ++state_.bodiesWritten;
    const uint8_t inner = level < UINT8_MAX ? level + 1 : level;
    if (const std::string reason = decompiler.UnstructuredReason(); !reason.empty())
        WriteUnstructuredBody(out, inner, decompiler, reason);
    else
        WriteDecompiledBody(out, decompiler, inner, true);
}

// Source with gotos would not compile and could mean something else: the
// p-code in comments, and a body that fails loudly when called.
void AS3SourceWriter::WriteUnstructuredBody(std::ostream& out, uint8_t level, CAS3Decompiler& decompiler,
                                            const std::string& reason)
{
    const std::string& indent = GetIndent(level);
    out << indent << kvx::Comment("// Not decompiled: " + reason + ". Its p-code:") << "\r\n";
    decompiler.WriteListing(false);
    std::ostringstream text;
    WriteListingText(text, decompiler.GetListing(), decompiler.GetListingLabels());
    const std::string lines = CCodeFormatter::GetInstance()->StripColorSpans(std::move(text).str());
    // Every line of every body without source passes here: one buffer for its comment.
    std::string shown;
    for (size_t start = 0; start < lines.size();) {
        const size_t end = std::min(lines.find('\n', start), lines.size());
        std::string_view line = std::string_view(lines).substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        // "#label", the listing's tabs, the instruction: one blank between them.
        const size_t label = line.find_first_of('\t');
        shown.assign("// ").append(line.substr(0, label));
        if (label != std::string_view::npos) {
            const size_t instruction = line.find_first_not_of('\t', label);
            if (instruction != std::string_view::npos) {
                if (label > 0) shown += ' ';
                shown.append(line.substr(instruction));
            }
        }
        out << indent << kvx::Comment(shown) << "\r\n";
    }
    out << indent << kvx::Keyword("throw") << " " << kvx::Keyword("new") << " Error("
        << kvx::StringLiteral("Not decompiled: " + reason) << ");\r\n";
}

void AS3SourceWriter::WriteCutBody(std::ostream& out, uint8_t level)
{
    const uint8_t inner = level < UINT8_MAX ? level + 1 : level;
    out << GetIndent(inner) << kvx::Comment(kvx::kCutMarker) << "\r\n";
}

} // namespace kvx
