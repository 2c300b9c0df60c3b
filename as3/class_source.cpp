/*
 * Turns one class record into text by handing it to a writer made for that call, so this object
 * keeps only the name texts and the ABC block it points to. SetAbcFile has to come before the
 * write calls, since without a block they yield no class text.
 */
#include "as3/class_source.h"

#include "script/code_formatter.h"
#include "as3/abc_file.h"
#include "as3/source_writer.h"

#include <ostream>

namespace kvx {

namespace {

AS3SourceWriter MakeWriter(const AS3AbcFile& file, int mode, uint8_t endComments, int braceOnSameLine,
                           int indentWidth)
{
    AS3SourceWriter writer(file);
    writer.SetOutputMode(mode);
    writer.SetLayoutOptions(endComments, braceOnSameLine, indentWidth);
    return writer;
}

} // namespace

// Reads the index in `name`, so that must be set first; the three texts are copies and don't
// follow a later change of it.
void AS3ClassSource::SetNameTexts(const AS3ConstantPool& pool)
{
    shortName_ = pool.GetMultinameName(name);
    fullName_ = pool.GetMultinameText(name);
    packageName_ = pool.GetMultinameNamespace(name);
}

std::string AS3ClassSource::GetSourceText(uint8_t level, int mode, uint8_t endComments, int braceOnSameLine,
                                          int indentWidth) const
{
    if (!abcFile_) return {};
    return MakeWriter(*abcFile_, mode, endComments, braceOnSameLine, indentWidth).GetSourceText(*this, level);
}

void AS3ClassSource::WriteSource(std::ostream& out, uint8_t level, int mode, uint8_t endComments,
                                 int braceOnSameLine, int indentWidth) const
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    // Without a block the class text is empty, yet the page head and tail are still written.
    out << formatter->HtmlPageHead() << GetSourceText(level, mode, endComments, braceOnSameLine, indentWidth)
        << formatter->HtmlPageTail();
}

void AS3ClassSource::WriteSourceWithInsert(std::ostream& out, const std::string& insert, uint8_t level, int mode,
                                           uint8_t endComments, int braceOnSameLine, int indentWidth) const
{
    if (!abcFile_) return;
    // The writer wraps the page itself here, so no head or tail is added.
    MakeWriter(*abcFile_, mode, endComments, braceOnSameLine, indentWidth).WriteSourceWithInsert(out, *this, insert,
                                                                                                 level);
}

void AS3ClassSource::WriteImports(std::ostream& out, uint8_t level, int, uint8_t endComments, int braceOnSameLine,
                                  int indentWidth) const
{
    if (!abcFile_) return;
    MakeWriter(*abcFile_, AS3_SOURCE, endComments, braceOnSameLine, indentWidth).WriteImports(out, *this, level);
}

} // namespace kvx
