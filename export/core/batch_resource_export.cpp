/*
 * Writes the resources of one parsed movie into category folders and counts the results.
 * WriteResources walks the root's children, and ResourceWalk::Record picks a writer from the
 * category's format; the main timeline's frames follow, and scripts come last. ResourceWalk keeps
 * what the steps share: the file names claimed in each folder and the report. Cancellation is
 * polled between items, so the counts gathered so far are still returned. BatchExportResources
 * wraps the walk in a FileReplaceBatch and corrects the counts if the final commit fails.
 */
#include "export/core/batch_resource_export.h"

#include "appcore/folder_tree.h"
#include "appcore/lang_manager.h"
#include "as3/movie_abc_files.h"
#include "browser/core/authoring_writers.h"
#include "browser/core/character_text.h"
#include "browser/core/checked_export.h"
#include "export/core/batch_export_settings.h"
#include "export/core/batch_file_export.h"
#include "export/core/batch_script_export.h"
#include "export/core/flex_mxml_files.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/file_replace_batch.h"
#include "util/overwrite_prompt.h"
#include "util/path_name.h"
#include "util/unique_file_names.h"
#include "util/utf.h"

#include <filesystem>
#include <map>

namespace kvx {

namespace {

constexpr unsigned kResourceFolderFailed = 244;  // "Create Dir:%s Error!\n"

// The batch category of a record; none for frames.
int BatchCategoryOf(ResourceCategory category)
{
    // Stream sound heads share the Sound folder and its settings, and a category not listed here
    // lands in Misc. The -1 for frames must be tested before the value is used as an array index.
    switch (category) {
    case ResourceCategory::Shape: return int(BatchCategory::Shape);
    case ResourceCategory::MorphShape: return int(BatchCategory::MorphShape);
    case ResourceCategory::Image: return int(BatchCategory::Image);
    case ResourceCategory::Sound:
    case ResourceCategory::StreamSoundHead: return int(BatchCategory::Sound);
    case ResourceCategory::Video:
    case ResourceCategory::VideoStream: return int(BatchCategory::Video);
    case ResourceCategory::Font: return int(BatchCategory::Font);
    case ResourceCategory::Text: return int(BatchCategory::Text);
    case ResourceCategory::Sprite: return int(BatchCategory::Sprite);
    case ResourceCategory::Button: return int(BatchCategory::Button);
    case ResourceCategory::Frame: return -1;
    default: return int(BatchCategory::Misc);
    }
}

using W = ResourceWriter;

// The folder name comes from the language strings, so it follows the program's language.
// `category` indexes a table and must not be the -1 of BatchCategoryOf.
std::string CategoryFolder(const std::string& folder, int category)
{
    std::u16string name;
    LoadLangString(name, kCategoryNameIds[size_t(category)]);
    return folder + "/" + WideToNativeUtf8(name);
}

// One movie's walk: the folders' file names and the counts.
class ResourceWalk {
public:
    // Lives for one movie's walk and holds its arguments by reference only.
    ResourceWalk(const BatchExportSettings& settings, CMySWFParse& movie, AuthoringWriters& writers)
        : settings_(settings), movie_(movie), writers_(writers)
    {
    }

    // Checked before an item is started, not during it. Both sources count: the batch's own Cancel
    // and a Cancel given to an overwrite question.
    bool Stopped() const { return settings_.cancelRequested || IsOverwriteRunCancelled(); }

