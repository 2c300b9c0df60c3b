#include "preview/pane/player_view.h"

#include "appcore/lang_manager.h"
#include "appui/worker_progress.h"
#include "appui/wx_text.h"

#include <wx/dcbuffer.h>
#include <wx/filename.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace kvx {

namespace {

constexpr unsigned kLoading = 62146;  // "Loading:"

} // namespace

CPlayerView::CPlayerView() : host_(player_), clock_(this) {}

bool CPlayerView::Create(wxWindow* parent)
{
    if (!wxPanel::Create(parent, kControlId, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)) return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPlayerView::OnPaint, this);
    Bind(wxEVT_SIZE, &CPlayerView::OnSize, this);
    Bind(wxEVT_TIMER, &CPlayerView::OnTimer, this);
    // A large movie is read on a worker while the window keeps answering,
    // with its name and a moving bar when it takes more than a moment.
    player_.SetLoadRunner([this](const std::string& path, const std::function<void()>& read,
                                 const std::function<void()>& cancel) {
        kvx::WorkerRun run;
        run.parent = wxGetTopLevelParent(this);
        run.text = kvx::ToWx(LangString(kLoading)) + " " + wxFileName(wxString::FromUTF8(path)).GetFullName();
        run.work = [&read] {
            read();
            return true;
        };
        run.cancel = cancel;
        bool cancelled = false;
        kvx::RunOnWorker(run, &cancelled);
        return !cancelled;
    });
    return true;
}

void CPlayerView::Reset(std::optional<uint32_t> background)
{
    clock_.Stop();
    tickMs_ = 0;
    if (onReset_) onReset_();
    // The zoom level, movie rectangle and quality stay: they are the preview's.
    player_.Unload();
    if (background) {
        SetBackgroundRgb(*background);
    } else {
        player_.UseMovieBackground();
        Refresh();
    }
}

void CPlayerView::SetBackgroundRgb(uint32_t background)
{
    player_.SetBackgroundColor(background);
    Refresh();
}

bool CPlayerView::ShowMovie(const wxString& path, const kvx::FramePixelRect& frame)
{
    host_.SetWindowSize(GetClientSize().x, GetClientSize().y);
    if (!host_.ShowMovie(path.utf8_string(), frame)) return false;
    StartClock();
    Refresh();
    return true;
}

void CPlayerView::StartClock()
{
    const double rate = player_.FrameRate();
    lastTick_ = wxGetLocalTimeMillis();
    tickMs_ = std::max(1, int(1000.0 / rate));
    clock_.StartOnce(tickMs_);
}

void CPlayerView::OnTimer(wxTimerEvent&)
{
    // A tick queued before the clock was switched off.
    if (tickMs_ <= 0) return;
    const wxLongLong now = wxGetLocalTimeMillis();
    player_.AdvanceClock(double((now - lastTick_).GetValue()));
    lastTick_ = now;
    const wxSize size = GetClientSize();
    if (player_.KeyOfPicture(size.x, size.y) != pictureKey_) {
        // The next tick is set once this picture is painted: a movie that
        // draws slower than its frame rate skips frames instead of flooding
        // the event loop with ticks.
        tickAfterPaint_ = true;
        Refresh(false);
    } else {
        clock_.StartOnce(tickMs_);
    }
}

void CPlayerView::OnSize(wxSizeEvent& event)
{
    host_.SetWindowSize(event.GetSize().x, event.GetSize().y);
    Refresh(false);
    event.Skip();
}

wxBitmap CPlayerView::Snapshot()
{
    const wxSize size = GetClientSize();
    wxBitmap snapshot(std::max(1, size.x), std::max(1, size.y), 24);
    wxMemoryDC dc(snapshot);
    const uint32_t rgb = player_.GetBackgroundColor();
    dc.SetBackground(wxBrush(wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)));
    dc.Clear();
    const wxBitmap picture = PictureOf(player_.RenderTo(size.x, size.y).get());
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0);
    dc.SelectObject(wxNullBitmap);
    return snapshot;
}

void CPlayerView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const uint32_t rgb = player_.GetBackgroundColor();
    dc.SetBackground(wxBrush(wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)));
    dc.Clear();
    const kvx::MoviePlayer::PictureKey key = player_.KeyOfPicture(size.x, size.y);
    if (key != pictureKey_ || !picture_.IsOk()) {
        pictureKey_ = key;
        picture_ = PictureOf(player_.RenderTo(size.x, size.y).get());
        if (player_.LeftOutNested() != leftOut_) {
            leftOut_ = player_.LeftOutNested();
            if (onLeftOut_) onLeftOut_(leftOut_);
        }
    }
    if (picture_.IsOk()) dc.DrawBitmap(picture_, 0, 0);
    // Counted from the end of the drawing, so that a slow picture leaves the
    // event loop time of its own.
    if (tickAfterPaint_ && tickMs_ > 0) clock_.StartOnce(tickMs_);
    tickAfterPaint_ = false;
}

wxBitmap CPlayerView::PictureOf(const Bitmap32* picture)
{
    if (!picture) return wxBitmap();
    wxImage image(picture->width, picture->height, false);
    unsigned char* out = image.GetData();
    for (uint32_t pixel : picture->pixels) {
        *out++ = uint8_t(pixel >> 16);
        *out++ = uint8_t(pixel >> 8);
        *out++ = uint8_t(pixel);
    }
    return wxBitmap(image);
}

} // namespace kvx
