/*
 * Ties the editing session, the canvas and the commands together. Menu, accelerator and ribbon
 * commands arrive in RunCommand, which acts on the session or the canvas, repaints and sends
 * EVT_SHAPE_EDIT_CHANGED; StateOf answers the matching enable and check questions. Canvas and
 * session are kept in step: the canvas holds the tool at work, selection and edited path, the
 * session the current command and the drawing. Selection and path refer into the drawing, so the
 * view is reset when the drawing is replaced. Edits start a timer that rebuilds the nested-group
 * menu later.
 */
#include "shapeedit/shape_edit_window.h"

#include "appcore/lang_manager.h"
#include "appui/message_box.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "controls/custom_setting_dialog.h"
#include "swf/parse/swf_tag.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <memory>

namespace kvx {

// Sent by NotifyChanged with this window as its object; listeners must bind to the window itself,
// since the event does not travel to the parents.
wxDEFINE_EVENT(EVT_SHAPE_EDIT_CHANGED, wxCommandEvent);

namespace {

using namespace shapeedit_ids;

constexpr int kGroupLabelString = 48;
constexpr int kPasteIntoItselfString = 49;
constexpr int kOpenFilterString = 73;
constexpr int kSaveFilterString = 76;
constexpr int kImportFailedString = 410;
constexpr int kExportFailedString = 411;
constexpr int kTimerId = 1;
// The two results of PasteItems that Paste reacts to; other values pass without a message.
constexpr int32_t kPasteDone = 0;
constexpr int32_t kPasteIntoItself = 3;

// The shape edit window's own clipboard format.
const wxDataFormat& ClipboardFormat()
{
    // Built on first use and kept, so the format is not registered before the toolkit runs, and
    // copy, paste and the state check share one object.
    static const wxDataFormat format("application/x-korvex-shape-edit");
    return format;
}

// Every command id the window answers, group menu entries apart.
constexpr int kCommandIds[] = {kSelect, kLasso, kSubselect, kTransform, kHand, kFill, kStroke, kGradientTransform,
                               kEyedropper, kPen, kAddAnchor, kDeleteAnchor, kPenButton, kToolList, kLayout, kBrush,
                               kErase, kSelectAll, kDelete, kUndo, kRedo, kCut, kCopy, kPaste, kGroup, kUngroup,
                               kEditGrouped, kEditShape, kImport, kExport, kReset};

// An MFC filter ("text|pattern|...||") as wx takes it.
wxString WxFilter(unsigned id)
{
    // Strips the closing bars, which wx would read as further empty parts: "Text|*.x||" becomes
    // "Text|*.x".
    std::u16string text;
    LoadLangString(text, id);
    while (!text.empty() && text.back() == u'|') text.pop_back();
    return kvx::ToWx(text);
}

// The designation path written in a group label. A label without a path and one whose path does
// not parse both give an empty vector, which callers take as "nothing to do".
std::vector<size_t> PathOfLabel(const std::u16string& label)
{
    const std::string path = GroupLabelToPath(label);
    if (path.empty()) return {};
    return ParseDesignationPath(path).value_or(std::vector<size_t>{});
}

} // namespace

ShapeEditWindow::ShapeEditWindow(wxWindow* parent) : wxPanel(parent, wxID_ANY), timer_(this, kTimerId)
{
    // The canvas works on this window's session by reference; as a child window it is deleted by
    // wx.
    canvas_ = new ShapeEditCanvas(this, session_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas_, 1, wxEXPAND);
    SetSizer(sizer);

    // The canvas reports through these hooks: a tool change goes to the session, a zoom change
    // moves the slider position, and a change of the data starts the timer for the group menu.
    canvas_->onToolChanged = [this](int32_t tool) { session_.OnToolChanged(tool); };
    canvas_->onZoomChanged = [this] { zoomSlider_ = ZoomSliderPosition(canvas_->Zoom()); };
    canvas_->onDataChanged = [this] { StartTimer(); };
    session_.SetCurrentTool(kSelect);
    canvas_->StartTool(ToolSelect, 0);
    LoadLangString(groupLabel_, kGroupLabelString);

    // Asks for a custom tool value, starting from the given one; no value means the dialog was
    // cancelled.
    customDialog = [this](int32_t mode, int32_t value) -> std::optional<int32_t> {
        CustomSettingDialog dialog(this);
        dialog.SetValue(mode, value);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return int32_t(dialog.GetValue());
    };
    // Returns the chosen path as UTF-8, or an empty string when cancelled, which is what Import
    // and Export test for.
    chooseFile = [this](bool save, const std::u16string& filter, const std::string& name) {
        wxFileDialog dialog(this, TranslatedText(save ? u"Export" : u"Import"), wxString(), wxString::FromUTF8(name),
                            kvx::ToWx(filter),
                            save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        return dialog.ShowModal() == wxID_OK ? std::string(dialog.GetPath().utf8_str()) : std::string();
    };

    // This is the class's own Bind(int), which hides the wx one; that is why the wx calls name
    // wxPanel or another object explicitly.
    for (int id : kCommandIds) Bind(id);
    wxPanel::Bind(wxEVT_TIMER, &ShapeEditWindow::OnTimer, this, kTimerId);
    // The keys raise the same menu events as the ribbon, so they pass through OnMenu and
    // RunCommand too.
    const wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'Z', kUndo}, {wxACCEL_CTRL, 'Y', kRedo},
                                       {wxACCEL_CTRL, 'X', kCut},  {wxACCEL_CTRL, 'C', kCopy},
                                       {wxACCEL_CTRL, 'V', kPaste}, {wxACCEL_CTRL, 'A', kSelectAll}};
    SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));
    canvas_->Bind(wxEVT_CHAR_HOOK, &ShapeEditWindow::OnCharHook, this);
    // Presses and releases on the canvas select, draw and move; the listeners
    // hear of it once the canvas is done with the event.
    const auto notifyAfter = [this](wxMouseEvent& event) {
        event.Skip();
        // wx calls handlers bound later first, so this one runs before the canvas has acted. A
        // direct call would report the state from before the click; CallAfter waits until the
        // event is finished.
        CallAfter(&ShapeEditWindow::NotifyChanged);
    };
    canvas_->Bind(wxEVT_LEFT_DOWN, notifyAfter);
    canvas_->Bind(wxEVT_LEFT_UP, notifyAfter);
    canvas_->Bind(wxEVT_LEFT_DCLICK, notifyAfter);
    // Another program may have changed the clipboard meanwhile.
    canvas_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        // Forgets the cached answer; StateOf looks at the clipboard again when it is next asked
        // about Paste.
        canPaste_.reset();
        event.Skip();
    });
    if (wxWindow* top = wxGetTopLevelParent(this)) top->Bind(wxEVT_ACTIVATE, &ShapeEditWindow::OnActivate, this);
}

