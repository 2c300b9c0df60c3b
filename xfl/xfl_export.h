// The XFL export: turns a movie into an XFL authoring folder. For the path
// <root>/<name>.xfl it writes <root>/<name>/ holding <name>.xfl,
// DOMDocument.xml, LIBRARY/, bin/, PublishSettings.xml and
// META-INF/metadata.xml, and beside that folder the ActionScript 3 class
// files and, when there are class paths, the Flash project file.
//
// It imports the movie into the model, makes one item per library
// component, has the document built and writes every file in a fixed
// order, reporting progress through the export context. Nothing it does
// throws out of it: every failure comes back as false with its reasons.
#pragma once

#include "util/staged_folder.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_item_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class CFlashProjectWriter;
class CSWFParse;
class XflDocumentEntries;
class zelLibrary;
class zelObj;
class zelSprite;

struct ExportContext;

class XFLExport {
public:
    explicit XFLExport(const ExportContext& context);
    virtual ~XFLExport();
    XFLExport(const XFLExport&) = delete;
    XFLExport& operator=(const XFLExport&) = delete;

    // Imports the movie and writes it to the path (which must end in ".xfl",
    // any case, and name a folder). True when every file was written.
    bool Export(const CSWFParse& movie, const std::string& path);
    // Writes a model built elsewhere: the library's components and the root
    // sprite's timeline. The movie (null when there is none) gives the
    // stage, the ActionScript 3 classes and the items' media.
    bool ExportModel(const CSWFParse* movie, zelLibrary& library, zelSprite& root, std::string documentClass,
                     const std::string& path);

    // The steps of an export, in the order it runs them.
    void PrepareItems(const std::vector<zelObj*>& components);
    bool CreateItems(const std::vector<zelObj*>& components, const CSWFParse* movie, CFlashProjectWriter& project);
    bool WriteFiles(const CSWFParse* movie, CFlashProjectWriter& project);
    void WriteClassSources(const CSWFParse& movie, CFlashProjectWriter& project);

    // Holds the files of the document folder in `entries` instead of writing
    // them (the zipped document is packed from them); the files beside the
    // folder are still written. Null writes the folder again.
    void HoldDocumentIn(XflDocumentEntries* entries) { xfl_.heldEntries = entries; }

    // One line per thing that went wrong, failures and warnings alike.
    const std::vector<std::string>& Problems() const { return problems_; }
    // The items of the last export; their model objects belong to the
    // export's model and are gone once it returns.
    const XflItemList* Items() const { return items_.get(); }
    const XflContext& Context() const { return xfl_; }
    const std::string& DocumentName() const { return documentName_; }

    int32_t motionPrecision = 4;
    bool generateGuideLine = true;
    bool createLibraryFolder = false;
    bool convertStaticTextToShape = false;
    bool convertMorphShapeToShapes = false;

protected:
    // The item of a component by the type table; null for a component that
    // gets none.
    virtual std::unique_ptr<XFLObject> CreateItem(zelObj& component);

private:
    // Document name and root folder from the path; false with a problem
    // when the path is not <folder>/<name>.xfl.
    bool SetNames(const std::string& path);
    // Runs the steps; an exception from them ends the export with false.
    bool Guarded(const std::function<bool()>& exportSteps);
    bool WriteModel(const CSWFParse* movie, zelLibrary& library, zelSprite& root);
    bool CreateEachItem(const std::vector<zelObj*>& components);
    bool WriteDocument(const CSWFParse* movie, zelSprite& root, CFlashProjectWriter& project);
    void Report(int value);
    bool CheckCancelled();
    void Fail(std::string problem);
    // The problem with the document folder named by its place, not by the
    // hidden name it is written under.
    std::string AtItsPlace(std::string problem) const;

    const ExportContext& context_;
    XflContext xfl_;
    std::unique_ptr<XflItemList> items_;
    // That of the PublishSettings: the one the FLA document says too.
    int32_t actionScriptVersion_ = 1;
    int32_t progressBase_ = 0;
    std::string documentXml_;
    std::string documentClass_;
    std::string documentName_;
    std::vector<std::string> problems_;
    // The document folder while it is written.
    std::unique_ptr<StagedFolder> staged_;
    // Set by every failure that makes the export's result false.
    bool failed_ = false;
    bool cancelReported_ = false;
};

} // namespace kvx
