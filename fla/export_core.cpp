/*
 * Runs an export from output path to finished document. ExportFla clears what the last call left,
 * splits the path and wraps Run in a file batch that is committed only when Run reports Exported.
 * Run imports the movie, lets FirstPass number the components, writes the root timeline as the
 * page, has SecondPass add the components, then saves. The order matters, because streams refer to
 * components by the numbers the first pass gives. error_, warnings_ and madeFolders_ carry the
 * outcome from the steps back to ExportFla and its caller.
 */
#include "fla/export_core.h"

#include "exportkit/as2_class_scripts.h"
#include "exportkit/class_files.h"
#include "exportkit/export_context.h"
#include "exportkit/export_run.h"
#include "exportkit/flash_project_writer.h"
#include "exportkit/import_progress_relay.h"
#include "fla/compound_file.h"
#include "fla/fla_target_version.h"
#include "fla/stream_writers.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/shape/shape_parser.h"
#include "model/text/text.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"
#include "util/file_replace_batch.h"
#include "util/out_of_memory.h"

#include <filesystem>
#include <new>

namespace kvx {

namespace {

// The importer reports 40 to 80; the first pass and the root timeline follow.
constexpr int kImported = 40;
constexpr int kRootAnalysed = 45;
// The second pass counts on from the same 50 (kPassStart in export_passes.cpp), so the two values
// have to change together or the progress jumps.
constexpr int kPrepared = 50;

} // namespace

// The context is kept by reference and has to outlive this object.
CFLAExportCore::CFLAExportCore(ExportContext& context) : context_(context) {}

// Both members first take the whole path, so a false return leaves them in that state. The title
// ends at the last dot: "movie.v2.fla" gives "movie.v2".
bool CFLAExportCore::SplitOutputPath(const std::string& path)
{
    outputFolder_ = path;
    documentTitle_ = path;
    // A bare name ("movie.fla") lies in the working folder.
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(path, ec);
    const std::string name = file.filename().string();
    const size_t dot = name.rfind('.');
    // A dot at position 0 (".fla") is refused because the title in front of it would be empty. The
    // error code is tested here as well, since absolute() reports its failure only through it.
    if (ec || !file.has_parent_path() || dot == std::string::npos || dot == 0) return false;
    outputFolder_ = file.parent_path().string();
    documentTitle_ = name.substr(0, dot);
    return true;
}

// Runs both as the library's read callback and from Run for each component. Null, other types and
// shapes without kept bytes return at once, so a shape that was already parsed is not parsed
// again.
void CFLAExportCore::ParseKeptShapeData(int, zelObj* component)
{
    if (!component || component->Type() != GObjShape || component->TagBytes().empty()) return;
    zelShapeParser parser;
    parser.ParseShape(component->TagBytes(), static_cast<zelShape&>(*component));
    component->ReleaseTagBytes();
}

std::unique_ptr<zelObj> CFLAExportCore::CreateTextComponent() { return std::make_unique<zelText>(); }

void CFLAExportCore::SetStreamScriptFolder(CFlaStreamBuffer& buffer, const std::string& folder)
{
    buffer.scriptFolder = folder;
}

// Result, error and warnings describe the latest call only. A path that cannot be split or an
// early stop returns before the batch exists, so nothing is imported or written.
bool CFLAExportCore::ExportFla(const CSWFParse& movie, const std::string& path)
{
    context_.stop = false;
    error_.clear();
    warnings_.clear();
    projectWritten_ = false;
    if (!SplitOutputPath(path)) {
        result_ = Fail("the output path needs a file name with an extension (movie.fla)");
        return false;
    }
    if (context_.StopRequested()) {
        result_ = FlaExportResult::Stopped;
        return false;
    }
    const ExportRun run(context_);
    // The document, its class files and project replace the old ones
    // together; a failed, cancelled or stopped export leaves none of them.
    madeFolders_.clear();
    {
        FileReplaceBatch files;
        try {
            result_ = Run(movie, path);
        } catch (const std::bad_alloc&) {
            // The model run and the document are released on the way out.
            result_ = Fail(kOutOfMemoryText);
        }
        // A failed commit turns an exported result into a failure, so the folder clean-up below
        // runs for it too. That clean-up stands outside the block because the batch has to be
        // destroyed first: folders still holding its files would not be empty.
        if (result_ == FlaExportResult::Exported && !files.Commit())
            result_ = Fail("cannot write the files of " + path + " (no old file was replaced)");
    }
    // The files not kept are gone with the batch; the folders made for them go too.
    if (result_ != FlaExportResult::Exported) RemoveEmptyFolders(madeFolders_);
    return result_ == FlaExportResult::Exported;
}

// Returns at the first step that fails or sees a cancel. The model, the document and the component
// pointers are locals, so each of these returns releases them.
FlaExportResult CFLAExportCore::Run(const CSWFParse& movie, const std::string& path)
{
    const ImportProgressRelay relay(context_);
    context_.Progress(0, 100);
    const ModelRun model;
    zelDataKeeper& keeper = zelDataKeeper::Instance();
    // The analysis settings live in the shared keeper, so they are set before the importer runs
    // and before the AnalyseFrameClips calls here and in FirstPass.
    keeper.analysis.MotionAnalysePrecision = options.motionAnalysePrecision;
    keeper.analysis.GenerateGuideLine = options.generateGuideLines;
    auto library = std::make_unique<zelLibrary>();
    // The callbacks have to be in place before the library is moved into the importer; the local
    // pointer is empty after that.
    library->onComponentRead = ParseKeptShapeData;
    library->textFactory = CreateTextComponent;
    // Components are named after their records' labels; images keep their
    // pixels for their media streams.
    const SwfImportOptions importOptions{.keepDefaultNames = false,
                                         .glyphOutlines = options.convertStaticTextsToShapes,
                                         .imageForm = RecordImageForm::Pixels};
    // A cancel stops the import too, so that it is not waited for.
    ImportedMovie imported = importer(movie, importOptions, [this] { return context_.Cancelled(); }, std::move(library));
    context_.Progress(1, kImported);
    // Tested before the completeness check: a cancel also cuts the import short, and the other
    // order would report it as a failure.
    if (context_.Cancelled()) return FlaExportResult::Cancelled;
    if (!imported.root || !imported.complete) return Fail("the movie model could not be built: the import was stopped");
    zelSprite& root = *imported.root;
    // FirstPass analyses the timelines of library sprites only, so the root's is done here.
    root.Timeline().AnalyseFrameClips();
    context_.Progress(1, kRootAnalysed);
    if (context_.Cancelled()) return FlaExportResult::Cancelled;

    CFlashProjectWriter project(context_.localDataFolder);
    CFlaCompoundFile document([this] { return int32_t(context_.LocalUnixTime()); });
    document.Contents().libraryFolders = options.createLibraryFolders;
    std::vector<zelObj*> components;
    for (const auto& component : imported.library->Components()) {
        // Shapes still hold their records' bytes; their bitmap fills name images by the ids of the movie,
        // which the first pass renumbers.
        ParseKeptShapeData(0, component.get());
        // Plain pointers into the imported library, which owns the components and stays alive
        // until Run returns. Their order here decides their numbers.
        components.push_back(component.get());
    }
    // Checked before FirstPass, whose counter has 16 bits and starts at 1: the 65,536th component
    // would wrap round to 0.
    if (components.size() > size_t(CFlaCompoundFile::kMaxSymbolId))
        return Fail("the movie has " + std::to_string(components.size()) +
                    " library components; a document can number at most 65,534");

    // Has to come before any stream is written, since a frame's sound, for one, is stored by its
    // characterId.
    FirstPass(components, document);
    // The record writers ask FlaTargetVersion() for their encodings. The scope lasts to the end of
    // Run and so covers the page, the second pass and the save.
    const ScopedFlaTargetVersion version(options.targetVersion);
    document.SetDocumentProperties(movie.GetStageWidth(), movie.GetStageHeight(), movie.GetFrameRate(),
                                   movie.GetBackgroundColor());
    const int actionScriptVersion = DocumentActionScriptVersion(&movie, components);
    CFlaDocProps& props = document.Contents().docProps;
    // The document class and the version are set before the property lists are added, because from
    // ActionScript 3 on the class is one of the listed properties.
    props.SetDocumentClass(imported.documentClass);
    props.SetVersion(options.targetVersion, actionScriptVersion == 3 ? 2 : 1);
    props.AddActionScriptProps(actionScriptVersion);
    props.AddPlayerProps(options.targetVersion);
    context_.Progress(1, kPrepared);
    if (context_.Cancelled()) return FlaExportResult::Cancelled;

    CFlaStreamBuffer page;
    SetStreamScriptFolder(page, outputFolder_);
    const bool pageWritten = WriteMainTimelineStream(page, root.Timeline());
    // The page's warnings are kept even if writing it failed, hence the copy before the check.
    warnings_.insert(warnings_.end(), page.warnings.begin(), page.warnings.end());
    if (!pageWritten || page.stream.Failed()) return Fail("the main timeline cannot be written: " + page.stream.Error());
    auto pageData = std::make_unique<CFlaStreamData>();
    pageData->data = page.stream.TakeBytes();
    if (!document.AddPage(std::move(pageData), 0, "")) return Fail(document.Error());

    ClassFileWriter classes(context_, outputFolder_, project);
    // The outcome is held back instead of returned at once, so that the folders and failures below
    // are collected first; ExportFla needs madeFolders_ to clean up after a failure.
    const bool passDone = SecondPass(components, root, document, classes);
    // A cancelled export keeps none of its class files: no more are written.
    if (!context_.Cancelled()) classes.WriteAs3Classes(movie);
    madeFolders_ = classes.MadeFolders();
    warnings_.insert(warnings_.end(), classes.Failures().begin(), classes.Failures().end());
    if (!passDone) return FlaExportResult::Failed;
    // SecondPass also returns true when a cancel or stop broke it off, so both are asked for again
    // before anything is saved.
    if (context_.Cancelled()) return FlaExportResult::Cancelled;
    // A stopped batch keeps no half-written document.
    if (context_.StopRequested()) return FlaExportResult::Stopped;

    // Save returns the reason for a failure; an empty string means success.
    if (std::string why = document.Save(path); !why.empty()) return Fail("cannot save " + path + ": " + why);
    project.SetProject(documentTitle_, options.targetVersion, outputFolder_);
    // The project is written for target version 7 and above, and only if it lists a file. If that
    // fails, the export still counts as exported and a warning is added.
    if (options.targetVersion >= 7) {
        project.AddCompileFile(documentTitle_);
        if (!project.GetRecentFiles().empty()) {
            projectWritten_ = project.Write();
            if (!projectWritten_) warnings_.push_back("cannot write the project file " + project.GetProjectFilePath());
        }
    }
    context_.Progress(2, 0);
    return FlaExportResult::Exported;
}

// Returns Failed so that a caller can store the reason and leave in one statement.
FlaExportResult CFLAExportCore::Fail(std::string reason)
{
    error_ = std::move(reason);
    return FlaExportResult::Failed;
}

} // namespace kvx