void ShapeEditWindow::NotifyChanged()
{
    wxCommandEvent event(EVT_SHAPE_EDIT_CHANGED, GetId());
    event.SetEventObject(this);
    // Only the window's own listeners: the parents have no use for it.
    GetEventHandler()->ProcessEventLocally(event);
}

// For changes that did not come through RunCommand or the canvas: does the repaint, the delayed
// menu rebuild and the notice that those would have done.
void ShapeEditWindow::DrawingChangedOutside()
{
    canvas_->Refresh(false);
    StartTimer();
    NotifyChanged();
}

void ShapeEditWindow::OnActivate(wxActivateEvent& event)
{
    canPaste_.reset();
    event.Skip();
}

ShapeEditWindow::~ShapeEditWindow()
{
    timer_.Stop();
}

// Gives one command id both its handlers, so each id in the list is run by OnMenu and has its
// state set by OnUpdate.
void ShapeEditWindow::Bind(int id)
{
    wxPanel::Bind(wxEVT_MENU, &ShapeEditWindow::OnMenu, this, id);
    wxPanel::Bind(wxEVT_UPDATE_UI, &ShapeEditWindow::OnUpdate, this, id);
}

void ShapeEditWindow::OnMenu(wxCommandEvent& event)
{
    // An id that RunCommand does not know is passed on, so that a parent can still answer it.
    if (!RunCommand(event.GetId())) event.Skip();
}

