/*
 * Both public entry points follow one path: SetNames fixes the document name and folders, an
 * ExportRun spans the work, and Guarded runs the steps that end in WriteModel. WriteModel prepares
 * the components, turns them into items, builds the document text in memory and only then lets
 * WriteFiles touch the document folder. The steps share xfl_, which carries the current folders
 * and some pointers lent for a single step, and failed_, which any step can set without stopping
 * the others. New files take their final places at the end of WriteModel, and only when every step
 * succeeded and failed_ is still clear.
 */
#include "xfl/xfl_export.h"

#include "exportkit/as2_class_scripts.h"
#include "exportkit/class_files.h"
#include "exportkit/export_context.h"
#include "exportkit/export_run.h"
#include "exportkit/flash_project_writer.h"
#include "exportkit/import_progress_relay.h"
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/file_replace_batch.h"
#include "util/out_of_memory.h"
#include "xfl/xfl_document.h"
#include "xfl/xfl_font.h"
#include "xfl/xfl_image.h"
#include "xfl/xfl_metadata.h"
#include "xfl/xfl_movie_clip.h"
#include "xfl/xfl_publish_settings.h"
#include "xfl/xfl_shape.h"
#include "xfl/xfl_sound.h"
#include "xfl/xfl_text.h"
#include "xfl/xfl_video.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The project file beside the document is of the authoring tool's CS5 format.
constexpr int32_t kProjectVersion = 11;
// The entire content of the <name>.xfl file that WriteFiles puts in the document folder.
constexpr const char* kMarkerText = "PROXY-CS5";

// One row of the type table: a component whose type matches is passed to wanted, and make builds
// the empty item that CreateEachItem then fills.
struct XflItemKind {
    GObjType type;
    // Whether this component of the type gets an item.
    bool (*wanted)(const zelObj& component);
    std::unique_ptr<XFLObject> (*make)();
};

// These predicates cast without checking, so they may run only after IsType has matched the type
// of their row, as CreateItem does.
bool Always(const zelObj&) { return true; }
bool IsStaticText(const zelObj& text) { return static_cast<const zelText&>(text).kind == zelText::kStatic; }
bool HasGlyphCodes(const zelObj& font) { return !static_cast<const zelFont&>(font).CodeTable().empty(); }

// Gives each item class a plain function with the same signature, so that the constexpr table can
// hold its address.
template <typename Item>
std::unique_ptr<XFLObject> Make()
{
    return std::make_unique<Item>();
}

// Tested in this order with the category rule of IsType; the first match wins.
constexpr XflItemKind kItemKinds[] = {
    {GObjShape, Always, Make<XFLShape>},     {GObjImage, Always, Make<XFLImage>},
    {GObjSprite, Always, Make<XFLMovieClip>}, {GObjButton, Always, Make<XFLMovieClip>},
    {GObjText, IsStaticText, Make<XFLText>},   {GObjSound, Always, Make<XFLSound>},
    {GObjVideo, Always, Make<XFLVideo>},        {GObjFont, HasGlyphCodes, Make<XFLFont>},
};

bool EndsWithXfl(const std::string& path)
{
    // Without this test the subtraction below would wrap around for a path shorter than four
    // characters.
    if (path.size() < 4) return false;
    std::string suffix = path.substr(path.size() - 4);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII names can have.
    for (char& c : suffix) c = char(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".xfl";
}

} // namespace

// Both context_ and xfl_ refer to the caller's context without owning it, so it must outlive this
// object.
XFLExport::XFLExport(const ExportContext& context) : context_(context) { xfl_.exportContext = &context; }

XFLExport::~XFLExport() = default;

