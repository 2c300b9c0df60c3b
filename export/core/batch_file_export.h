// The export of one queued movie file: its folder, its parse, and the legs
// the batch settings choose (an FLA document or a Flex project, an HTML5
// page, its resources). The single-movie export reuses the legs. Runs on the
// batch worker thread: everything it shows goes through the host.
#pragma once

#include "browser/core/script_texts.h"
#include "export/core/batch_export_settings.h"
#include "util/overwrite_prompt.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

class CMySWFParse;
class CSWFFrame;
class CSWFParse;
class CSWFTag;

class ExporterAuthoringWriters;
struct FlaExportSettings;

// Why a file's export stopped; the codes the batch worker counts. A
// failure carries what the user is told (a batch puts it in its summary,
// the single-movie export in a message box); `what` says it for developers.
class BatchExportError : public std::runtime_error {
public:
    enum Code : int {
        FolderNotCreated = 3,
        MovieNotParsed = 4,
        NoFlexApplication = 6,  // single-movie Flex export of a movie that is none: told, nothing written
    };
    BatchExportError(Code code, const std::string& what, std::u16string message = {})
        : std::runtime_error(what), code_(code), message_(std::move(message))
    {
    }
    Code GetCode() const { return code_; }
    // Empty where the user has been told already.
    const std::u16string& Message() const { return message_; }

private:
    Code code_;
    std::u16string message_;
};

// A batch shows no message: it runs unattended, and whatever it has to say
// of a file goes into its summary.
class BatchExportHost {
public:
    virtual ~BatchExportHost() = default;
    // A message with the warning icon and OK; a batch never has one to show,
    // only the export of a single movie.
    virtual void ShowWarning(const std::u16string& text) = 0;
    virtual void ParseProgress(int /*stage*/, int /*value*/) {}
    virtual void ExportProgress(int /*stage*/, int /*value*/) {}
};

enum class LegResult { Written, Skipped, Failed };

class BatchFileExport {
public:
    BatchFileExport(BatchExportSettings& settings, const FlaExportSettings& flaSettings, BatchExportHost& host,
                    OverwritePrompt* prompt);
    ~BatchFileExport();

    // True when every chosen leg wrote its files; false when one failed, the
    // user kept an existing target, or cancel was requested. Throws
    // BatchExportError with the codes 3 and 4.
    bool ExportOneFile(const std::string& path, bool useSubFolder);
    // What the last ExportOneFile found to tell of its file besides a thrown
    // failure: why a leg failed, what is wrong with a movie that was
    // exported all the same (it is cut short). One line each.
    const std::vector<std::u16string>& FileNotes() const { return fileNotes_; }

    // Parses the file into the batch parser; throws code 4, saying why,
    // when it cannot be parsed.
    CMySWFParse& ParseBatchMovie(const std::string& name, const std::string& path);
    CMySWFParse* BatchParser() const { return batchParser_.get(); }
    void ReleaseBatchParser();

    // The movie legs. `singleMovie` marks the single-movie export, which asks
    // before writing an FLA in place of a Flex project, and whose project
    // folder is a new one that a cancel removes again.
    LegResult ExportMovieToFla(const std::string& name, const std::string& folder, const CSWFParse& movie);
    LegResult ExportMovieToFlex(const std::string& name, const std::string& folder, CMySWFParse& movie,
                                bool singleMovie = false);
    LegResult ExportMovieToHtml5(const std::string& name, const std::string& folder, const std::string& sourcePath);

    // Whether the user cancelled the run at an overwrite question.
    bool OverwriteCancelled() const { return answer_.answer == OverwriteChoice::Cancel; }

    // The export context's data: tests point it at the build's resources.
    std::string dataFolder;
    // How the Action category prints scripts.
    ScriptTextOptions scriptOptions;

private:
    // The folder exists afterwards, or code 3 is thrown.
    void EnsureFolder(const std::string& folder);
    void AddFileNote(const std::string& name, const std::string& text);
    // Asks once per existing target; Cancel and "apply to all" hold for the run.
    bool ConfirmTarget(const std::string& path);
    void FillContext(struct ExportContext& context);

    BatchExportSettings& settings_;
    const FlaExportSettings& flaSettings_;
    BatchExportHost& host_;
    OverwritePrompt* prompt_;
    OverwriteAnswer answer_{OverwriteChoice::Overwrite, false};
    std::unique_ptr<CMySWFParse> batchParser_;
    std::vector<std::u16string> fileNotes_;
    // The resource leg's SVG, shape file, FLA and HTML5 writers.
    std::unique_ptr<ExporterAuthoringWriters> writers_;
};

// A stand-alone movie of one character, or of one frame's placements, in
// a temporary file ("~tmp<n>.swf", deleted at exit); empty when not written.
std::string WriteCharacterToTempSwf(CSWFParse& movie, const CSWFTag& record);
std::string WriteFrameToTempSwf(CSWFParse& movie, const CSWFFrame& frame);

// Parses a movie file (usually a temporary one) for an export; null when the
// file does not exist; throws code 4 when it cannot be parsed.
std::unique_ptr<CMySWFParse> OpenMovieForExport(const std::string& path);

} // namespace kvx
