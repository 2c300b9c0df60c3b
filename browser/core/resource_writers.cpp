// The writers of the resource export by category: each names the file
// after the item and hands the resource to the movie layer's writers or to
// an authoring writer, and records what became of it.
#include "browser/core/checked_export.h"

#include "browser/core/authoring_writers.h"
#include "browser/core/character_text.h"
#include "browser/core/resource_tree.h"
#include "browser/core/resource_tree_host.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/overwrite_prompt.h"
#include "util/path_name.h"
#include "util/temp_folder.h"
#include "util/utf.h"

#include <cerrno>
#include <cstring>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// "image 5": the type name and the character id.
std::string Label(const CSWFTag& record) { return record.FormatLabel(true, false); }

std::string Utf8(std::u16string_view text) { return WideToNativeUtf8(text); }

} // namespace

// The counter lives in the tree and is read before it is raised, so the first item of a run that
// starts at 0 reports position 0 and the next one 1.
void CheckedResourceExport::StepProgress()
{
    const int position = tree_.exportProgress++;
    host_.ReportExportProgress(1, position);
}

// The item data is a variant, so an item that holds a frame, a script class or anything else but a
// tag gives null here rather than an error. Callers must test the result, as a stored pointer may
// be null too.
CSWFTag* CheckedResourceExport::RecordOf(TreeItemId item) const
{
    CSWFTag* const* record = std::get_if<CSWFTag*>(&tree_.GetItemData(item));
    return record ? *record : nullptr;
}

// Works as RecordOf does, but for items that hold a frame. An item never answers to both, since
// the variant holds one alternative at a time.
CSWFFrame* CheckedResourceExport::FrameOf(TreeItemId item) const
{
    CSWFFrame* const* frame = std::get_if<CSWFFrame*>(&tree_.GetItemData(item));
    return frame ? *frame : nullptr;
}

// The first call for a folder creates its empty set of names. The key is the folder's text as
// passed, so one folder spelled in two ways would get two separate sets.
UniqueFileNames& CheckedResourceExport::NamesIn(const std::string& folder) { return names_[folder]; }

// Claims the name as it builds the path, so it is called once for each file to be written. A
// second call with the same arguments is a second claim, not a lookup of the first.
std::string CheckedResourceExport::TargetPath(const std::string& folder, const std::string& stem,
                                              const std::string& extension)
{
    return (fs::path(folder) / NamesIn(folder).Claim(stem, extension)).string();
}

bool CheckedResourceExport::Inside(const std::string& path) const { return PathStaysInside(base_, path); }

// The entry starts as Failed with an empty reason, so a writer that returns early has already
// recorded its failure. The reference is to the newest entry, and the writer fills it in before
// another item begins.
ExportItemResult& CheckedResourceExport::Begin(TreeItemId item, std::string path)
{
    report_.items.push_back({item, tree_.GetItemText(item), std::move(path), ExportOutcome::Failed, {}});
    return report_.items.back();
}

// Decides between three outcomes. Success wins, then a refusal counter that has moved means a file
// was kept, and what is left is a failure. With 3 refusals before the write and 4 now, the item is
// Skipped; with 3 and still 3, it is Failed with the given reason or the default one.
void CheckedResourceExport::Finish(ExportItemResult& result, bool written, std::string reason,
                                   uint64_t refusalsBefore)
{
    if (written) {
        result.outcome = ExportOutcome::Written;
        result.reason.clear();
    } else if (OverwriteRefusalCount() != refusalsBefore) {
        Kept(result);
    } else {
        result.outcome = ExportOutcome::Failed;
        result.reason = reason.empty() ? "cannot write the file" : std::move(reason);
    }
}

// One declined file and a cancelled run both end as Skipped, and only the reason tells them apart.
void CheckedResourceExport::Kept(ExportItemResult& result)
{
    result.outcome = ExportOutcome::Skipped;
    result.reason = IsOverwriteRunCancelled() ? "the export was cancelled" : "the existing file was kept";
}

// The path of the result must be set before this is called. On a refusal the entry is completed
// here, so the caller only has to return.
bool CheckedResourceExport::Confirm(ExportItemResult& result)
{
    // Taken before the question is asked, so that Finish can see the counter move.
    const uint64_t refusals = OverwriteRefusalCount();
    if (ConfirmOverwriteFile(result.path)) return true;
    Finish(result, false, {}, refusals);
    return false;
}

// Expects the overwrite question to be settled already by Confirm. Finish gets the current refusal
// count, which cannot differ from what it reads itself, so an unsuccessful write here ends as
// Failed and not as Skipped.
void CheckedResourceExport::WriteTextFile(ExportItemResult& result, const std::string& text)
{
    // Cleared first, so that an error left by an earlier call is not reported as the cause of this
    // one.
    errno = 0;
    const bool written = WriteStringToFile(result.path, text, true);
    // Saved at once, because the string work and calls that follow may change errno.
    const int error = errno;
    Finish(result, written, error ? std::string("cannot write the file: ") + std::strerror(error) : std::string(),
           OverwriteRefusalCount());
}