bool XFLExport::Export(const CSWFParse& movie, const std::string& path)
{
    if (!SetNames(path)) return false;
    const ExportRun run(context_);
    return Guarded([&] {
        const ModelRun model;
        // Set before the import and the later AnalyseFrameClips calls; ExportModel leaves these
        // settings as its caller made them.
        zelDataKeeper::Instance().analysis = {motionPrecision, generateGuideLine};
        context_.Progress(0, 100);
        SwfImportOptions options;
        options.glyphOutlines = convertStaticTextToShape;
        options.imageForm = RecordImageForm::Pixels;  // images are only wanted as pixels for their ".dat" files
        ImportedMovie imported;
        {
            // The import's progress comes through the "ImportSWF" subject.
            const ImportProgressRelay relay(context_);
            imported = ImportSWF(movie, options, [this] { return context_.Cancelled(); });
        }
        if (!imported.complete) {
            Fail(context_.Cancelled() ? "the export was cancelled" : "the movie could not be imported");
            cancelReported_ = context_.Cancelled();
            context_.Progress(2, 0);
            return false;
        }
        // Kept in a member because it is needed much later, when WriteFiles fills in the publish
        // settings. The imported library and root stay alive in this lambda until WriteModel
        // returns.
        documentClass_ = imported.documentClass;
        return WriteModel(&movie, *imported.library, *imported.root);
    });
}

bool XFLExport::ExportModel(const CSWFParse* movie, zelLibrary& library, zelSprite& root, std::string documentClass,
                            const std::string& path)
{
    if (!SetNames(path)) return false;
    const ExportRun run(context_);
    documentClass_ = std::move(documentClass);
    return Guarded([&] {
        context_.Progress(0, 100);
        return WriteModel(movie, library, root);
    });
}

// Turns an exception into a recorded problem and a false result. Unwinding has by then destroyed
// WriteModel's FileReplaceBatch without a Commit, so only the staged folder is left to drop here.
bool XFLExport::Guarded(const std::function<bool()>& exportSteps)
{
    // An export may run on a worker thread, where an escaping exception
    // would end the program.
    try {
        // bad_alloc is caught ahead of std::exception, its base class, which would otherwise take
        // it and lose the specific text.
        return exportSteps();
    } catch (const std::bad_alloc&) {
        Fail(kOutOfMemoryText);
    } catch (const std::exception& e) {
        Fail(std::string("the export stopped: ") + e.what());
    } catch (...) {
        Fail("the export stopped on an unknown error");
    }
    // Dropped only after Fail, since AtItsPlace needs the staged path to reword the message.
    staged_.reset();
    context_.Progress(2, 0);
    return false;
}

bool XFLExport::SetNames(const std::string& path)
{
    const fs::path file(path);
    // The size test rejects a file called just ".xfl", which has the right ending but leaves no
    // document name.
    if (!EndsWithXfl(path) || file.filename().string().size() <= 4) {
        Fail("the output path must end in a document name and \".xfl\": " + path);
        return false;
    }
    const std::string fileName = file.filename().string();
    // Cuts the four characters of the ending: "movie.xfl" has nine, so the name is "movie".
    documentName_ = fileName.substr(0, fileName.size() - 4);
    // A bare name ("movie.xfl") lies in the working folder.
    std::error_code ec;
    xfl_.rootFolder = fs::absolute(file, ec).parent_path().lexically_normal();
    if (ec) {
        Fail("cannot resolve the folder of " + path + ": " + ec.message());
        return false;
    }
    xfl_.createLibraryFolder = createLibraryFolder;
    xfl_.SetDocumentFolder(documentName_);
    return true;
}

