// One class of an ABC block: its instance_info and class_info of the same
// index, and the texts of its name. The class's source file is written by
// an AS3SourceWriter; the Write… members here make one for the call.
#pragma once

#include "as3/abc_records.h"
#include "as3/output_mode.h"

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace kvx {

class AS3AbcFile;
class AS3ConstantPool;

class AS3ClassSource {
public:
    // instance_info flags
    static constexpr uint8_t kSealed = 0x01;
    static constexpr uint8_t kFinal = 0x02;
    static constexpr uint8_t kInterface = 0x04;
    static constexpr uint8_t kProtectedNamespace = 0x08;

    void SetAbcFile(const AS3AbcFile* file) { abcFile_ = file; }
    const AS3AbcFile* GetAbcFile() const { return abcFile_; }

    // Takes the texts of the class name from the pool; the reader calls it
    // once the name is read.
    void SetNameTexts(const AS3ConstantPool& pool);
    // The short name, the full name and the package of the class name. ""
    // for the package of a top-level class.
    const std::string& GetName() const { return shortName_; }
    const std::string& GetFullName() const { return fullName_; }
    const std::string& GetPackageName() const { return packageName_; }

    // The class's source file: "package", the import lines, the class, the
    // closing brace and the trailing classes; in HTML mode one page. mode
    // is the output mode (AS3_SOURCE, AS3_PCODE, AS3_PCODE_BYTES).
    void WriteSource(std::ostream& out, uint8_t level, int mode, uint8_t endComments, int braceOnSameLine,
                     int indentWidth) const;
    // The same text without the page around it in HTML mode.
    std::string GetSourceText(uint8_t level, int mode, uint8_t endComments, int braceOnSameLine,
                              int indentWidth) const;
    // The file with a block of text after the imports, and no trailing classes.
    void WriteSourceWithInsert(std::ostream& out, const std::string& insert, uint8_t level, int mode,
                               uint8_t endComments, int braceOnSameLine, int indentWidth) const;
    // Only the import lines (uncoloured) at the indent of the level: those of
    // the decompiled text, whatever the mode.
    void WriteImports(std::ostream& out, uint8_t level, int mode, uint8_t endComments, int braceOnSameLine,
                      int indentWidth) const;

    uint32_t classIndex = 0;
    uint32_t name = 0;       // multiname index
    uint32_t superName = 0;  // multiname index, 0 for none
    uint8_t flags = 0;
    uint32_t protectedNs = 0;              // namespace index, when kProtectedNamespace
    std::vector<uint32_t> interfaces;      // multiname indexes
    // The package of each interface (in the order of `interfaces`): its
    // namespace, or for one named through a namespace set the package of
    // the first other name of the pool with the same string ("" when none has one).
    std::vector<std::string> interfacePackages;
    uint32_t instanceInit = 0;             // method index of the constructor
    std::vector<AS3TraitInfo> instanceTraits;
    uint32_t classInit = 0;                // method index of the static initialiser
    std::vector<AS3TraitInfo> staticTraits;
    // The name lies in a private namespace: a class declared outside the
    // package block of its script.
    bool isPrivate = false;
    // Classes written after the package block: those of the same script
    // that lie outside its package block (class indexes).
    std::set<uint32_t> trailingClasses;
    // The script whose traits declare the class (its global object); -1 when none does.
    int64_t script = -1;

private:
    const AS3AbcFile* abcFile_ = nullptr;
    std::string fullName_;
    std::string shortName_;
    std::string packageName_;
};

} // namespace kvx