    // Writes one record in its category's format and counts it once. `category` must be a valid
    // index, and the caller has already made `folder`. Sprite frames, where enabled, follow the
    // sprite itself and are counted one by one.
    void Record(const CSWFTag& record, int category, const std::string& folder)
    {
        const std::string label = record.FormatLabel(true, true);
        const int format = settings_.categoryFormat[size_t(category)];
        // Frames and scripts have walks of their own.
        const ResourceWriter writer = CategoryWriter(TreeCategory(category), format);
        switch (writer) {
        case W::Swf: {
            const std::string path = Target(folder, label, "swf");
            TwipsRect rect;
            // Misc records are written without the question.
            Count((category == int(BatchCategory::Misc) || ConfirmOverwriteFile(path)) &&
                  movie_.ExportTagAsSwf(path, record, rect, true));
            break;
        }
        case W::ImageFile:
        case W::SoundFile:
        case W::VideoFile:
            // A stream-sound head without blocks holds no sound to write.
            if (record.GetCategory() == ResourceCategory::StreamSoundHead && record.Children().empty()) return;
            Count(WriteMedia(writer, folder, record, label));
            break;
        // The name is claimed as the argument is evaluated, before FromTempMovie asks about
        // overwriting, so a refused file still uses up its name within this walk.
        case W::Svg: Count(FromTempMovie(record, nullptr, Target(folder, label, "svg"), &AuthoringWriters::WriteSvg)); break;
        case W::Fla: Count(FromTempMovie(record, nullptr, Target(folder, label, "fla"), &AuthoringWriters::WriteFla)); break;
        // Passes false for `ask`, so Authoring puts no overwrite question for shape files; the
        // HTML5 sprite below passes true.
        case W::ShapeFile: Count(Authoring(Target(folder, label, "zls"), false, [&](const std::string& path, std::string& error) {
            return writers_.WriteShapeFile(movie_, record, path, error);
        })); break;
        case W::SpriteHtml5: Count(Authoring(Target(folder, label, "html"), true, [&](const std::string& path, std::string& error) {
            return writers_.WriteSpriteHtml5(movie_, record, path, error);
        })); break;
        case W::TextFile: Count(WriteText(folder, record)); break;
        // A format that maps to none of the writers above writes nothing and counts nothing, so it
        // cannot make the movie count as failed.
        default: return;
        }
        // The frames take the sprite's own format, SWF or FLA; a sprite exported as HTML5 gets
        // none. This runs whether or not the sprite's file was written, because Count does not
        // change the flow.
        if (category == int(BatchCategory::Sprite) && (writer == W::Swf || writer == W::Fla) && settings_.exportSpriteFrames)
            SpriteFrames(folder + "/" + SafePathComponent(label), record, writer == W::Fla);
    }

    // The main timeline's frames: "frame<n>.swf" or "frame<n>.fla".
    void MainFrames(const std::string& folder)
    {
        // Comes before the root test, so the folder is requested even for a movie without a root.
        EnsureFolderExists(folder, false);
        const CSWFSpriteTag* root = movie_.GetRoot();
        if (!root) return;
        // Any frame format that does not map to FrameFla is written as SWF.
        const bool fla = CategoryWriter(TreeCategory::Frame, settings_.categoryFormat[size_t(BatchCategory::Frame)]) ==
                         W::FrameFla;
        for (const auto& frame : root->Frames()) {
            if (Stopped()) return;
            // Frame numbers start at 0 and file names at 1: frameNumber 0 gives "frame1". Widening
            // before the addition keeps the largest value of a narrower type from wrapping to 0.
            const std::string stem = "frame" + std::to_string(uint64_t(frame->frameNumber) + 1);
            Frame(folder, stem, *frame, nullptr, fla);
        }
    }

    BatchResourceReport report;

private:
    // Gives a path not yet used in this walk. Names are tracked per folder, so "frame1.swf" can
    // exist in two sprites' folders, while two records with the same label in one folder get
    // different files. Each call claims a name, so call it once per file.
    std::string Target(const std::string& folder, const std::string& stem, const char* extension)
    {
        return folder + "/" + names_[folder].Claim(stem, extension);
    }

    // A refused overwrite question arrives here as false like a write error, so one kept file is
    // enough for ExportOneFile to return false.
    void Count(bool written) { ++(written ? report.written : report.notWritten); }

    // The movie layer builds the file name itself, so it gets the label and the folder's name set
    // instead of a finished path; its names then share one set with those from Target. Any writer
    // other than the image and sound ones is treated as video, so pass only the three media
    // writers.
    bool WriteMedia(ResourceWriter writer, const std::string& folder, const CSWFTag& record, const std::string& label)
    {
        UniqueFileNames& names = names_[folder];
        if (writer == W::ImageFile) return movie_.ExportImage(folder, record, label, nullptr, nullptr, &names);
        if (writer == W::SoundFile) return movie_.ExportSound(folder, record, label, nullptr, nullptr, &names);
        return movie_.ExportVideo(folder, record, label, nullptr, nullptr, &names);
    }

