// The writer's layout, indents, sessions and type names through the class
// being written.
#include "as3/source_writer.h"

#include "script/code_formatter.h"
#include "as3/abc_file.h"

#include <algorithm>

namespace kvx {

namespace {

// Indent widths past this are a mistake; they would only make huge lines.
constexpr int kWidestIndent = 64;

} // namespace

AS3SourceWriter::WriteSession::WriteSession(AS3WriterState& state) : state_(state)
{
    // Inner sessions are counted too, because each destructor takes one off; returning here keeps
    // the guards that the outer write is still using.
    if (state_.openWrites++ > 0) return;
    state_.methodsInProgress.clear();
    state_.classesInProgress.clear();
    state_.nesting = 0;
    state_.functionWrites.clear();
    state_.classWrites.clear();
}

// A change of width empties the indent cache, so references obtained from GetIndent before it must
// not be used afterwards.
void AS3SourceWriter::SetLayoutOptions(uint8_t endComments, int braceOnSameLine, int indentWidth)
{
    state_.endComments = endComments;
    state_.braceOnSameLine = braceOnSameLine;
    const int width = std::clamp(indentWidth, 0, kWidestIndent);
    // Cached indents of another width would be wrong.
    if (width != state_.indentWidth) std::deque<std::string>().swap(state_.indents);
    state_.indentWidth = width;
}

// The cache is a deque, which grows at its end without moving elements: an indent returned earlier
// stays valid while deeper levels are added.
const std::string& AS3SourceWriter::GetIndent(uint8_t level)
{
    while (state_.indents.size() <= level) state_.indents.emplace_back();
    std::string& indent = state_.indents[level];
    // Filled on first use: level 3 at width 4 gives 12 spaces.
    if (indent.empty() && level > 0 && state_.indentWidth > 0)
        indent.assign(size_t{level} * size_t(state_.indentWidth), ' ');
    return indent;
}

AS3ClassImports& AS3SourceWriter::ImportsOf(const AS3ClassSource& classSource)
{
    // Keyed by the object's address, so later calls get the same imports back with what was
    // gathered so far.
    return state_.classImports.try_emplace(&classSource, classSource).first->second;
}

AS3ClassImports* AS3SourceWriter::CurrentImports()
{
    if (const AS3ClassSource* owner = state_.classBeingWritten) return &ImportsOf(*owner);
    return state_.definitionImports;
}

std::string AS3SourceWriter::ResolveTypeName(uint32_t multiname)
{
    if (AS3ClassImports* imports = CurrentImports()) return imports->ResolveTypeName(multiname);
    return file_.GetConstantPool().GetMultinameText(multiname);
}

std::string AS3SourceWriter::TypeText(uint32_t multiname)
{
    // Escaped last, as a name like Vector.<int> holds a character HTML reads as markup.
    return CCodeFormatter::GetInstance()->EscapeHtml(ResolveTypeName(multiname));
}

} // namespace kvx
