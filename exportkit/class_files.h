// The ActionScript class files beside an exported authoring document: each
// class in a ".as" file (byte-order mark first) in the folders of its
// package below the document's folder, listed in the Flash project only
// once it was written. Failures are collected, not hidden: a class that
// could not be written is reported and left out of the project.
#pragma once

#include "as3/source_files.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kvx {

class AS3AbcFile;
class AS3ClassSource;
class CFlashProjectWriter;
class CSWFParse;

struct ExportContext;

// Writes the text to folder/relative + ".as", making the folders it needs,
// and replaces an existing file. Refuses a file that would lie outside the
// folder (a link inside it pointing away). "" or why it was not written.
std::string WriteClassFile(const std::filesystem::path& folder, const std::filesystem::path& relative,
                           std::string_view text, bool withBom);

// The source file text of an ActionScript 3 class in an output mode
// (AS3_SOURCE, AS3_PCODE, AS3_PCODE_BYTES), plain, with end-of-block comments,
// braces on their own lines and an indent of 4; adds the method bodies
// written to `bodies` when given. Kept in, and taken from, the ClassTextMemo
// open on the thread.
std::string As3ClassFileText(const AS3AbcFile& block, const AS3ClassSource& classSource, int mode,
                             uint64_t* bodies = nullptr);

// The texts of one block's source files (ListSourceFiles) as files in an
// output mode: classes as As3ClassFileText writes them, package-level
// definitions in the same layout.
class ClassFileTexts {
public:
    ClassFileTexts(const AS3AbcFile& block, int mode);

    std::string Text(const AS3SourceFile& file);
    // The method bodies the texts made so far hold.
    uint64_t Bodies() const { return classBodies_ + texts_.DefinitionBodies(); }

private:
    int mode_;
    AS3SourceFileTexts texts_;
    uint64_t classBodies_ = 0;
};

// The class of an ActionScript 2 init clip script: the script without its
// first line when that is the "#initclip" line and without its last line
// when that is "#endinitclip", with the line end before it. A script
// missing either line keeps what it has.
std::string As2ClassBody(std::string_view script);

class ClassFileWriter {
public:
    // The folder of the document; a relative one is taken from the
    // current folder.
    ClassFileWriter(const ExportContext& context, const std::filesystem::path& folder, CFlashProjectWriter& project);

    // Writes one class by its dotted name and lists it in the project.
    bool WriteClass(std::string_view className, std::string_view text);
    bool WriteAs2Class(std::string_view className, std::string_view script);
    // Every source file (class or package-level definition) of every ABC
    // block of the movie, in order; stops before the next file once the
    // context's stop flag is set.
    void WriteAs3Classes(const CSWFParse& movie);

    size_t Written() const { return listed_.size(); }
    // The folders the class files needed that did not exist before, outermost
    // first.
    const std::vector<std::filesystem::path>& MadeFolders() const { return madeFolders_; }
    // One line per class or block that could not be written.
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    bool WriteClassAt(const std::filesystem::path& relative, std::string_view className, std::string_view text);

    const ExportContext& context_;
    std::filesystem::path folder_;
    CFlashProjectWriter& project_;
    std::unordered_set<std::string> listed_;
    std::vector<std::string> failures_;
    std::vector<std::filesystem::path> madeFolders_;
};

// Removes those of the folders that are empty, innermost first: the
// folders a failed export made for class files it did not keep.
void RemoveEmptyFolders(const std::vector<std::filesystem::path>& folders);

} // namespace kvx
