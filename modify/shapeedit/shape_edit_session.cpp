/*
 * Loads a character's shape or an earlier queued edit into the document, and turns unsaved edits
 * into three temporary files that are handed to the sink. The edited item, movie and record must
 * be set before a character is loaded or an edit queued. Each load empties the document and
 * history first and ends with nothing counted as unsaved. Queueing remembers the item, preview
 * path and document bytes it last handed over, so that repeated calls on an unchanged drawing
 * write nothing. The free functions at the end compute slider positions, pixel boxes and item
 * texts without any session state.
 */
#include "modify/shapeedit/shape_edit_session.h"

#include "model/shape/shape.h"
#include "modify/shapeedit/shape_edit_sink.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "util/file_io.h"
#include "util/temp_folder.h"

#include <filesystem>
#include <system_error>

namespace kvx {

namespace {

namespace fs = std::filesystem;

bool FileExists(const std::string& utf8Path)
{
    // With an error code the query does not throw for a path it cannot examine; such a path counts
    // as no file.
    std::error_code ignored;
    return fs::is_regular_file(fs::u8path(utf8Path), ignored);
}

void RemoveFile(const std::string& utf8Path)
{
    if (utf8Path.empty()) return;
    std::error_code ignored;
    fs::remove(fs::u8path(utf8Path), ignored);
}

} // namespace

ShapeEditSession::ShapeEditSession() = default;

// The movie and record are kept as plain pointers, not owned, and later loads, queueings and
// resets read them, so they must outlive that use or be set anew.
void ShapeEditSession::SetEditedItem(uint64_t item, const CSWFParse* movie, const CSWFTag* record)
{
    editedItem_ = item;
    movie_ = movie;
    editedRecord_ = record;
}

std::string ShapeEditSession::Folder() const
{
    return tempFolder_.empty() ? kvx::PrivateTempFolder() : tempFolder_;
}

const Rect* ShapeEditSession::FirstBounds(uint64_t item) const
{
    const auto found = boundsMap_.find(item);
    return found == boundsMap_.end() ? nullptr : &found->second;
}

void ShapeEditSession::AfterLoad()
{
    currentTool_ = shapeedit::kSelectCommand;
    history_.Clear();
    modified_ = false;
}

bool ShapeEditSession::LoadCharacter(const CSWFTag* record)
{
    if (!record) return false;
    ClearData();
    if (!movie_ || !document_.LoadShapeRecord(*movie_, *record)) return false;
    const Rect bounds = document_.FrameClip().GetBounds();
    // An entry already there is not overwritten, so the map keeps the item's first bounds while
    // the clip rectangle follows the present load.
    boundsMap_.try_emplace(editedItem_, bounds);
    clipRect_ = bounds;
    AfterLoad();
    return true;
}

bool ShapeEditSession::LoadFromFile(const std::string& previewPath)
{
    const std::string objectPath = previewPath + shapeedit::kObjectFileSuffix;
    // Both files are checked before anything is cleared, so a refusal leaves the current document
    // intact.
    if (!FileExists(previewPath) || !FileExists(objectPath)) return false;
    ClearData();
    std::vector<uint8_t> bytes;
    // A file that yields no document leaves the frame clip empty.
    if (ReadFileBytes(objectPath, bytes, UINT32_MAX)) document_.LoadFromBytes(bytes);
    // A queued edit may have grown past the character, so the clip comes from the first load and
    // not from the loaded document; without a first load it stays as it was.
    if (const Rect* first = FirstBounds(editedItem_)) clipRect_ = *first;
    AfterLoad();
    return true;
}

// Forgetting the queued preview path also disables the shortcut in Queue, so the next edit gets
// new files. The first bounds, clip rectangle and last error survive.
void ShapeEditSession::ClearData()
{
    document_.Clear();
    queuedPreview_.clear();
    queuedImage_.clear();
    history_.Clear();
    modified_ = false;
}

bool ShapeEditSession::QueueShapeReplacement()
{
    return Queue(false);
}

bool ShapeEditSession::CommitAndClear()
{
    return Queue(true);
}

// Stops at the first failure with the reason in error_; files already written are left for Queue
// to remove.
bool ShapeEditSession::WriteQueuedFiles(const std::string& zlsPath, const std::string& previewPath,
                                        const std::string& objectPath, std::vector<uint8_t>& image)
{
    // The whole drawing, as the canvas shows it: the character's own shape
    // stays under what was drawn or imported over it.
    std::unique_ptr<zelShape> shape = document_.FlattenAll();
    if (!shape || shape->records.empty()) return Fail("the drawing has no shape");
    const bool files = document_.WithModel([&] {
        // Queue has emptied error_, so text found here comes from the writer and is kept; a
        // refusal by the hook leaves it empty and gets the path message.
        if (!MayWrite(QueuedFile::ShapeFile) || !WriteShapeAsZls(*shape, zlsPath, &error_))
            return Fail(error_.empty() ? zlsPath + ": cannot be written" : error_);
        if (!MayWrite(QueuedFile::PreviewMovie) || !WriteShapeAsSwf(*shape, previewPath, &error_))
            return Fail(error_.empty() ? previewPath + ": cannot be written" : error_);
        return true;
    });
    if (!files) return false;
    // Taken again after flattening, so the bytes Queue remembers are the very ones in the object
    // file.
    image = document_.SaveToBytes();
    if (!MayWrite(QueuedFile::ObjectFile) || !WriteBufferToFile(objectPath, image.data(), image.size(), false))
        return Fail(objectPath + ": cannot be written");
    // The preview must be a movie the program can open.
    CSWFParse check;
    check.SetSourcePath(previewPath);
    if (!check.ParseFile(previewPath, false)) return Fail(previewPath + ": the preview movie cannot be read");
    return true;
}

// The constant false lets callers record the reason and leave in one statement.
bool ShapeEditSession::Fail(std::string why)
{
    error_ = std::move(why);
    return false;
}

bool ShapeEditSession::Queue(bool clearAfter)
{
    error_.clear();
    if (!HasUnsavedEdits()) return true;
    if (!editedItem_ || !editedRecord_) return Fail("no character is being edited");
    // A save settles pending edits several times; a drawing already queued
    // and still pending needs no new files.
    std::vector<uint8_t> image = document_.SaveToBytes();
    // Queueing without clearing leaves the history and modified flag set, so an unchanged drawing
    // comes here again and only the byte comparison reveals it. The sink is asked too, because the
    // queued edit may have been dropped or replaced since.
    if (!queuedPreview_.empty() && queuedItem_ == editedItem_ && image == queuedImage_ && sink_ &&
        sink_->QueuedPreviewPath(editedItem_) == queuedPreview_) {
        if (clearAfter) ClearData();
        return true;
    }
    const std::string folder = Folder();
    if (folder.empty()) return Fail("there is no temporary folder");
    const std::string zlsPath = kvx::CreateTempFile(folder, shapeedit::kShapeFilePrefix, ".zls");
    const std::string previewPath = kvx::CreateTempFile(folder, shapeedit::kPreviewPrefix, ".swf");
    // Derived from the preview's name because LoadFromFile finds the object file by adding the
    // same suffix.
    const std::string objectPath = previewPath.empty() ? std::string() : previewPath + shapeedit::kObjectFileSuffix;
    if (zlsPath.empty() || previewPath.empty() || !WriteQueuedFiles(zlsPath, previewPath, objectPath, image)) {
        // A failed queueing leaves none of its files behind.
        for (const std::string* path : {&zlsPath, &previewPath, &objectPath}) RemoveFile(*path);
        return false;
    }
    // Only shape records are replaced by shape files; anything else is
    // passed over, which still counts as done.
    if (editedRecord_->GetCategory() == ResourceCategory::Shape && sink_) {
        sink_->QueueShapeEdit(editedItem_, *editedRecord_, zlsPath, previewPath);
        // Remembered only once the sink has been given the edit, so a failed queueing can never
        // satisfy the shortcut above.
        queuedItem_ = editedItem_;
        queuedPreview_ = previewPath;
        queuedImage_ = std::move(image);
    }
    if (clearAfter) ClearData();
    return true;
}

// Going from shown to hidden commits; every other change of command selects the Select tool. The
// new state is stored even when the commit fails, so repeating the hide command returns true
// without another try.
bool ShapeEditSession::ShowEditor(int32_t command)
{
    if (command == shownState_) return true;
    bool result = true;
    if (shownState_ == shapeedit::kShowCommand && command == shapeedit::kHideCommand)
        result = CommitAndClear();
    else
        currentTool_ = shapeedit::kSelectCommand;
    shownState_ = command;
    return result;
}

bool ShapeEditSession::CanReset() const
{
    if (HasUnsavedEdits()) return true;
    // The sink is asked rather than queuedPreview_, which is empty after a commit that cleared the
    // document.
    return sink_ && editedItem_ && !sink_->QueuedPreviewPath(editedItem_).empty();
}

// The queued edit is dropped before the character is loaded again. The result says only that there
// was a record, not that the load gave a shape.
bool ShapeEditSession::Reset()
{
    if (!editedRecord_) return false;
    ClearData();
    if (sink_ && !sink_->QueuedPreviewPath(editedItem_).empty()) sink_->DropShapeEdit(editedItem_, *editedRecord_);
    LoadCharacter(editedRecord_);
    return true;
}

// Translates the drawing window's tool codes into command ids; an unlisted code keeps the current
// tool.
void ShapeEditSession::OnToolChanged(int32_t toolCode)
{
    switch (toolCode) {
    case shapeedit::kFillTool: currentTool_ = shapeedit::kFillCommand; break;
    case shapeedit::kStrokeTool: currentTool_ = shapeedit::kStrokeCommand; break;
    case shapeedit::kSelectTool: currentTool_ = shapeedit::kSelectCommand; break;
    default: break;
    }
}

// The position falls as the zoom grows: 2.0 gives 95 - 5 = 90, and 0.5 gives 95 + 10 * 2 = 115.
// The result is not limited to a slider range.
int32_t ZoomSliderPosition(float zoom)
{
    if (zoom == 1.0f) return 95;
    if (zoom > 1.0f) return int32_t(95 - (double(zoom) - 1) * 5);
    return int32_t(95 + (1 - double(zoom)) / 0.05 * 2);
}

// Takes both x edges before the y edges, unlike the box's order. Division truncates toward zero,
// so 30 twips give 1 and -30 give -1.
PixelBox TwipsToPixels(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    return {xmin / 20, ymin / 20, xmax / 20, ymax / 20};
}

std::u16string JoinCaptionPath(const std::vector<std::u16string>& rootDown)
{
    std::u16string path;
    for (size_t i = 0; i < rootDown.size(); ++i) {
        if (i) path += u'>';
        path += rootDown[i];
    }
    return path;
}

std::u16string PreviewEntryText(std::u16string_view itemText)
{
    // The space before the mark stays: "Shape *" becomes "Shape ".
    if (!itemText.empty() && itemText.back() == u'*') itemText.remove_suffix(1);
    return std::u16string(itemText);
}

std::u16string MarkedItemText(std::u16string_view itemText)
{
    std::u16string text(itemText);
    // The check keeps a repeated queueing from adding a second mark; an empty text becomes " *".
    if (text.empty() || text.back() != u'*') text += u" *";
    return text;
}

} // namespace kvx