// Runs the shared part of both exports. The result is true only if the steps ran to their end and
// no Fail happened on the way, because several steps record a failure and still carry on.
bool XFLExport::WriteModel(const CSWFParse* movie, zelLibrary& library, zelSprite& root)
{
    // Every file of the document replaces its old one only once all are written.
    FileReplaceBatch files;
    CFlashProjectWriter project(context_.localDataFolder);
    project.SetProject(documentName_, kProjectVersion, xfl_.rootFolder.string());
    project.AddCompileFile(documentName_);

    progressBase_ = 40;
    Report(40);
    bool written = false;
    if (!CheckCancelled()) {
        root.Timeline().AnalyseFrameClips();
        if (!CheckCancelled()) {
            // Done before PrepareItems, which allocates ids for components that have none, so that
            // the ids already in use are known by then.
            MarkUsedCharacterIds(xfl_, library);
            std::vector<zelObj*> components;
            for (const auto& component : library.Components()) components.push_back(component.get());
            PrepareItems(components);
            actionScriptVersion_ = DocumentActionScriptVersion(movie, components);
            progressBase_ = 45;
            Report(45);
            // Include files of long scripts are written while the items and the document are built.
            std::vector<std::string> writerProblems, writerWarnings;
            // The two vectors are local, so the pointers to them are cleared again as soon as the
            // writers are done.
            xfl_.problems = &writerProblems;
            xfl_.warnings = &writerWarnings;
            written = CreateItems(components, movie, project) && WriteDocument(movie, root, project);
            xfl_.problems = nullptr;
            xfl_.warnings = nullptr;
            // Passed on while staged_ still exists, so that hidden paths in the texts can be
            // replaced. Problems set failed_ and thereby block the commits below, while warnings
            // are only listed.
            for (std::string& problem : writerProblems) Fail(std::move(problem));
            for (std::string& warning : writerWarnings) problems_.push_back(AtItsPlace(std::move(warning)));
        }
    }
    // The class paths of ActionScript 2 symbols and the class files written.
    if (written && !project.GetRecentFiles().empty() && !project.Write())
        Fail("cannot write the project file " + project.GetProjectFilePath());
    // The files replaced beside the document first, then the document folder
    // written under a hidden name is put in place whole.
    const fs::path shownFolder = staged_ ? xfl_.rootFolder / documentName_ : xfl_.xflFolder;
    if (written && !failed_ && !files.Commit())
        Fail("cannot write the files of " + shownFolder.string() + " (no old file was replaced)");
    // Reached after failures as well: a staged folder that was not committed is released here, and
    // xfl_ is pointed back from the hidden folder name to the document's own.
    if (staged_) {
        if (written && !failed_ && !staged_->Commit())
            Fail("cannot put the document folder in place: " + shownFolder.string());
        staged_.reset();
        xfl_.SetDocumentFolder(documentName_);
    }
    progressBase_ = 100;
    Report(100);
    context_.Progress(2, 0);
    return written && !failed_;
}

bool XFLExport::WriteDocument(const CSWFParse* movie, zelSprite& root, CFlashProjectWriter& project)
{
    progressBase_ = 70;
    Report(70);
    if (CheckCancelled()) return false;
    XflDocumentProperties properties;
    // Without a movie the properties keep their defaults. The mask drops the top eight bits of the
    // colour, so 0xFF336699 is passed on as 0x336699.
    if (movie)
        properties.Set(movie->GetStageWidth(), movie->GetStageHeight(), movie->GetFrameRate(),
                       int32_t(movie->GetBackgroundColor() & 0xFFFFFF));
    std::string error;
    // Needs the finished items_ from CreateItems. The text stays in documentXml_ until WriteFiles
    // has a folder for it, so an error here leaves no document folder behind.
    if (!BuildXflDomDocument(properties, documentXml_, root.Timeline(), *items_, xfl_, error)) {
        Fail(error);
        return false;
    }
    progressBase_ = 75;
    Report(75);
    return WriteFiles(movie, project);
}

// Adjusts the model itself, not a copy, so running it twice on the same components would widen the
// texts twice.
void XFLExport::PrepareItems(const std::vector<zelObj*>& components)
{
    for (zelObj* component : components) {
        if (component->IsType(GObjText)) {
            // A tenth wider, as the authoring tool lays static texts out a
            // little wider than the player; 64 bits so no bound overflows.
            Rect& bounds = component->bounds;
            // The width is divided as an integer: with left 100 and right 301 the width is 201, a
            // tenth of it is 20, and right becomes 321.
            const int64_t right = int64_t(bounds.right) + (int64_t(bounds.right) - bounds.left) / 10;
            bounds.right = int32_t(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX));
        } else if (component->IsType(GObjSprite)) {
            static_cast<zelSprite&>(*component).Timeline().AnalyseFrameClips();
        }
        // Zero means that the component has no id yet; other ids are kept.
        if (component->characterId == 0) component->characterId = AllocateXflCharacterId(xfl_);
    }
}

