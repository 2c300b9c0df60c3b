/*
 * Lists the source files a block yields and makes the text of each. An entry holds either a class
 * or a package-level trait, and Text chooses its path by which pointer is set. Entries point at
 * the block instead of copying it, so the block must outlive them.
 */
#include "as3/source_files.h"

#include "as3/abc_file.h"
#include "as3/source_writer.h"

namespace kvx {

// Package "a.b" and name "C" give "a.b.C"; an empty package adds no leading dot.
std::string AS3SourceFile::FullName() const { return package.empty() ? name : package + "." + name; }

std::vector<AS3SourceFile> ListSourceFiles(const AS3AbcFile& block)
{
    std::vector<AS3SourceFile> files;
    for (const AS3ClassSource& c : block.GetClassSources())
        if (!c.isPrivate) files.push_back({&block, &c, nullptr, c.GetPackageName(), c.GetName()});
    const AS3ConstantPool& pool = block.GetConstantPool();
    const AS3SourceWriter writer(block);
    for (const AS3ScriptInfo& script : block.GetScripts())
        for (const AS3TraitInfo& trait : script.traits)
            if (writer.IsPackageDefinition(trait))
                files.push_back({&block, nullptr, &trait, pool.GetMultinameNamespace(trait.name),
                                 pool.GetMultinameName(trait.name)});
    return files;
}

AS3SourceFileTexts::AS3SourceFileTexts(const AS3AbcFile& block, int mode, uint8_t endComments, int braceOnSameLine,
                                       int indentWidth)
    : mode_(mode), endComments_(endComments), braceOnSameLine_(braceOnSameLine), indentWidth_(indentWidth),
      definitions_(std::make_unique<AS3SourceWriter>(block))
{
    definitions_->SetOutputMode(mode);
    definitions_->SetLayoutOptions(endComments, braceOnSameLine, indentWidth);
}

// Defined here because the unique_ptr needs the complete AS3SourceWriter to delete it, and the
// header only declares that class.
AS3SourceFileTexts::~AS3SourceFileTexts() = default;

std::string AS3SourceFileTexts::Text(const AS3SourceFile& file)
{
    // Blocks are compared by address, so an equal block at another address gives "" too.
    if (file.block != &definitions_->GetFile()) return {};
    if (file.classSource) return file.classSource->GetSourceText(1, mode_, endComments_, braceOnSameLine_, indentWidth_);
    return file.definition ? definitions_->GetDefinitionText(*file.definition) : std::string();
}

uint64_t AS3SourceFileTexts::DefinitionBodies() const { return definitions_->GetBodiesWritten(); }

} // namespace kvx