// Runs the checks in a fixed order: the path, the writer, the overwrite question, then the write
// itself. The callback runs only when all of them pass, so costly work belongs inside it.
void CheckedResourceExport::WriteAuthoring(ExportItemResult& result, AuthoringFormat format,
                                           const std::function<bool(std::string& error)>& write)
{
    // The outcome is still Failed from Begin, so only the reason has to be filled in.
    if (!Inside(result.path)) {
        result.reason = "the file would lie outside the export folder";
        return;
    }
    // Tested before the overwrite question, so nobody is asked to replace a file that no writer is
    // there to produce.
    if (!writers_.IsAvailable(format)) {
        result.outcome = ExportOutcome::NotAvailable;
        result.reason = kWriterNotAvailable;
        return;
    }
    if (!Confirm(result)) return;
    std::string error;
    const bool written = write(error);
    Finish(result, written, std::move(error), OverwriteRefusalCount());
}

// Exactly one of record and frame must be given: a null record makes the code dereference the
// frame. The item is first exported as a small movie in the temporary folder, and the authoring
// writer then converts that movie into the target file.
void CheckedResourceExport::WriteFromMovie(ExportItemResult& result, AuthoringFormat format, const CSWFTag* record,
                                           const CSWFFrame* frame, MovieFileWriter write)
{
    WriteAuthoring(result, format, [&](std::string& error) {
        // A fresh name of the private folder, free again for the movie writer.
        const std::string movie = CreateTempFile(PrivateTempFolder(), "~tag_", ".swf");
        std::error_code ec;
        if (!movie.empty()) fs::remove(movie, ec);
        TwipsRect rect;
        // An empty name means no temporary file could be made, and then neither export is tried.
        const bool made = !movie.empty() && (record ? movie_->ExportTagAsSwf(movie, *record, rect, true)
                                                    : movie_->ExportTagAsSwf(movie, *frame, rect, true));
        // The member pointer selects the writer, such as WriteSvg or WriteFla. It runs only on a
        // finished movie, and its own error text passes through unchanged.
        const bool written = made && (writers_.*write)(movie, result.path, error);
        if (!made) error = "cannot write the movie the writer starts from";
        // Removes the temporary movie whether or not the conversion worked. The form with an error
        // code does not throw, even when there is no such file.
        fs::remove(movie, ec);
        return written;
    });
}

// Images, sounds and videos share this path, and the member pointer picks the movie's writer. That
// writer gets the folder instead of a finished path, because it chooses the file name itself and
// hands it back through result.path. The folder's name set goes along, so its names and those of
// TargetPath come from one place.
void CheckedResourceExport::ExportMedia(const std::string& folder, TreeItemId item, MediaWriter write)
{
    StepProgress();
    ExportItemResult& result = Begin(item);
    const CSWFTag* record = RecordOf(item);
    if (!record) return;
    // The count is taken before the writer runs, so a refusal during the call is recorded as
    // Skipped rather than as a failure.
    const uint64_t refusals = OverwriteRefusalCount();
    std::string error;
    const bool written = (movie_->*write)(folder, *record, {}, &result.path, &error, &NamesIn(folder));
    Finish(result, written, std::move(error), refusals);
}

void CheckedResourceExport::ExportImageFile(const std::string& folder, TreeItemId item)
{
    ExportMedia(folder, item, &CSWFBaseParse::ExportImage);
}

void CheckedResourceExport::ExportSoundFile(const std::string& folder, TreeItemId item)
{
    ExportMedia(folder, item, &CSWFBaseParse::ExportSound);
}

void CheckedResourceExport::ExportVideoFile(const std::string& folder, TreeItemId item)
{
    ExportMedia(folder, item, &CSWFBaseParse::ExportVideo);
}

void CheckedResourceExport::ExportSwf(const std::string& folder, TreeItemId item)
{
    StepProgress();
    const CSWFTag* record = RecordOf(item);
    // Without a record there is no label to name the file after, so no name is claimed and the
    // entry keeps an empty path.
    ExportItemResult& result = Begin(item, record ? TargetPath(folder, Label(*record), "swf") : std::string());
    if (!record || !Inside(result.path)) return;
    const uint64_t refusals = OverwriteRefusalCount();
    TwipsRect rect;
    Finish(result, movie_->ExportTagAsSwf(result.path, *record, rect, true), "cannot write the movie", refusals);
}