bool XFLExport::CreateItems(const std::vector<zelObj*>& components, const CSWFParse* movie,
                            CFlashProjectWriter& project)
{
    // A fresh list for each export, which also discards the items of the one before.
    items_ = std::make_unique<XflItemList>(movie);
    // Movie clips write their ActionScript 2 classes while they are built;
    // each class written is listed in the project. Items made before a
    // document folder is known write none.
    std::optional<ClassFileWriter> classes;
    if (!xfl_.rootFolder.empty()) classes.emplace(context_, xfl_.rootFolder, project);
    xfl_.classFiles = classes ? &*classes : nullptr;
    const bool created = CreateEachItem(components);
    // Cleared because the writer is local to this method and the context outlives it.
    xfl_.classFiles = nullptr;
    // A class file that failed does not change the return value; it sets failed_, so the export
    // goes on collecting problems but is not committed.
    if (classes)
        for (const std::string& failure : classes->Failures()) Fail(failure);
    return created;
}

bool XFLExport::CreateEachItem(const std::vector<zelObj*>& components)
{
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        xfl_.KeepAlive();
        // Asked before every component, so a cancel takes effect after at most one more item is
        // built.
        if (CheckCancelled()) return false;
        zelObj& component = *components[i];
        if (std::unique_ptr<XFLObject> item = CreateItem(component)) {
            // The linkage kind is 2 for an imported component, 1 for a linked one and 0 for the
            // rest.
            item->linkageKind = component.exportState == ExportImported ? 2 : component.exportState == ExportLinked ? 1 : 0;
            item->linkageIdentifier = component.linkageName;
            item->linkageClassName = component.className;
            item->linkageUrl = component.importSource;
            item->Build(component, xfl_);
            // An item with a build error ends the loop and is never appended, so items_ holds only
            // items that were built without one.
            if (!item->BuildError().empty()) {
                Fail(item->BuildError());
                return false;
            }
            items_->Append(std::move(item));
        }
        // Spreads the items over 25 points above the base. With a base of 45, the last of four
        // components (i = 3) reports 45 + int(18.75) = 63; the base plus 25 is never reached
        // because i stays below count.
        Report(progressBase_ + int(double(i) / double(count) * 25.0));
    }
    return true;
}

std::unique_ptr<XFLObject> XFLExport::CreateItem(zelObj& component)
{
    // The first matching row decides alone: a text that is not static gives null here and is not
    // tried against later rows.
    for (const XflItemKind& kind : kItemKinds)
        if (component.IsType(kind.type)) return kind.wanted(component) ? kind.make() : nullptr;
    return nullptr;
}

