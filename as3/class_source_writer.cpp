// A class as one source file: the package line, the imports its text needs
// (known once the class is written, so it is written first), the class and
// the classes declared after the package block.
#include "as3/source_writer.h"

#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/abc_file.h"

#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace kvx {

namespace {

// Compiler artefacts ("as$" private namespaces, "ns:Class" protected ones)
// are never imported.
bool IsImportable(const std::string& name)
{
    return name.find("as$") == std::string::npos && name.find(':') == std::string::npos;
}

} // namespace

std::string AS3SourceWriter::WriteClassText(const AS3ClassSource& classSource, uint8_t level)
{
    const AS3ClassImports& imports = ImportsOf(classSource);
    size_t clashes = imports.GetClashCount();
    // A text written again counts as written once.
    const uint64_t bodies = state_.bodiesWritten;
    const std::map<uint32_t, int> functionWrites = state_.functionWrites, classWrites = state_.classWrites;
    std::ostringstream draft;
    {
        const AS3ClassDraft drafting(state_, imports);
        WriteClass(draft, level, classSource);
    }
    if (imports.GetClashCount() == clashes) return std::move(draft).str();
    // A name the text gave short clashes with one found later: the text
    // again, with the names found to clash qualified from the start. The
    // draft stopped at the first clash; a whole text finds any others.
    std::string text;
    for (int writes = 0; writes < 2 && imports.GetClashCount() != clashes; ++writes) {
        clashes = imports.GetClashCount();
        state_.bodiesWritten = bodies;
        state_.functionWrites = functionWrites;
        state_.classWrites = classWrites;
        std::ostringstream again;
        WriteClass(again, level, classSource);
        text = std::move(again).str();
    }
    return text;
}

std::string AS3SourceWriter::PackageHead(const AS3ClassSource& classSource)
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    return PackageOpening(formatter->EscapeHtml(classSource.GetPackageName())) + ImportLines(classSource, 1, true);
}

std::string AS3SourceWriter::PackageOpening(const std::string& escapedName) const
{
    if (state_.braceOnSameLine == 0) return kvx::Keyword("package") + " " + escapedName + "\r\n{\r\n";
    return kvx::Keyword("package") + (escapedName.empty() ? "" : " " + escapedName) + " {\r\n";
}

std::string AS3SourceWriter::ImportLines(const AS3ClassSource& classSource, uint8_t level, bool coloured)
{
    return ImportLines(ImportsOf(classSource).GetImports(), level, coloured);
}

std::string AS3SourceWriter::ImportLines(const std::set<std::string>& names, uint8_t level, bool coloured)
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    const std::string keyword = coloured ? kvx::Keyword("import") : std::string("import");
    std::string lines;
    for (const std::string& name : names)
        if (IsImportable(name)) lines += GetIndent(level) + keyword + " " + formatter->EscapeHtml(name) + ";\r\n";
    return lines;
}

std::string AS3SourceWriter::GetSourceText(const AS3ClassSource& classSource, uint8_t level)
{
    const WriteSession session(state_);
    // The head goes in front of the class text (a class's text can be
    // megabytes: no copy).
    std::string text = WriteClassText(classSource, level);
    text.insert(0, PackageHead(classSource) + "\r\n");
    text += "}\r\n";
    // The package block's imports end with it: the classes after it import
    // what they name, once, before the first of them.
    std::string trailingTexts;
    std::set<std::string> trailingImports;
    for (const uint32_t index : classSource.trailingClasses) {
        const AS3ClassSource* trailing = file_.GetClassSource(index);
        if (!trailing) continue;
        trailingTexts += "\r\n" + WriteClassText(*trailing, 0) + "\r\n";
        const std::set<std::string>& imports = ImportsOf(*trailing).GetImports();
        trailingImports.insert(imports.begin(), imports.end());
    }
    if (!trailingTexts.empty()) text += ImportLines(trailingImports, 0, true);
    text += trailingTexts;
    const AS3ScriptInfo* script = file_.ScriptOf(classSource);
    const AS3TraitInfo* first = script ? FirstFileTrait(*script) : nullptr;
    if (first && file_.GetClassSource(first->classIndex) == &classSource)
        text += FilePrivateDefinitionsText(*script, classSource.GetPackageName());
    return text;
}

void AS3SourceWriter::WriteSourceWithInsert(std::ostream& out, const AS3ClassSource& classSource,
                                            const std::string& insert, uint8_t level)
{
    const WriteSession session(state_);
    const std::string classText = WriteClassText(classSource, level);
    const std::string text = PackageHead(classSource) + "    " + insert + "\r\n" + classText + "}\r\n";
    out << CCodeFormatter::GetInstance()->WrapHtmlPage(text);
}

void AS3SourceWriter::WriteImports(std::ostream& out, const AS3ClassSource& classSource, uint8_t level)
{
    const WriteSession session(state_);
    // Only to fill the import set.
    WriteClassText(classSource, level);
    out << ImportLines(classSource, level, false);
}

} // namespace kvx