// A frame of the main timeline is "frameN.swf" on the movie's stage; one of
// a sprite "<sprite>_frameN.swf" on the sprite's bounds.
void CheckedResourceExport::ExportFrameSwf(const std::string& folder, TreeItemId item)
{
    StepProgress();
    const CSWFFrame* frame = FrameOf(item);
    const TreeItemId parent = tree_.GetParent(item);
    // The parent decides the case: the Frame category means the main timeline, while any other
    // parent has to hold the sprite's record.
    const bool mainTimeline = parent == tree_.GetCategoryItem(TreeCategory::Frame);
    const CSWFTag* sprite = mainTimeline ? nullptr : RecordOf(parent);
    ExportItemResult& result = Begin(item);
    if (!frame || (!mainTimeline && !sprite)) return;
    // Frame numbers count from 0 and file names from 1, so frame 0 gives "frame1". The sum is made
    // in 64 bits, so the highest 32-bit number does not wrap to 0.
    const std::string number = std::to_string(uint64_t(frame->frameNumber) + 1);
    const std::string stem =
        mainTimeline ? "frame" + number : Utf8(DisplayNameCut(tree_.GetItemText(parent))) + "_frame" + number;
    // Set only now, after the entry was begun, because the stem needs a valid frame. An item
    // rejected above is reported without a path and claims no name.
    result.path = TargetPath(folder, stem, "swf");
    if (!Inside(result.path)) return;
    const uint64_t refusals = OverwriteRefusalCount();
    TwipsRect rect;
    const bool written = mainTimeline ? movie_->ExportPlacementsAsMovie(result.path, *frame, rect, true)
                                      : movie_->ExportPlacementsAsMovie(result.path, *sprite, *frame, rect, true);
    Finish(result, written, "cannot write the movie", refusals);
}

void CheckedResourceExport::ExportTextFile(const std::string& folder, TreeItemId item)
{
    StepProgress();
    const CSWFTag* record = RecordOf(item);
    ExportItemResult& result = Begin(item, TargetPath(folder, Utf8(DisplayNameCut(tree_.GetItemText(item))), "txt"));
    // The checks run from left to right, so the user is asked only about a path inside the export
    // folder, and the text is built only once the answer is yes.
    if (!record || !Inside(result.path) || !Confirm(result)) return;
    WriteTextFile(result, CharacterText(*record));
}

void CheckedResourceExport::ExportSvg(const std::string& folder, TreeItemId item)
{
    StepProgress();
    const CSWFTag* record = RecordOf(item);
    ExportItemResult& result = Begin(item, record ? TargetPath(folder, Label(*record), "svg") : std::string());
    if (!record) return;
    // The path check and the overwrite question are left to WriteAuthoring, which WriteFromMovie
    // goes through.
    WriteFromMovie(result, AuthoringFormat::Svg, record, nullptr, &AuthoringWriters::WriteSvg);
}

void CheckedResourceExport::ExportShapeFile(const std::string& folder, TreeItemId item)
{
    StepProgress();
    const CSWFTag* record = RecordOf(item);
    ExportItemResult& result = Begin(item, record ? TargetPath(folder, Label(*record), "zls") : std::string());
    if (!record) return;
    // An item of another category stays Failed with this reason, and its file name has been
    // claimed by then.
    if (record->GetCategory() != ResourceCategory::Shape) {
        result.reason = "only shapes are written as shape files";
        return;
    }
    // The callback captures by reference, which holds because WriteAuthoring calls it before it
    // returns.
    WriteAuthoring(result, AuthoringFormat::ShapeFile,
                   [&](std::string& error) { return writers_.WriteShapeFile(*movie_, *record, result.path, error); });
}

void CheckedResourceExport::ExportSpriteHtml5(const std::string& folder, TreeItemId item)
{
    StepProgress();
    const CSWFTag* record = RecordOf(item);
    ExportItemResult& result = Begin(item, record ? TargetPath(folder, Label(*record), "html") : std::string());
    if (!record) return;
    // Unlike the SVG and FLA exports, this writer reads the loaded movie and the record directly,
    // so no temporary movie is made.
    WriteAuthoring(result, AuthoringFormat::SpriteHtml5,
                   [&](std::string& error) { return writers_.WriteSpriteHtml5(*movie_, *record, result.path, error); });
}

// The document is named after the item's text as shown ("frame 3.fla").
void CheckedResourceExport::ExportFla(const std::string& folder, TreeItemId item)
{
    StepProgress();
    const CSWFTag* record = RecordOf(item);
    ExportItemResult& result = Begin(item, TargetPath(folder, Utf8(tree_.GetItemText(item)), "fla"));
    if (!record) return;
    WriteFromMovie(result, AuthoringFormat::Fla, record, nullptr, &AuthoringWriters::WriteFla);
}

void CheckedResourceExport::ExportFrameFla(const std::string& folder, TreeItemId item)
{
    const CSWFFrame* frame = FrameOf(item);
    ExportItemResult& result = Begin(item, TargetPath(folder, Utf8(tree_.GetItemText(item)), "fla"));
    if (!frame) return;
    // The null record makes WriteFromMovie export the frame. Both pointers must not be null, which
    // the test above guarantees.
    WriteFromMovie(result, AuthoringFormat::Fla, nullptr, frame, &AuthoringWriters::WriteFla);
}

} // namespace kvx