    // An authoring writer, after the overwrite question when `ask`.
    bool Authoring(const std::string& path, bool ask,
                   const std::function<bool(const std::string& path, std::string& error)>& write)
    {
        if (ask && !ConfirmOverwriteFile(path)) return false;
        // The writers require a place for their error text, but it is dropped here: the resource
        // leg reports such failures only through the count.
        std::string error;
        return write(path, error);
    }

    // The writers that start from a movie file get a temporary movie of the
    // record or the frame, removed afterwards.
    using MovieFileWriter = bool (AuthoringWriters::*)(const std::string& swfPath, const std::string& path,
                                                       std::string& error);
    // Asks first, so a refusal costs no temporary movie. With a frame given, the temporary movie
    // is made from that frame and `record` is not used.
    bool FromTempMovie(const CSWFTag& record, const CSWFFrame* frame, const std::string& path, MovieFileWriter write)
    {
        if (!ConfirmOverwriteFile(path)) return false;
        const std::string movie = frame ? WriteFrameToTempSwf(movie_, *frame) : WriteCharacterToTempSwf(movie_, record);
        std::string error;
        // An empty path means the temporary movie was not made; the writer is then skipped and the
        // file counts as not written.
        const bool written = !movie.empty() && (writers_.*write)(movie, path, error);
        // The temporary movie is removed whether the writer succeeded or not. A failing removal is
        // ignored and does not alter the result.
        std::error_code ec;
        if (!movie.empty()) std::filesystem::remove(movie, ec);
        return written;
    }

    // The record's text, named by its label cut before "(" without blanks.
    bool WriteText(const std::string& folder, const CSWFTag& record)
    {
        // Cutting the label can make the stems of different records equal; Target then keeps their
        // files apart.
        const std::string stem = WideToNativeUtf8(DisplayNameCut(NativeUtf8ToWide(record.FormatLabel(false, false))));
        const std::string path = Target(folder, stem, "txt");
        // The text is built only after the question is answered with yes, since && stops at a
        // refusal.
        return ConfirmOverwriteFile(path) && WriteStringToFile(path, CharacterText(record), true);
    }

    // SWF frames ask the overwrite question themselves.
    void Frame(const std::string& folder, const std::string& stem, const CSWFFrame& frame, const CSWFTag* sprite,
               bool fla)
    {
        // Dereferencing the root relies on the callers: frames are reached only from MainFrames,
        // after its null test, or from a sprite found among the root's children.
        if (fla) {
            Count(FromTempMovie(*movie_.GetRoot(), &frame, Target(folder, stem, "fla"), &AuthoringWriters::WriteFla));
            return;
        }
        const std::string path = Target(folder, stem, "swf");
        TwipsRect rect;
        // A sprite's frame goes to the overload that also takes the sprite; a null `sprite` means
        // the main timeline.
        Count(sprite ? movie_.ExportPlacementsAsMovie(path, *sprite, frame, rect, true)
                     : movie_.ExportPlacementsAsMovie(path, frame, rect, true));
    }

    // "Export Frames of Sprite": the sprite's frames in a folder of its own.
    void SpriteFrames(const std::string& folder, const CSWFTag& record, bool fla)
    {
        // Nothing is created for a record that is no sprite tag, for a sprite without frames, or
        // after a Cancel, so no empty folder is left behind in those cases.
        const auto* sprite = dynamic_cast<const CSWFSpriteTag*>(&record);
        if (!sprite || sprite->Frames().empty() || Stopped()) return;
        EnsureFolderExists(folder, false);
        for (const auto& frame : sprite->Frames()) {
            if (Stopped()) return;
            Frame(folder, "frame" + std::to_string(uint64_t(frame->frameNumber) + 1), *frame, sprite, fla);
        }
    }