void ShapeEditWindow::OnUpdate(wxUpdateUIEvent& event)
{
    const CommandState state = StateOf(event.GetId());
    event.Enable(state.enabled);
    // Not every control that asks can show a check, so the check is set only where it has a
    // meaning.
    if (event.IsCheckable()) event.Check(state.checked);
    // The hand tool stays on only while it is the current tool.
    if (event.GetId() == kHand && !state.checked) canvas_->Pan(false);
}

void ShapeEditWindow::OnTimer(wxTimerEvent&)
{
    // Stopped before the rebuild, so one start leads to one rebuild.
    timer_.Stop();
    RebuildGroupMenu();
}

void ShapeEditWindow::OnCharHook(wxKeyEvent& event)
{
    // While the left button is down the drawing window sees the key first.
    if (wxGetMouseState().LeftIsDown()) canvas_->OnKeyDown(event.GetKeyCode());
    // Delete also works mid-drag; the group menu follows.
    if (event.GetKeyCode() == WXK_DELETE) {
        // Delete is run here directly and the key is not passed on, so it does not reach the
        // canvas a second time as an ordinary key.
        RunCommand(kDelete);
        return;
    }
    event.Skip();
}

void ShapeEditWindow::SetEditedItem(uint64_t item, const CSWFParse* movie, const CSWFTag* record)
{
    session_.SetEditedItem(item, movie, record);
}

// Brings view, tool, galleries and menu to a fresh start after the session has taken new data. The
// clip rectangle is set before the zoom, so that the zoom works on the new drawing's extent, and
// the group menu is rebuilt at once without waiting for the timer.
void ShapeEditWindow::AfterLoad()
{
    canvas_->ResetView();
    canvas_->StartTool(ToolSelect, 0);
    session_.SetCurrentTool(kSelect);
    ClearToolGallery();
    canvas_->SetClipRect(session_.ClipRect());
    ZoomToActualSize();
    RebuildGroupMenu();
    NotifyChanged();
}

bool ShapeEditWindow::LoadCharacter(const CSWFTag* record)
{
    // Done before the session replaces the drawing, because selection and edited path refer to the
    // old one. A failed load therefore also ends group editing, and the repaint below runs in both
    // cases.
    canvas_->ResetView();
    const bool loaded = session_.LoadCharacter(record);
    if (loaded) AfterLoad();
    canvas_->Refresh(false);
    return loaded;
}

bool ShapeEditWindow::LoadFromFile(const std::string& previewPath)
{
    // Unlike LoadCharacter, a failure here leaves selection and group editing as they were.
    if (!session_.LoadFromFile(previewPath)) return false;
    AfterLoad();
    return true;
}

bool ShapeEditWindow::CommitAndClear()
{
    // The view lets go of the drawing before the session commits and clears it.
    canvas_->ResetView();
    const bool done = session_.CommitAndClear();
    canvas_->Refresh(false);
    NotifyChanged();
    return done;
}

bool ShapeEditWindow::ShowEditor(int32_t command)
{
    const bool wasShown = session_.ShownState() == shapeedit::kShowCommand;
    // Asking for the state already shown succeeds and changes nothing, not even the tool.
    if (command == session_.ShownState()) return true;
    // Checked against the state before the session switches; only a real step from shown to hidden
    // drops selection and group editing.
    if (wasShown && command == shapeedit::kHideCommand) canvas_->ResetView();
    const bool result = session_.ShowEditor(command);
    // Each showing begins with the select tool and without marks in the tool list and layout
    // galleries.
    if (command == shapeedit::kShowCommand) {
        canvas_->StartTool(ToolSelect, 0);
        session_.SetCurrentTool(kSelect);
        if (clearGallery) {
            clearGallery(kToolList);
            clearGallery(kLayout);
        }
    }
    Show(command == shapeedit::kShowCommand);
    return result;
}

void ShapeEditWindow::ClearData()
{
    canvas_->ResetView();
    session_.ClearData();
    canvas_->Refresh(false);
    NotifyChanged();
}

void ShapeEditWindow::SetBackColor(uint8_t red, uint8_t green, uint8_t blue)
{
    canvas_->SetBackColor(red, green, blue);
}

