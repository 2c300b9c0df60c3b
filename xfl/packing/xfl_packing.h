// The single-movie export to Flash CS5: the movie's XFL document, its files
// held in memory, packed into one zip archive that carries the ".fla" name
// the user chose, then the after-export action. What the writer puts beside
// the document goes through a private temporary folder.
//
// Headless half of the export dialogs (the folder question goes through the
// folder prompt of util/folder.h, messages and opening the file through
// AfterExportActions), so the export runs and is tested without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

class CSWFParse;

class XflDocumentEntries;
struct ExportContext;

// What the program shows after an export, and how it opens a file; the
// user interface installs the real ones.
class AfterExportActions {
public:
    virtual ~AfterExportActions() = default;
    // Opens the file with its default application; false when that failed.
    virtual bool OpenFile(const std::string& path) = 0;
    // A message with an OK button of that caption; true when closed with OK.
    virtual bool ShowMessage(const std::string& caption, const std::string& text, const std::string& okLabel) = 0;
    virtual void ShowError(const std::string& text) = 0;
};

struct XflPackingOptions {
    // The "Export FLA" settings the XFL writer takes.
    int32_t motionPrecision = 4;
    bool generateGuideLine = true;
    bool createLibraryFolder = false;
    bool convertStaticTextToShape = false;
    bool convertMorphShapeToShapes = false;
    // "FLA Exported Action": 0 open the file, 1 say so and offer to open it, other values nothing.
    int exportedAction = 2;
    // Null shows and opens nothing.
    AfterExportActions* actions = nullptr;
};

// Writes the movie as the zipped XFL document at the target path (its name
// ends in ".fla"); true when the archive holds the whole document. The
// reasons of a failure are appended to `problems`; then nothing is written
// at the target and the after-export action does not run. The class files
// and the project file go beside the archive, and only with it: when one of
// them cannot be written the archive is not either, and an archive that
// cannot be written leaves none of them.
bool ExportMovieAsXfl(const ExportContext& context, const CSWFParse& movie, const std::string& targetPath,
                      const XflPackingOptions& options, std::vector<std::string>& problems);

// A new archive at the zip path (replacing a file there only once the whole
// archive is written) holding the stored "mimetype" entry first, then the
// document's files held in memory, in the order and under the names the
// document folder's would have: names joined by "/", and a directory entry
// for a top-level folder named "Library" (any case) alone. False, with the
// reason, when the archive cannot be written.
bool PackDocumentToZip(const XflDocumentEntries& document, const std::string& zipPath, std::string& error);
// What "FLA Exported Action" asks for after a successful export.
void RunAfterExportAction(const std::string& filePath, int exportedAction, AfterExportActions* actions);

} // namespace kvx