    const BatchExportSettings& settings_;
    CMySWFParse& movie_;
    AuthoringWriters& writers_;
    // Keyed by folder path and kept for the whole walk. If two sprites end up with the same folder
    // name, their frames share one entry, and the second sprite's "frame1" gets another name
    // instead of replacing the first.
    std::map<std::string, UniqueFileNames> names_;
};

} // namespace

namespace {

// Returns the counts so far at each stop. Records come first, then frames, then scripts, and
// Stopped() is asked again before each stage.
BatchResourceReport WriteResources(const BatchExportSettings& settings, CMySWFParse& movie, const std::string& folder,
                                   AuthoringWriters& writers, const ScriptTextOptions& scriptOptions,
                                   const std::function<void(const std::u16string&)>& showError)
{
    ResourceWalk walk(settings, movie, writers);
    if (IsOverwriteRunCancelled()) return walk.report;
    // Without the movie's folder nothing can be written. The one count added here keeps the batch
    // from reporting the movie as exported.
    if (!EnsureFolderExists(folder, false)) {
        showError(FormatLangString(kResourceFolderFailed, {folder}));
        ++walk.report.notWritten;
        return walk.report;
    }
    const CSWFTag* root = movie.GetRoot();
    // A movie without a root gives an empty list, and the walk goes on to the later stages.
    for (const CSWFTag* record : root ? root->Children() : std::vector<CSWFTag*>{}) {
        if (walk.Stopped()) return walk.report;
        const int category = BatchCategoryOf(record->GetCategory());
        // The sign test has to come first: -1 cast to size_t would index far outside the array.
        if (category < 0 || !settings.categoryEnabled[size_t(category)]) continue;
        const std::string categoryFolder = CategoryFolder(folder, category);
        EnsureFolderExists(categoryFolder, false);
        walk.Record(*record, category, categoryFolder);
    }
    if (settings.categoryEnabled[size_t(BatchCategory::Frame)] && !walk.Stopped())
        walk.MainFrames(CategoryFolder(folder, int(BatchCategory::Frame)));
    // Values above 2 skip the whole script stage below, the MXML sources included, and count
    // nothing.
    const int scriptForm = settings.categoryFormat[size_t(BatchCategory::Action)];
    if (settings.categoryEnabled[size_t(BatchCategory::Action)] && !walk.Stopped() && scriptForm <= 2) {
        const std::string actionFolder = CategoryFolder(folder, int(BatchCategory::Action));
        // The classes' files and a Flex movie's MXML sources read the ABC
        // blocks once; they are made only when one of them reads them.
        const bool flex = movie.HasProductInfoRecord();
        // Bytecode form needs no class text, but a Flex movie in that form still gets abcFiles,
        // because its MXML export reads them. If neither applies, the vector stays empty and the
        // blocks are not parsed for it.
        const bool classText = movie.GetScriptVersion() == 2 && ScriptForm(scriptForm) != ScriptForm::Bytecode;
        std::vector<std::unique_ptr<AS3AbcFile>> abcFiles;
        if (flex || classText) abcFiles = MakeAbcFiles(movie);
        // Must run before the MXML export, which takes abcFiles over by move; the vector is not to
        // be used after that.
        BatchExportScripts(movie, abcFiles, actionFolder, ScriptForm(scriptForm), scriptOptions,
                           settings.cancelRequested, walk.report);
        // A movie built by Flex adds the MXML sources of its classes.
        if (flex && !walk.Stopped())
            ExportFlexMxmlFiles(actionFolder, movie, std::move(abcFiles), settings.cancelRequested, walk.report);
    }
    return walk.report;
}

} // namespace

// `files` has to exist before WriteResources starts, because the writers' replacements are
// gathered while it is alive. Commit also runs after a Cancel, so the files finished by then are
// still put in place.
BatchResourceReport BatchExportResources(const BatchExportSettings& settings, CMySWFParse& movie,
                                         const std::string& folder, AuthoringWriters& writers,
                                         const ScriptTextOptions& scriptOptions,
                                         const std::function<void(const std::u16string&)>& showError)
{
    // The movie's files replace the old ones together, synced once.
    FileReplaceBatch files;
    BatchResourceReport report = WriteResources(settings, movie, folder, writers, scriptOptions, showError);
    // A failed commit means none of the files may count as written: 5 written and 1 not written
    // become 0 and 6.
    if (!files.Commit()) {
        report.notWritten += report.written;
        report.written = 0;
    }
    return report;
}

} // namespace kvx
