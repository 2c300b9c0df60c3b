/*
 * Turns one queued movie file into output files. ExportOneFile parses the file into batchParser_,
 * runs the movie leg that settings_.kind selects, then the resource leg, and drops the parser at
 * the end. Legs check for an earlier Cancel first, then make the folder, then ask about an
 * existing target, and only then write. The overwrite answer in answer_ outlives a single file,
 * while fileNotes_ starts afresh with each one. Failures that end the file's export travel as
 * BatchExportError; others come back as a LegResult and, for some, a note.
 */
#include "export/core/batch_file_export.h"

#include "appcore/app_folders.h"
#include "appcore/app_identity.h"
#include "appcore/folder_tree.h"
#include "appcore/lang_manager.h"
#include "appcore/paths.h"
#include "appcore/temp_names.h"
#include "browser/core/unreadable_movie.h"
#include "export/core/batch_resource_export.h"
#include "export/core/export_fla.h"
#include "export/core/export_context_defaults.h"
#include "export/core/exporter_authoring_writers.h"
#include "exportkit/export_context.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/utf.h"
#include "web/flex/flex_export_task.h"
#include "web/flex/flex_project_writer.h"
#include "web/html5/html5_export.h"

#include <filesystem>

namespace kvx {

namespace {

constexpr unsigned kFolderFailed = 244;     // "Create Dir:%s Error!\n"
constexpr unsigned kNotFlex = 278;          // "Sorry, since this is a normal SWF file not FLEX …"
constexpr int kFlexVersion = 3;

// Only the last dot counts: "intro.v2.swf" gives "intro.v2". A name whose only dot comes first,
// such as ".swf", stays whole, so the result is not empty for a non-empty name.
std::string WithoutExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// An empty folder gives the bare name, not "/name", which would point at the root. "out" and
// "out/" both give "out/a.fla".
std::string InFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Parses the file into `movie`; throws code 4, with the reason an open
// gives, when it cannot.
void ParseOrThrow(CMySWFParse& movie, const std::string& name, const std::string& path)
{
    movie.SetSourceFileName(name);
    if (movie.ParseFile(path, false)) return;
    throw BatchExportError(BatchExportError::MovieNotParsed, path + ": " + movie.GetLoadError(),
                           FormatLangString(UnreadableMovieMessage(movie), {name}));
}

} // namespace

// The settings, the host and the prompt are kept by reference or pointer and must outlive this
// object. The callback given to the writers captures this and runs FillContext when called, so a
// dataFolder changed after construction still takes effect. A null prompt is allowed; see
// ConfirmTarget.
BatchFileExport::BatchFileExport(BatchExportSettings& settings, const FlaExportSettings& flaSettings,
                                 BatchExportHost& host, OverwritePrompt* prompt)
    : dataFolder(GetApplicationFolder()), settings_(settings), flaSettings_(flaSettings), host_(host), prompt_(prompt),
      writers_(std::make_unique<ExporterAuthoringWriters>(flaSettings, [this](ExportContext& context) { FillContext(context); }))
{
    // A batch opens nothing after each document.
    writers_->SetFlaRunSettings({0, 2});
}

// Defined here because the header only declares CMySWFParse and ExporterAuthoringWriters; the
// unique_ptr members need the complete types to delete them.
BatchFileExport::~BatchFileExport() = default;

bool BatchFileExport::ExportOneFile(const std::string& path, bool useSubFolder)
{
    // Only the notes are per file. answer_ is left alone so that "apply to all" and Cancel carry
    // over to the next file of the run.
    fileNotes_.clear();
    const std::string name = GetFileNameFromPath(path);
    const std::string folder = BatchMovieFolder(settings_.targetFolder, path, useSubFolder);
    CMySWFParse& movie = ParseBatchMovie(name, path);
    // Exported all the same: a warning, not a failure.
    if (!movie.GetCutShortWarning().empty()) AddFileNote(name, movie.GetCutShortWarning());
    // With a kind other than 1 or 2 no movie leg runs and this value stands, so the resource leg
    // alone decides the outcome.
    LegResult result = LegResult::Written;
    if (settings_.kind == 1) {
        // A movie without a product info record goes straight to FLA. One that has it may still
        // end as an FLA, because ExportMovieToFlex falls back when it finds no Flex application.
        result = flaSettings_.forceAllToFla || !movie.HasProductInfoRecord()
                     ? ExportMovieToFla(name, folder, movie)
                     : ExportMovieToFlex(name, folder, movie);
    } else if (settings_.kind == 2) {
        result = ExportMovieToHtml5(name, folder, path);
        // An unwritten page ends the file here, without resources. A skipped or failed FLA or Flex
        // leg does not: its resources are still exported, and the final result is false all the
        // same.
        if (result != LegResult::Written) return false;
    }
    if (settings_.cancelRequested) {
        host_.ParseProgress(2, 0);
        ReleaseBatchParser();
        return false;
    }
    bool resources = true;
    if (settings_.exportResources) {
        // The run has to be in scope while the resource writers ask their overwrite questions and
        // until IsOverwriteRunCancelled is read below.
        const ScopedOverwriteRun run(prompt_);
        const BatchResourceReport report =
            BatchExportResources(settings_, movie, folder, *writers_, scriptOptions,
                                 [this](const std::u16string& text) { fileNotes_.push_back(text); });
        resources = report.notWritten == 0;
        // A Cancel in the overwrite prompt there ends the batch as one here does.
        if (IsOverwriteRunCancelled()) answer_ = {OverwriteChoice::Cancel, true};
    }
    host_.ParseProgress(2, 0);
    // `movie` refers into batchParser_, so nothing may use it after this call.
    ReleaseBatchParser();
    return result == LegResult::Written && resources;
}

// The returned reference stays valid until the next ParseBatchMovie, a ReleaseBatchParser or a
// failing EnsureFolder. Parse progress reaches the host through a callback that captures this.
CMySWFParse& BatchFileExport::ParseBatchMovie(const std::string& name, const std::string& path)
{
    batchParser_ = std::make_unique<CMySWFParse>();
    batchParser_->SetProgressCallback([this](int stage, int value) { host_.ParseProgress(stage, value); });
    try {
        ParseOrThrow(*batchParser_, name, path);
    } catch (const BatchExportError&) {
        // Leaves BatchParser() null after a failure instead of pointing at a half-read movie; the
        // same exception then goes on to the caller.
        batchParser_.reset();
        throw;
    }
    return *batchParser_;
}

void BatchFileExport::ReleaseBatchParser() { batchParser_.reset(); }

// Failure releases the batch parser before throwing, so a caller that catches code 3 must not
// touch a movie reference it got from ParseBatchMovie.
void BatchFileExport::EnsureFolder(const std::string& folder)
{
    if (CreateFolderPath(folder)) return;
    // A user's Cancel stays requested: the run ends as asked.
    host_.ParseProgress(2, 0);
    ReleaseBatchParser();
    std::u16string message = FormatLangString(kFolderFailed, {folder});
    // The text ends its line itself; a summary or a box adds its own.
    while (!message.empty() && message.back() == u'\n') message.pop_back();
    throw BatchExportError(BatchExportError::FolderNotCreated, folder, std::move(message));
}

void BatchFileExport::AddFileNote(const std::string& name, const std::string& text)
{
    fileNotes_.push_back(NativeUtf8ToWide(name + ": " + text));
}

// The order of the tests matters. Cancel refuses even a target that does not exist yet; a free
// path needs no question; and an "apply to all" answer is reused without asking. Without a prompt
// the initial Overwrite answer stands, so existing targets are replaced. A refusal for one file
// only is replaced by the next answer.
bool BatchFileExport::ConfirmTarget(const std::string& path)
{
    if (answer_.answer == OverwriteChoice::Cancel) return false;
    if (!PathExistsAnsi(path)) return true;
    if (!answer_.applyToAll && prompt_) answer_ = prompt_->Ask(path);
    return answer_.answer == OverwriteChoice::Overwrite;
}

// The callbacks capture the context by reference, so it must stay where it is and outlive them.
// They only ever raise its cancel flag, so a Cancel once seen by the writer is not taken back by
// them.
void BatchFileExport::FillContext(ExportContext& context)
{
    FillContextDefaults(context, dataFolder);
    context.summary = [](std::string_view) {};
    // The progress dialog's Cancel reaches a running writer at its next step.
    context.cancel = settings_.cancelRequested.load();
    context.progress = [this, &context](int stage, int value) {
        if (settings_.cancelRequested) context.cancel = true;
        host_.ExportProgress(stage, value);
    };
    context.keepAlive = [this, &context] {
        if (settings_.cancelRequested) context.cancel = true;
    };
}

// "intro.swf" exported to "out" gives "out/intro.fla". The Cancel test comes before EnsureFolder
// so that a cancelled run makes no further folders.
LegResult BatchFileExport::ExportMovieToFla(const std::string& name, const std::string& folder, const CSWFParse& movie)
{
    if (OverwriteCancelled()) return LegResult::Skipped;
    EnsureFolder(folder);
    const std::string target = InFolder(folder, WithoutExtension(name) + ".fla");
    if (!ConfirmTarget(target)) return LegResult::Skipped;
    ExportContext context;
    FillContext(context);
    CExportFLA exporter(context, flaSettings_);
    exporter.UseMovieVersionOnce();
    // A batch shows nothing after each document.
    if (exporter.ExportMovie(movie, target, nullptr)) return LegResult::Written;
    // A cancelled export is reported as Failed too, but leaves no note, since the user knows why
    // it stopped.
    if (!exporter.Cancelled() && !exporter.Error().empty()) AddFileNote(name, exporter.Error());
    return LegResult::Failed;
}

// FindFlexApplication fills the task and decides whether the movie can become a Flex project. If
// it cannot, a batch writes an FLA instead, while the single-movie export warns and throws code 6
// without a message.
LegResult BatchFileExport::ExportMovieToFlex(const std::string& name, const std::string& folder, CMySWFParse& movie,
                                             bool singleMovie)
{
    if (OverwriteCancelled()) return LegResult::Skipped;
    CFlexExportTask task;
    if (!FindFlexApplication(task, movie)) {
        if (!singleMovie) return ExportMovieToFla(name, folder, movie);
        // Told, not asked: the user exports the FLA from the dialog.
        std::u16string sorry;
        LoadLangString(sorry, kNotFlex);
        host_.ShowWarning(sorry);
        throw BatchExportError(BatchExportError::NoFlexApplication, name);
    }
    EnsureFolder(folder);
    // The project goes into a folder of its own: "intro.swf" becomes "~intro" under the target
    // folder, and the overwrite question is asked about that folder.
    const std::string project = "~" + WithoutExtension(name);
    if (!ConfirmTarget(InFolder(folder, project))) return LegResult::Skipped;
    ExportContext context;
    FillContext(context);
    CFlexProjectWriter writer;
    const bool written = writer.ExportProject(task, context, folder, project, kFlexVersion, false);
    // The single movie's project folder is a new one: a cancel leaves none of it.
    if (singleMovie && !written && context.Cancelled()) DeleteFolderTree(writer.SourceFolder().parent_path().string());
    host_.ExportProgress(2, 0);
    return written ? LegResult::Written : LegResult::Failed;
}

// Works from the file at sourcePath, not from the parsed batch movie, which is why no parser is
// passed in.
LegResult BatchFileExport::ExportMovieToHtml5(const std::string& name, const std::string& folder,
                                              const std::string& sourcePath)
{
    if (OverwriteCancelled()) return LegResult::Skipped;
    EnsureFolder(folder);
    const std::string target = InFolder(folder, WithoutExtension(name) + ".html");
    if (!ConfirmTarget(target)) return LegResult::Skipped;
    ExportContext context;
    FillContext(context);
    return ExportHtml5Movie(context, sourcePath, target) ? LegResult::Written : LegResult::Failed;
}

// An empty result covers both failures: no temporary name could be had, or the movie was not
// written. Callers test for it before using or removing the file.
std::string WriteCharacterToTempSwf(CSWFParse& movie, const CSWFTag& record)
{
    const std::string path = MakeUniqueFileName({}, "~tmp", "swf");
    TwipsRect rect;
    return !path.empty() && movie.ExportTagAsSwf(path, record, rect, true) ? path : std::string();
}

std::string WriteFrameToTempSwf(CSWFParse& movie, const CSWFFrame& frame)
{
    const std::string path = MakeUniqueFileName({}, "~tmp", "swf");
    TwipsRect rect;
    return !path.empty() && movie.ExportPlacementsAsMovie(path, frame, rect, true) ? path : std::string();
}

// There are three outcomes: null for a missing file, also when the existence check itself fails;
// an exception for an unreadable one; otherwise a movie the caller owns, independent of any batch
// parser.
std::unique_ptr<CMySWFParse> OpenMovieForExport(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    auto movie = std::make_unique<CMySWFParse>();
    ParseOrThrow(*movie, GetFileNameFromPath(path), path);
    return movie;
}

} // namespace kvx