void ShapeEditWindow::ZoomBy(float factor)
{
    // The zoom keeps to the middle of the whole drawing, not of the part in view. The sum is taken
    // in 64 bits, since two large coordinates can exceed 32 bits: 2000000000 and 2100000000 add up
    // to 4100000000, while their middle, 2050000000, fits again.
    const Rect bounds = session_.Document().FrameClip().GetBounds();
    canvas_->ZoomByCenter(factor, int32_t((int64_t(bounds.left) + bounds.right) / 2),
                          int32_t((int64_t(bounds.top) + bounds.bottom) / 2));
}

void ShapeEditWindow::ClearToolGallery()
{
    if (clearGallery) clearGallery(kToolList);
}

// Starts a canvas tool for a command. StartTool reports through onToolChanged to the session, so
// SetCurrentTool comes after it and has the last word on which button counts as current. Several
// tools can share a command, as the lasso does with Select.
void ShapeEditWindow::SetTool(int32_t command, int32_t tool, int32_t parameter)
{
    canvas_->StartTool(tool, parameter);
    session_.SetCurrentTool(command);
    ClearToolGallery();
}

// The group the canvas edits, looked up anew by its path at each call; an empty path means the
// frame clip itself. The result can be null, so callers test it, and it should not be kept across
// an edit.
EditGroup* ShapeEditWindow::EditedGroup() const
{
    return GroupAtPath(const_cast<ShapeEditSession&>(session_).Document().FrameClip(), canvas_->EditPath());
}

// Runs a command and returns whether it was known. Known commands end in the shared repaint and
// notice, even when a dialog was cancelled. The gallery commands have no case here, since they
// need an item number and come in through the On...Item methods.
bool ShapeEditWindow::RunCommand(int id)
{
    EditSelection& selection = canvas_->Selection();
    // A copy, so the path handed to the edit commands stays the same whatever the canvas does with
    // its own meanwhile.
    const std::vector<size_t> path = canvas_->EditPath();
    switch (id) {
    case kSelect: SetTool(kSelect, ToolSelect, 0); break;
    case kLasso: SetTool(kSelect, ToolLasso, 2); break;
    case kSubselect: SetTool(kSubselect, ToolSubselect, 1); break;
    case kTransform: SetTool(kTransform, ToolTransform, 1); break;
    // Panning is a flag beside the canvas tool, not a tool started with StartTool. OnUpdate
    // switches it off again once another command has become current.
    case kHand:
        canvas_->Pan(true);
        session_.SetCurrentTool(kHand);
        ClearToolGallery();
        break;
    case kFill: SetTool(kFill, ToolFill, 0); break;
    case kStroke: SetTool(kStroke, ToolStroke, 0); break;
    case kGradientTransform: SetTool(kGradientTransform, ToolGradientTransform, 0); break;
    case kEyedropper: SetTool(kEyedropper, ToolEyedropper, 0); break;
    case kPen: case kAddAnchor: case kDeleteAnchor:
        // Remembered so that the pen button later starts, and the ribbon pictures, the pen tool
        // used last.
        penButtonTool_ = id;
        SetTool(kPenButton, id == kPen ? ToolPen : id == kAddAnchor ? ToolAddAnchor : ToolDeleteAnchor, 0);
        break;
    case kPenButton:
        SetTool(kPenButton, penButtonTool_ == kPen ? ToolPen : penButtonTool_ == kAddAnchor ? ToolAddAnchor : ToolDeleteAnchor, 0);
        break;
    case kSelectAll:
        if (EditGroup* group = EditedGroup()) selection = SelectAllItems(*group);
        SetTool(kSelect, ToolSelect, 0);
        break;
    case kDelete:
        DeleteItems(session_, path, selection);
        SetTool(kSelect, ToolSelect, 0);
        StartTimer();
        break;
    // The selected items may no longer exist, or may be others, once the history has moved, so the
    // selection is emptied. Redo does the same.
    case kUndo: session_.History().Undo(); selection.items.clear(); StartTimer(); break;
    case kRedo: session_.History().Redo(); selection.items.clear(); StartTimer(); break;
    case kCut: Copy(true); StartTimer(); break;
    case kCopy: Copy(false); break;
    case kPaste: Paste(); break;
    case kGroup: GroupItems(session_, path, selection); StartTimer(); break;
    case kUngroup: UngroupItems(session_, path, selection); StartTimer(); break;
    case kEditGrouped:
        canvas_->EditSelComponent();
        session_.SetCurrentTool(kSelect);
        ClearToolGallery();
        break;
    case kEditShape:
        canvas_->ExitComponentEdit();
        session_.SetCurrentTool(kSelect);
        ClearToolGallery();
        break;
    case kImport: Import(); break;
    case kExport: Export(); break;
    case kReset:
        // The view is reset whether or not the session can restore its data; the full fresh start
        // follows only on success.
        canvas_->ResetView();
        if (session_.Reset()) AfterLoad();
        break;
    default: return false;
    }
    canvas_->Refresh(false);
    NotifyChanged();
    return true;
}

