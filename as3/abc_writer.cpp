// The writer state of a block: its lock and session, output mode, layout
// and indents, and type names through the class being written.
#include "as3/abc_file.h"

#include "script/code_formatter.h"

#include <algorithm>

namespace {

// Indent widths past this are a mistake; they would only make huge lines.
constexpr int kWidestIndent = 64;

} // namespace

AS3AbcFile::WriteSession::WriteSession(const AS3AbcFile& file) : state_(file.writer_)
{
    state_.mutex.lock();
    if (state_.sessionDepth++ > 0) return;
    state_.methodsInProgress.clear();
    state_.classesInProgress.clear();
    state_.nesting = 0;
    state_.functionWrites.clear();
    state_.classWrites.clear();
}

AS3AbcFile::WriteSession::~WriteSession()
{
    --state_.sessionDepth;
    state_.mutex.unlock();
}

void AS3AbcFile::SetOutputMode(int mode) const
{
    const WriteSession session(*this);
    writer_.outputMode = mode;
}

void AS3AbcFile::SetLayoutOptions(uint8_t endComments, int braceOnSameLine, int indentWidth) const
{
    const WriteSession session(*this);
    writer_.endComments = endComments;
    writer_.braceOnSameLine = braceOnSameLine;
    const int width = std::clamp(indentWidth, 0, kWidestIndent);
    // Cached indents of another width would be wrong.
    if (width != writer_.indentWidth) ClearIndentCache();
    writer_.indentWidth = width;
}

void AS3AbcFile::ClearIndentCache() const
{
    const WriteSession session(*this);
    std::deque<std::string>().swap(writer_.indents);
}

const std::string& AS3AbcFile::GetIndent(uint8_t level) const
{
    while (writer_.indents.size() <= level) writer_.indents.emplace_back();
    std::string& indent = writer_.indents[level];
    if (indent.empty() && level > 0 && writer_.indentWidth > 0)
        indent.assign(size_t{level} * size_t(writer_.indentWidth), ' ');
    return indent;
}

std::string AS3AbcFile::ResolveTypeName(uint32_t multiname) const
{
    if (const AS3ClassSource* owner = writer_.classBeingWritten) return owner->ResolveTypeName(multiname);
    return pool_.GetMultinameText(multiname);
}

std::string AS3AbcFile::TypeText(uint32_t multiname) const
{
    return CCodeFormatter::GetInstance()->EscapeHtml(ResolveTypeName(multiname));
}
