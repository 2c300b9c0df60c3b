// The source files of a block's ActionScript 3, the one list every writer
// and view of a movie's scripts goes by: each class with a file of its own
// and each public or internal package-level function, variable, constant
// and namespace. A class declared outside a package block goes into the
// file of its script's public class, and has none of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class AS3AbcFile;
class AS3ClassSource;
class AS3SourceWriter;
struct AS3TraitInfo;


struct AS3SourceFile {
    const AS3AbcFile* block = nullptr;
    // The class of the file; null for a package-level definition.
    const AS3ClassSource* classSource = nullptr;
    // The script's trait of a package-level definition; null for a class.
    const AS3TraitInfo* definition = nullptr;
    std::string package;
    std::string name;

    // The dotted name: package + "." + name, or the name in the top-level package.
    std::string FullName() const;
};

// Of a read block: its classes in block order, then its package-level
// definitions in script order.
std::vector<AS3SourceFile> ListSourceFiles(const AS3AbcFile& block);

// The texts of one block's source files in an output mode and layout, for
// the formatter's mode in force. Classes are written as
// AS3ClassSource::GetSourceText writes them; the package-level definitions
// share one writer, so that a script's initialiser (which holds the values
// of its variables) is decompiled once.
class AS3SourceFileTexts {
public:
    AS3SourceFileTexts(const AS3AbcFile& block, int mode, uint8_t endComments, int braceOnSameLine, int indentWidth);
    ~AS3SourceFileTexts();
    AS3SourceFileTexts(const AS3SourceFileTexts&) = delete;
    AS3SourceFileTexts& operator=(const AS3SourceFileTexts&) = delete;

    // "" for a file of another block.
    std::string Text(const AS3SourceFile& file);
    // The method bodies the definitions' texts made so far hold.
    uint64_t DefinitionBodies() const;

private:
    int mode_;
    uint8_t endComments_;
    int braceOnSameLine_;
    int indentWidth_;
    std::unique_ptr<AS3SourceWriter> definitions_;
};

} // namespace kvx
