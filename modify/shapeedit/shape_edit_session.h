// The headless core of the shape edit window: the document being edited,
// its undo list, the per-item bounds of first loads, the window's tool
// state and custom tool values, and the queueing of an edit as a pending
// shape replacement (shape file, preview movie and object file).
#pragma once

#include "modify/shapeedit/edit_document.h"
#include "modify/shapeedit/edit_history.h"
#include "model/value/rect.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvx {

class CSWFParse;
class CSWFTag;
class ShapeEditSink;

// Command ids and tool codes the window and its session share.
namespace shapeedit {
inline constexpr int32_t kSelectCommand = 40170;
inline constexpr int32_t kFillCommand = 40066;
inline constexpr int32_t kStrokeCommand = 40065;
inline constexpr int32_t kSelectTool = 35;
inline constexpr int32_t kFillTool = 30;
inline constexpr int32_t kStrokeTool = 29;
inline constexpr int32_t kShowCommand = 5;  // SW_SHOW
inline constexpr int32_t kHideCommand = 0;  // SW_HIDE
inline constexpr const char* kShapeFilePrefix = "~tmpzls";
inline constexpr const char* kPreviewPrefix = "~tmp";
inline constexpr const char* kObjectFileSuffix = ".fcp";
} // namespace shapeedit

// A picture rectangle in whole pixels.
struct PixelBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

class ShapeEditSession {
public:
    // The files a queueing writes, for the write-fault hook of the tests.
    enum class QueuedFile { ShapeFile, PreviewMovie, ObjectFile };

    ShapeEditSession();
    ShapeEditSession(const ShapeEditSession&) = delete;
    ShapeEditSession& operator=(const ShapeEditSession&) = delete;

    void SetSink(ShapeEditSink* sink) { sink_ = sink; }
    // The folder of the three files (UTF-8); the private temporary folder
    // when empty.
    void SetTempFolder(std::string utf8Folder) { tempFolder_ = std::move(utf8Folder); }
    // The item whose character is edited, its record and the opened movie.
    void SetEditedItem(uint64_t item, const CSWFParse* movie, const CSWFTag* record);
    uint64_t EditedItem() const { return editedItem_; }
    const CSWFTag* EditedRecord() const { return editedRecord_; }

    // The record's shape as the main shape of an emptied document; the
    // item's first bounds are kept. False, the document empty, for no
    // record or one that gives no shape.
    bool LoadCharacter(const CSWFTag* record);
    // The document of a queued edit from "<preview>.fcp"; false, nothing
    // changed, unless both the preview and the object file exist.
    bool LoadFromFile(const std::string& previewPath);
    // True when there was nothing to queue or the edit was queued; false,
    // with no file left and nothing queued, when it could not be.
    bool QueueShapeReplacement();
    // The same, then an empty document for the next character.
    bool CommitAndClear();
    // Empties the document and the history; clears the modified flag.
    void ClearData();
    // The command the window was last given; hiding a shown window commits.
    // True when the command changes nothing, else the commit's result when
    // one ran (true otherwise).
    bool ShowEditor(int32_t command);
    int32_t ShownState() const { return shownState_; }

    // Reset: enabled with unsaved edits or a queued edit of the item.
    bool CanReset() const;
    // Drops the item's queued edit and loads its character again. False
    // when there is no edited record.
    bool Reset();

    // The undo list has a step or the modified flag is set.
    bool HasUnsavedEdits() const { return history_.CanUndo() || modified_; }
    void SetModified() { modified_ = true; }
    bool Modified() const { return modified_; }

    // Records one change of the frame clip (tools, commands).
    bool Change(const std::function<void(EditGroup&)>& change) { return history_.Change(document_.FrameClip(), change); }
    EditHistory& History() { return history_; }
    const EditHistory& History() const { return history_; }
    EditDocument& Document() { return document_; }
    const EditDocument& Document() const { return document_; }

    // The bounds of the item's first load; null when it was never loaded.
    const Rect* FirstBounds(uint64_t item) const;
    Rect ClipRect() const { return clipRect_; }

    int32_t CurrentTool() const { return currentTool_; }
    void SetCurrentTool(int32_t command) { currentTool_ = command; }
    // The drawing window changed its own tool (its tool code).
    void OnToolChanged(int32_t toolCode);

    int32_t customRadius = 7;         // pixels
    int32_t customStarPoints = 11;
    int32_t customPolygonSides = 11;

    // The folder of the session's temporary files; empty when there is none.
    std::string Folder() const;
    // Why the last queueing failed.
    const std::string& LastError() const { return error_; }

    // For tests: returning false from the hook makes that file's write fail.
    std::function<bool(QueuedFile)> writeFaultHook;

private:
    bool Queue(bool clearAfter);
    bool Fail(std::string why);
    bool WriteQueuedFiles(const std::string& zlsPath, const std::string& previewPath, const std::string& objectPath,
                          std::vector<uint8_t>& image);
    bool MayWrite(QueuedFile file) const { return !writeFaultHook || writeFaultHook(file); }
    void AfterLoad();

    EditDocument document_;
    EditHistory history_;
    ShapeEditSink* sink_ = nullptr;
    std::string tempFolder_;
    std::string error_;
    uint64_t editedItem_ = 0;
    const CSWFParse* movie_ = nullptr;
    const CSWFTag* editedRecord_ = nullptr;
    int32_t currentTool_ = shapeedit::kSelectCommand;
    std::unordered_map<uint64_t, Rect> boundsMap_;
    Rect clipRect_;
    bool modified_ = false;
    // What the last queueing handed the sink, to skip queueing it again.
    uint64_t queuedItem_ = 0;
    std::string queuedPreview_;
    std::vector<uint8_t> queuedImage_;
    int32_t shownState_ = shapeedit::kHideCommand;
};

// The ribbon zoom slider's position for a zoom factor (1.0 = 100 %): 95 at
// 1, 95 - (z - 1) x 5 above, 95 + (1 - z) / 0.05 x 2 below, truncated.
int32_t ZoomSliderPosition(float zoom);
// The picture rectangle of a character's twip bounds: each edge / 20,
// truncated.
PixelBox TwipsToPixels(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);
// The text a queued edit's preview entry keeps: the item's text without its
// final "*" (only that one character) when it ends in one.
std::u16string PreviewEntryText(std::u16string_view itemText);
// An item's text after queueing: " *" appended unless it ends in "*".
std::u16string MarkedItemText(std::u16string_view itemText);
// The caption path of an item: its texts from the root down joined by ">".
std::u16string JoinCaptionPath(const std::vector<std::u16string>& rootDown);

} // namespace kvx