// Answers for the ribbon, the update events and the layout click. It is asked often, so it reads
// existing state and caches the one costly answer, that for Paste.
ShapeEditWindow::CommandState ShapeEditWindow::StateOf(int id) const
{
    const int32_t current = session_.CurrentTool();
    const EditGroup* group = EditedGroup();
    const EditSelection& selection = canvas_->Selection();
    switch (id) {
    // Tools can always be chosen and are checked while their command is the current one.
    case kSelect: case kSubselect: case kTransform: case kHand: case kFill: case kStroke: case kGradientTransform:
    case kEyedropper: case kPenButton: case kToolList: case kBrush: case kErase:
        return {true, current == id};
    case kLayout: case kDelete: return {!selection.Empty(), false};
    case kUndo: return {session_.History().CanUndo(), false};
    case kRedo: return {session_.History().CanRedo(), false};
    case kCut: case kCopy: return {!selection.Empty(), false};
    case kPaste:
        // The clipboard is opened only when no answer is cached. If it cannot be locked, the
        // answer is no and stays so until the cache is reset by a copy, a focus change or an
        // activation.
        if (!canPaste_) {
            wxClipboardLocker locker;
            canPaste_ = !!locker && wxTheClipboard->IsSupported(ClipboardFormat());
        }
        return {*canPaste_, false};
    case kGroup: return {CanGroupItems(selection), false};
    case kUngroup: return {group && CanUngroupItems(*group, selection), false};
    // Follows the menu as last built, so after an edit it can lag behind the drawing until the
    // timer fires.
    case kEditGrouped: return {!groupMenu_.empty(), false};
    case kEditShape: return {canvas_->EditingComponent(), false};
    case kReset: return {session_.CanReset(), false};
    default: return {true, false};
    }
}

void ShapeEditWindow::OnToolListItem(int32_t n)
{
    // The custom values travel in a plain struct that the chooser may change, and are then stored
    // in the session for the next choice.
    CustomToolValues custom{session_.customRadius, session_.customStarPoints, session_.customPolygonSides};
    const std::optional<ToolStart> start = ChooseToolListItem(n, canvas_->Params(), custom, customDialog);
    session_.customRadius = custom.radius;
    session_.customStarPoints = custom.starPoints;
    session_.customPolygonSides = custom.polygonSides;
    // Without a start value the canvas keeps the tool it has.
    if (start) canvas_->StartTool(start->tool, start->parameter);
    session_.SetCurrentTool(kToolList);
    if (clearGallery) clearGallery(kLayout);
}

void ShapeEditWindow::OnLayoutItem(int32_t n)
{
    // The item is described as a tool and parameter like the tool list's, but is applied at once
    // to the selection; the canvas tool does not change.
    const ToolStart start = LayoutItemTool(n);
    LayoutItems(session_, canvas_->EditPath(), canvas_->Selection(), start.tool, start.parameter);
    if (clearGallery) {
        clearGallery(kToolList);
        clearGallery(kLayout);
    }
    canvas_->Refresh(false);
    NotifyChanged();
}

void ShapeEditWindow::OnBrushItem(int32_t n)
{
    // The size and style are in place before the tool starts, so its first stroke already uses
    // them; the eraser below works the same way.
    SetBrushItem(n, canvas_->Params());
    SetTool(kBrush, ToolBrush, 0);
}

void ShapeEditWindow::OnEraseItem(int32_t n)
{
    SetEraserItem(n, canvas_->Params());
    SetTool(kErase, ToolEraser, 0);
}

