// A class as one source file: the package line, the imports its text needs
// (known once the class is written, so it is written first), the class and
// the classes declared after the package block.
#include "as3/class_source.h"

#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/abc_file.h"

#include <ostream>
#include <sstream>

namespace {

// Compiler artefacts ("as$" private namespaces, "ns:Class" protected ones)
// and the top level are never imported.
bool IsImportable(const std::string& package)
{
    return !package.empty() && package.find("as$") == std::string::npos && package.find(':') == std::string::npos;
}

} // namespace

std::string AS3ClassSource::WriteClassText(uint8_t level, int mode, uint8_t endComments, int braceOnSameLine,
                                           int indentWidth) const
{
    abcFile_->SetOutputMode(mode);
    abcFile_->ClearIndentCache();
    abcFile_->SetLayoutOptions(endComments, braceOnSameLine, indentWidth);
    std::ostringstream buffer;
    abcFile_->WriteClass(buffer, level, *this);
    return std::move(buffer).str();
}

std::string AS3ClassSource::PackageHead() const
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    return kvx::Keyword("package") + " " + formatter->EscapeHtml(GetPackageName()) + "\r\n{\r\n" +
           ImportLines(1, true);
}

std::string AS3ClassSource::ImportLines(uint8_t level, bool coloured) const
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    const std::string keyword = coloured ? kvx::Keyword("import") : std::string("import");
    std::string lines;
    for (const std::string& package : imports_)
        if (IsImportable(package))
            lines += abcFile_->GetIndent(level) + keyword + " " + formatter->EscapeHtml(package) + ".*;\r\n";
    return lines;
}

std::string AS3ClassSource::GetSourceText(uint8_t level, int mode, uint8_t endComments, int braceOnSameLine,
                                          int indentWidth) const
{
    if (!abcFile_) return {};
    const AS3AbcFile::WriteSession session(*abcFile_);
    // The class is written first: its text decides the imports of the head,
    // which goes in front of it (a class's text can be megabytes: no copy).
    std::string text = WriteClassText(level, mode, endComments, braceOnSameLine, indentWidth);
    text.insert(0, PackageHead() + "\r\n");
    text += "}\r\n";
    for (const uint32_t index : trailingClasses) {
        const AS3ClassSource* trailing = abcFile_->GetClassSource(index);
        if (!trailing) continue;
        std::ostringstream buffer;
        abcFile_->WriteClass(buffer, 0, *trailing);
        text += "\r\n" + std::move(buffer).str() + "\r\n";
    }
    return text;
}

void AS3ClassSource::WriteSource(std::ostream& out, uint8_t level, int mode, uint8_t endComments,
                                 int braceOnSameLine, int indentWidth) const
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    out << formatter->HtmlPageHead() << GetSourceText(level, mode, endComments, braceOnSameLine, indentWidth)
        << formatter->HtmlPageTail();
}

void AS3ClassSource::WriteSourceWithInsert(std::ostream& out, const std::string& insert, uint8_t level, int mode,
                                           uint8_t endComments, int braceOnSameLine, int indentWidth) const
{
    if (!abcFile_) return;
    const AS3AbcFile::WriteSession session(*abcFile_);
    const std::string classText = WriteClassText(level, mode, endComments, braceOnSameLine, indentWidth);
    const std::string text = PackageHead() + "    " + insert + "\r\n" + classText + "}\r\n";
    out << CCodeFormatter::GetInstance()->WrapHtmlPage(text);
}

void AS3ClassSource::WriteImports(std::ostream& out, uint8_t level, int mode, uint8_t endComments,
                                  int braceOnSameLine, int indentWidth) const
{
    if (!abcFile_) return;
    const AS3AbcFile::WriteSession session(*abcFile_);
    // Only to fill the import set.
    std::ostringstream scratch;
    abcFile_->WriteClass(scratch, level, *this);
    abcFile_->SetOutputMode(mode);
    abcFile_->SetLayoutOptions(endComments, braceOnSameLine, indentWidth);
    out << ImportLines(level, false);
}
