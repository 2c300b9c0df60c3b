#include "app/shell/main_frame_tree_host.h"

#include "appcore/app_profile.h"
#include "appcore/display_helpers.h"
#include "appcore/history_records.h"
#include "appcore/lang_manager.h"
#include "appcore/option_values.h"
#include "appcore/movie_status_texts.h"
#include "browser/core/flex_export_context.h"
#include "browser/core/movie_properties.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/movie_property_page.h"
#include "browser/pane/resource_bar.h"
#include "appcore/video_file.h"
#include "app/shell/main_frame.h"
#include "appui/message_box.h"
#include "appui/pump_messages.h"
#include "appui/wx_text.h"
#include "browser/core/resource_tree.h"
#include "browser/pane/resource_bar.h"
#include "controls/thumbnail_list.h"
#include "preview/pane/child_view.h"
#include "preview/pane/sound_view.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"

#include <wx/gauge.h>
#include <wx/thread.h>

#include <wx/utils.h>

namespace kvx {

namespace {

constexpr unsigned kParsing = 62145;    // "Parsing:"
constexpr auto kPumpEvery = std::chrono::milliseconds(100);
constexpr unsigned kExporting = 62144;  // "Exporting:"
// The status bar's extended elements: file version, a separator, frame rate.
constexpr int kFileVersionElement = 0;
constexpr int kFrameRateElement = 2;

} // namespace

std::u16string CMainFrameTreeHost::LoadString(unsigned id) { return LangString(id); }

void CMainFrameTreeHost::ShowError(unsigned id, const std::u16string& argument)
{
    MessageBoxFormatId(wxOK | wxICON_ERROR, id, {argument});
}

void CMainFrameTreeHost::ShowNotice(unsigned id, const std::u16string& argument)
{
    MessageBoxFormatId(wxOK | wxICON_INFORMATION, id, {argument});
}

void CMainFrameTreeHost::ShowFileError(const std::string& path, int error)
{
    MessageBoxFormat(wxOK | wxICON_ERROR, u"Cannot open \"%s\".\n%s", {NativeUtf8ToWide(path), GetLastErrorText(error)});
}

// The parse runs on a worker while this thread keeps the windows alive: a
// parse that takes more than a moment shows its progress with a Cancel, and
// the status bar's bar moves with it.
bool CMainFrameTreeHost::RunParse(const std::function<bool()>& work, const std::function<void()>& cancel,
                                  bool& cancelled)
{
    parseProgress_.range = 0;
    parseProgress_.position = 0;
    kvx::WorkerRun run;
    run.parent = &frame_;
    run.text = kvx::ToWx(LoadString(kParsing));
    run.work = work;
    run.cancel = cancel;
    run.progress = &parseProgress_;
    run.tick = [this](int range, int position) {
        CProgressStatusBar* bar = frame_.GetStatusBar();
        if (!bar || frame_.IsClosing() || range <= 0) return;
        if (!bar->GetProgressCtrl() || !bar->GetProgressCtrl()->IsShown() || bar->GetProgressCtrl()->GetRange() != range)
            bar->ShowProgress(kvx::ToWx(LoadString(kParsing)), range);
        bar->SetProgressPos(position);
    };
    return kvx::RunOnWorker(run, &cancelled);
}

// From the parse's worker the reports only note the progress, which the
// window thread shows (RunParse); on this thread the bar moves at each whole
// percent, and the windows repaint.
void CMainFrameTreeHost::ReportParseProgress(int stage, int value)
{
    if (!wxThread::IsMain()) {
        parseProgress_.Report(stage, value);
        return;
    }
    if (!parseThrottle_.Accept(stage, value)) return;
    CProgressStatusBar* bar = frame_.GetStatusBar();
    if (!bar || frame_.IsClosing()) return;
    if (stage == 0) {
        bar->ShowProgress(kvx::ToWx(LoadString(kParsing)), value);
        lastPump_ = std::chrono::steady_clock::now();
    } else if (stage == 1) {
        bar->SetProgressPos(value);
        // Handing the windows their events disables and enables them all:
        // a tenth of a second apart, not at each percent of a short fill.
        if (std::chrono::steady_clock::now() - lastPump_ < kPumpEvery) {
            bar->Update();
            return;
        }
        PumpWaitingMessages();
        lastPump_ = std::chrono::steady_clock::now();
    } else {
        bar->HideProgress();
    }
}

// On this thread the bar moves after each resource and is repainted at once;
// no input is taken in the middle of an export, which works on the current
// movie. A worker's reports are queued to this thread at each whole percent,
// so the worker never waits for the window.
void CMainFrameTreeHost::ReportExportProgress(int stage, int value)
{
    if (!wxThread::IsMain()) {
        if (!workerThrottle_.Accept(stage, value)) return;
        // A frame destroyed meanwhile drops its queued calls with it.
        frame_.CallAfter([this, stage, value] { ShowExportProgress(stage, value); });
        return;
    }
    ShowExportProgress(stage, value);
}

void CMainFrameTreeHost::ShowExportProgress(int stage, int value)
{
    CProgressStatusBar* bar = frame_.GetStatusBar();
    if (!bar || frame_.IsClosing()) return;
    if (stage == 0) {
        bar->ShowProgress(kvx::ToWx(LoadString(kExporting)), value);
    } else if (stage == 1) {
        bar->SetProgressPos(value);
        bar->Update();
    } else {
        bar->HideProgress();
    }
}

void CMainFrameTreeHost::SetProgressText(const std::u16string& text)
{
    if (CProgressStatusBar* bar = frame_.GetStatusBar()) bar->SetProgressText(kvx::ToWx(text));
}

// In the message element, in place of the idle text, until the next work there.
void CMainFrameTreeHost::ShowMovieWarning(const std::u16string& text)
{
    CProgressStatusBar* bar = frame_.GetStatusBar();
    if (!bar || frame_.IsClosing()) return;
    bar->SetMessageText(kvx::ToWx(text));
}

void CMainFrameTreeHost::SetBusy(bool busy)
{
    if (busy) wxBeginBusyCursor();
    else if (wxIsBusy()) wxEndBusyCursor();
}

void CMainFrameTreeHost::ShowSwfProperties(const CMySWFParse* movie)
{
    ShowStatusTexts(movie ? kvx::SwfStatusTexts(movie->GetVersion(), movie->GetFrameRate()) : kvx::NoMovieStatusTexts());
    CDlgInfoSheet* sheet = frame_.GetInfoSheet();
    const CResourceBar* pane = frame_.GetResourcePane();
    const kvx::CResourceTree* tree = pane ? pane->GetResourceTree() : nullptr;
    if (!movie || !sheet || !tree) return;
    kvx::MovieFacts facts = kvx::MovieFactsOf(*movie, tree->GetCurrentPath());
    // A Flex movie is one in which the export finds a Flex application: a
    // movie read to its header alone is told when it is read whole (ShowSwfType).
    facts.flex = facts.flex && tree->IsParsed() && kvx::GetFlexExportContext() != nullptr;
    sheet->GetMoviePage()->ShowSwfProperties(facts);
}

void CMainFrameTreeHost::ShowSwfType(bool flex)
{
    if (CDlgInfoSheet* sheet = frame_.GetInfoSheet()) sheet->GetMoviePage()->SetSwfType(flex);
}

void CMainFrameTreeHost::ShowVideoFileProperties(const std::string& path)
{
    const bool flv = kvx::ProbeVideoFileType(path) == kvx::VideoFileKind::Flv;
    ShowStatusTexts(kvx::VideoStatusTexts(flv));
    const kvx::VideoFacts facts = kvx::ReadVideoFacts(path, flv);
    if (facts.readError != 0) ShowFileError(path, facts.readError);
    if (CDlgInfoSheet* sheet = frame_.GetInfoSheet()) sheet->GetMoviePage()->ShowVideoFileProperties(facts);
}

void CMainFrameTreeHost::ShowStatusTexts(const kvx::MovieStatusTexts& texts)
{
    CProgressStatusBar* bar = frame_.GetStatusBar();
    if (!bar || frame_.IsClosing()) return;
    bar->SetPaneText(kFileVersionElement, kvx::ToWx(texts.fileVersion), true);
    bar->SetPaneText(kFrameRateElement, kvx::ToWx(texts.frameRate), true);
}

void CMainFrameTreeHost::AddRecentFile(const std::string& path)
{
    GetRecentFilesRecord().AddRecord(path);
}

void CMainFrameTreeHost::SetLastLoadFile(const std::string& path)
{
    kvx::GetOptionValues().general.lastLoadFile = path;
}

void CMainFrameTreeHost::ForgetLastLoadFile(const std::string& path)
{
    std::string& last = kvx::GetOptionValues().general.lastLoadFile;
    if (last == path) last.clear();
}

// The thumbnails follow the tree's check boxes: one item, or every item of
// the list when a category (or the whole movie) changed; each takes its own
// tree item's state, whichever category the list shows.
void CMainFrameTreeHost::MarkThumbnails(kvx::TreeItemId, bool)
{
    CChildView* preview = frame_.GetChildView();
    ThumbnailList* list = preview ? preview->GetThumbnailList() : nullptr;
    CResourceBar* pane = GetResourceBar();
    kvx::CResourceTree* tree = pane ? pane->GetResourceTree() : nullptr;
    if (!list || !tree) return;
    for (int i = 0; i < list->GetItemCount(); ++i)
        list->SetItemMark(i, tree->GetCheckState(kvx::TreeItemId(list->GetItemData(i))) == kvx::kChecked ? 1 : 0);
}

// A check box of a sound changed while the sound list is up: the list
// checks the same sounds.
void CMainFrameTreeHost::SelectSounds(const std::vector<int>& positions)
{
    CChildView* preview = frame_.GetChildView();
    CSoundView* sounds = preview ? preview->GetSoundView() : nullptr;
    if (sounds && sounds->IsShownOnScreen() && sounds->ShowsList())
        sounds->CallSoundList(kvx::SoundViewModel::SetSelectedCall(positions));
}

void CMainFrameTreeHost::MarkThumbnail(kvx::TreeItemId item, bool marked)
{
    CChildView* preview = frame_.GetChildView();
    ThumbnailList* list = preview ? preview->GetThumbnailList() : nullptr;
    if (list) list->SetItemMark(list->FindItemByData(int64_t(item)), marked ? 1 : 0);
}

} // namespace kvx
