// The FLA export driver: turns a parsed movie into a binary FLA document
// with its ActionScript class files and Flash project beside it. It builds
// the movie model with the importer, prepares it in a first pass over the
// library (text bounds, sprite timelines, font folders, character ids
// renumbered 1, 2, 3 …), writes one stream per component in a second pass,
// and saves the compound file.
//
// Every failure reaches the result with its reason: a failed save, a stream
// that could not be written, a library too large to number, memory running
// out. A batch's stop request ends the export without a document (a partial
// document is never reported as exported).
#pragma once

#include "model/import/import_movie.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class CFlashProjectWriter;
class CSWFParse;
class zelObj;
class zelSprite;

class CFlaCompoundFile;
class ClassFileWriter;
struct CFlaStreamBuffer;
struct ExportContext;

struct FlaExportOptions {
    int32_t motionAnalysePrecision = 4;
    // 6 and below, 7, 8, 9, 10 and above pick the encodings.
    int32_t targetVersion = 10;
    bool generateGuideLines = true;
    // Library folders in the Contents, font folders among them.
    bool createLibraryFolders = true;
    bool convertStaticTextsToShapes = false;
    bool convertMorphShapesToShapes = false;
};

enum class FlaExportResult { Exported, Cancelled, Stopped, Failed };

class CFLAExportCore {
public:
    // Builds the model into the run's keeper with the given library (the
    // SWF importer; tests put small models in its place).
    using Importer = std::function<ImportedMovie(const CSWFParse&, const SwfImportOptions&, const ImportCancelled&,
                                                 std::unique_ptr<zelLibrary>)>;

    explicit CFLAExportCore(ExportContext& context);

    // True when the document was written. The output path is the ".fla"
    // file's UTF-8 path; it needs a folder and a dot in its file name.
    bool ExportFla(const CSWFParse& movie, const std::string& path);

    // Output folder and document title from the path; false (both holding
    // the whole path) without a folder or a dot in the file name.
    bool SplitOutputPath(const std::string& path);

    // The component-read callback: a shape still holding its DefineShape
    // bytes is parsed from them and the bytes are freed.
    static void ParseKeptShapeData(int, zelObj* component);
    // The library's text factory.
    static std::unique_ptr<zelObj> CreateTextComponent();
    static void SetStreamScriptFolder(CFlaStreamBuffer& buffer, const std::string& folder);

    FlaExportOptions options;
    Importer importer = ImportSWF;

    FlaExportResult Result() const { return result_; }
    // Why the export failed; empty otherwise.
    const std::string& Error() const { return error_; }
    // Class files that could not be written and other things left out.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    bool ProjectWritten() const { return projectWritten_; }
    const std::string& OutputFolder() const { return outputFolder_; }
    const std::string& DocumentTitle() const { return documentTitle_; }

private:
    // The steps after the output path was split, inside one model run.
    FlaExportResult Run(const CSWFParse& movie, const std::string& path);
    // Fonts' folders, text bounds, sprite timelines, character ids.
    void FirstPass(const std::vector<zelObj*>& components, CFlaCompoundFile& document);
    // False when the document cannot take a component (the reason in error_).
    bool SecondPass(const std::vector<zelObj*>& components, zelSprite& root, CFlaCompoundFile& document,
                    ClassFileWriter& classes);
    bool WriteComponent(zelObj& component, size_t index, const std::vector<zelObj*>& components, zelSprite& root,
                        CFlaCompoundFile& document, ClassFileWriter& classes);
    FlaExportResult Fail(std::string reason);

    ExportContext& context_;
    FlaExportResult result_ = FlaExportResult::Failed;
    std::string error_;
    std::vector<std::string> warnings_;
    bool projectWritten_ = false;
    std::string outputFolder_;
    // The folders the class files needed that the export made.
    std::vector<std::filesystem::path> madeFolders_;
    std::string documentTitle_;
};

} // namespace kvx