void ShapeEditWindow::RebuildGroupMenu()
{
    groupMenu_ = BuildGroupMenu(session_.Document().FrameClip(), groupLabel_);
    // The ribbon compares the new labels with its own here, so calling this without a change of
    // the groups is cheap for it.
    if (onGroupMenuRebuilt) onGroupMenuRebuilt();
}

void ShapeEditWindow::EditData(const std::u16string& label)
{
    // A click edits only an entry whose first "_" comes after its second
    // character: one at the second previews and nothing more.
    if (label.find(u'_') < 2) return;
    const std::vector<size_t> path = PathOfLabel(label);
    if (path.empty()) return;
    // Preview and any earlier group editing end first, so the new path is entered from the frame
    // clip.
    canvas_->ExitQuestView();
    canvas_->ExitComponentEdit();
    canvas_->EditDesignationData(path);
}

void ShapeEditWindow::PreviewData(const std::u16string& label)
{
    const std::vector<size_t> path = PathOfLabel(label);
    // A label without a path leaves whatever is shown as it is; EndPreview is what returns to the
    // drawing.
    if (path.empty()) return;
    canvas_->QuestViewData(path);
    canvas_->RefreshWnd();
}

void ShapeEditWindow::EndPreview()
{
    canvas_->ExitQuestView();
    canvas_->RefreshWnd();
}

void ShapeEditWindow::Copy(bool cut)
{
    const EditGroup* group = EditedGroup();
    if (!group || canvas_->Selection().Empty()) return;
    // The items are turned into bytes before the clipboard is opened and before a cut removes them
    // from the group.
    const std::vector<uint8_t> image = CopyItems(*group, canvas_->EditPath(), canvas_->Selection());
    wxClipboardLocker locker;
    if (!!locker) {
        auto data = std::make_unique<wxCustomDataObject>(ClipboardFormat());
        data->SetData(image.size(), image.data());
        // The clipboard takes ownership of the object, hence the release; deleting it here as well
        // would free it twice.
        wxTheClipboard->SetData(data.release());
    }
    // The clipboard may now hold this format, so the cached answer for Paste is out of date.
    canPaste_.reset();
    if (cut) DeleteItems(session_, canvas_->EditPath(), canvas_->Selection());
}

void ShapeEditWindow::Paste()
{
    std::vector<uint8_t> image;
    {
        // The inner block closes the clipboard as soon as the bytes are copied out, so it is not
        // held while items are inserted or a message box waits.
        wxClipboardLocker locker;
        wxCustomDataObject data(ClipboardFormat());
        if (!locker || !wxTheClipboard->IsSupported(ClipboardFormat()) || !wxTheClipboard->GetData(data)) return;
        const auto* bytes = static_cast<const uint8_t*>(data.GetData());
        image.assign(bytes, bytes + data.GetSize());
    }
    const int32_t result = PasteItems(session_, canvas_->EditPath(), image, canvas_->Selection());
    if (result == kPasteDone) {
        StartTimer();
    } else if (result == kPasteIntoItself) {
        std::u16string text;
        LoadLangString(text, kPasteIntoItselfString);
        kvx::AppMessageBox(text, wxOK);
    }
}

void ShapeEditWindow::Import()
{
    const std::string path = chooseFile(false, kvx::FromWx(WxFilter(kOpenFilterString)), {});
    // A cancelled dialog returns before the view is reset, so selection and group editing survive
    // it.
    if (path.empty()) return;
    canvas_->ResetView();
    if (!ImportShapeFile(session_, path)) {
        MessageBoxFormatId(wxOK | wxICON_INFORMATION, kImportFailedString, {path});
        return;
    }
    canvas_->Refresh(false);
    StartTimer();
}

void ShapeEditWindow::Export()
{
    std::string name;
    // Suggests the edited record's label as the file name; without a record the dialog starts with
    // an empty one.
    if (const CSWFTag* record = session_.EditedRecord()) name = record->FormatLabel(false, false);
    const std::string path = chooseFile(true, kvx::FromWx(WxFilter(kSaveFilterString)), name);
    if (path.empty()) return;
    // Reached only once a file is chosen, so cancelling leaves the canvas tool alone.
    canvas_->StartTool(ToolNone, 0);
    if (!ExportShapeFile(session_, path)) MessageBoxFormatId(wxOK | wxICON_INFORMATION, kExportFailedString, {path});
}

} // namespace kvx