// Writes in a fixed order: items, marker, DOMDocument.xml, class files, publish settings,
// metadata. False means that it stopped early; true can still go with failed_ being set.
bool XFLExport::WriteFiles(const CSWFParse* movie, CFlashProjectWriter& project)
{
    const std::string root = xfl_.rootFolder.string();
    if (!EnsureFolderUtf8(root)) {
        Fail("cannot make the folder " + root);
        return false;
    }
    // The document folder is written under a hidden name and put in place
    // only when complete: a failed export leaves the old document, or none.
    // A document held for its archive has no folder.
    if (!xfl_.heldEntries) {
        staged_ = std::make_unique<StagedFolder>((xfl_.rootFolder / documentName_).string());
        if (staged_->Path().empty()) {
            Fail("cannot make a folder in " + root);
            return false;
        }
        // From here on xflFolder is the hidden folder, so every path built from it below lands
        // there. WriteModel restores the real name.
        xfl_.SetDocumentFolder(fs::path(staged_->Path()).filename().string());
    }
    std::vector<std::string> itemFailures;
    // Failed items do not stop the remaining files, so that one run reports as many problems as it
    // can; failed_ still prevents the commit.
    if (!items_->WriteAll(xfl_, itemFailures))
        for (std::string& failure : itemFailures) Fail(std::move(failure));
    const auto write = [&](const fs::path& file, const std::string& text) {
        if (xfl_.WriteDocumentFile(file, text)) return true;
        Fail("cannot write " + file.string());
        return false;
    };
    if (!write(xfl_.xflFolder / (documentName_ + ".xfl"), kMarkerText)) return false;
    if (!write(xfl_.xflFolder / "DOMDocument.xml", documentXml_)) return false;
    progressBase_ = 90;
    Report(90);
    xfl_.KeepAlive();
    // Without a movie there are no ActionScript 3 classes to take sources from, and the step is
    // skipped.
    if (movie) WriteClassSources(*movie, project);
    // The class files are the longest step of a movie with many classes: a
    // cancel during them ends the export here, with no document.
    if (CheckCancelled()) return false;
    progressBase_ = 98;
    Report(98);
    xfl_.KeepAlive();

    XflPublishSettings settings;
    settings.actionScriptVersion = actionScriptVersion_;
    settings.flashFileName = documentName_ + ".swf";
    settings.documentClass = documentClass_;
    std::string text;
    settings.BuildXml(text);
    if (!write(xfl_.xflFolder / "PublishSettings.xml", text)) return false;

    const fs::path metaInf = xfl_.xflFolder / "META-INF";
    // A folder that cannot be made costs only the metadata and leaves the result true, whereas a
    // metadata.xml that cannot be written goes through Fail.
    if (!xfl_.MakeDocumentFolder(metaInf)) {
        // The document opens without its metadata.
        problems_.push_back("cannot make the folder " + metaInf.string() + ": no metadata written");
        return true;
    }
    BuildXmpMetadata(context_, text);
    return write(metaInf / "metadata.xml", text);
}

// Uses a ClassFileWriter of its own, as the one in CreateItems is gone by now. It returns nothing:
// failures reach the result through failed_.
void XFLExport::WriteClassSources(const CSWFParse& movie, CFlashProjectWriter& project)
{
    ClassFileWriter classes(context_, xfl_.rootFolder, project);
    classes.WriteAs3Classes(movie);
    for (const std::string& failure : classes.Failures()) Fail(failure);
}

// The first argument of Progress is the kind of report: 0 starts a run, 1 gives a value within it
// and 2 ends it.
void XFLExport::Report(int value) { context_.Progress(1, value); }

// Returns true on every call once the run is cancelled, but records the problem only the first
// time, since several callers up the chain may ask.
bool XFLExport::CheckCancelled()
{
    if (!context_.Cancelled()) return false;
    if (!cancelReported_) Fail("the export was cancelled");
    cancelReported_ = true;
    return true;
}

// Records the problem and marks the export as failed, but does not stop it; the caller decides
// whether to return.
void XFLExport::Fail(std::string problem)
{
    failed_ = true;
    problems_.push_back(AtItsPlace(std::move(problem)));
}

std::string XFLExport::AtItsPlace(std::string problem) const
{
    // An empty hidden path must not reach the loop, because an empty search text is found at every
    // position and the loop would not end.
    if (!staged_ || staged_->Path().empty()) return problem;
    const std::string& hidden = staged_->Path();
    const std::string shown = (xfl_.rootFolder / documentName_).string();
    // The search resumes behind the inserted text, so a document path that itself contains the
    // hidden path is not replaced over and over.
    for (size_t at = problem.find(hidden); at != std::string::npos; at = problem.find(hidden, at + shown.size()))
        problem.replace(at, hidden.size(), shown);
    return problem;
}

} // namespace kvx
