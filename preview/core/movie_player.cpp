/*
 * Loads a SWF movie into a model, moves through its frames by a clock and draws the current frame
 * into a bitmap. PutMovie reads into a separate Loaded and replaces the player's state only once
 * that has succeeded. AdvanceClock turns time into frame steps, and RunFrameScript may then stop
 * the movie or move it elsewhere. Drawing, picture keys and the first zoom all take their mapping
 * from VisibleView, so they agree on which part of the stage is shown.
 */
#include "preview/core/movie_player.h"

#include "model/import/import_movie.h"
#include "model/object/data_keeper.h"
#include "model/render/vg_device.h"
#include "model/timeline/sprite.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/timeline_records.h"
#include "swf/records/control_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

constexpr double kDefaultRate = 12;
constexpr uint32_t kWhite = 0xFFFFFF;
// The smallest part of the stage a zoom shows: one pixel.
constexpr double kMinZoomTwips = 20;
constexpr double kMaxZoomTwips = double(1 << 30);

} // namespace

// Where the picture's pixels lie on the stage: pixel x shows twip
// originX + x * 20 / scaleX.
struct MoviePlayer::View {
    // A stage twip s lands at s * scale + translate in picture twips, 20 of which make a pixel.
    double scaleX = 1, scaleY = 1;  // picture twips per stage twip
    double translateX = 0, translateY = 0;  // picture twips
};

MoviePlayer::MoviePlayer() = default;

MoviePlayer::~MoviePlayer()
{
    Unload();
}

void MoviePlayer::Unload()
{
    {
        // The model goes inside its own run, with its library.
        ModelRun run(keeper_);
        // Decoders and sprites must go while keeper_ is still in use by this run; PutMovie
        // replaces the keeper only after Unload returns.
        videoFrames_.reset();
        root_.reset();
        zelDataKeeper::ReleaseInstance();
    }
    path_.clear();
    readyState_ = 0;
    totalFrames_ = 0;
    frameScripts_.clear();
    labels_.clear();
    frame_ = 0;
    played_ = 0;
    playing_ = false;
    animated_ = false;
    movieBackground_ = kWhite;
    // PutMovie passes here too, so pictures keyed before a load or unload never match those after
    // it.
    ++loads_;
    std::fill(std::begin(stage_), std::end(stage_), 0);
}

// Members are destroyed in reverse order, so a load that is given up frees root before the keeper
// that holds its library.
struct MoviePlayer::Loaded {
    CMySWFParse parse;
    bool ok = false;
    std::unique_ptr<zelDataKeeper> keeper;
    std::unique_ptr<zelSprite> root;
};

void MoviePlayer::Read(const std::string& path, Loaded& loaded)
{
    CMySWFParse& parse = loaded.parse;
    // A file cut short is refused whole: what it lacks could be any part of any frame.
    if (!parse.ParseFile(path, false) || !parse.GetRoot() || parse.GetBufferSize() < parse.GetMovieSize()) return;
    ModelRun run(loaded.keeper);
    loaded.root = ImportSWF(parse, {.fontOutlines = true}).root;
    // Set last, so that an early return above leaves it false and PutMovie keeps the current
    // movie.
    loaded.ok = true;
}

bool MoviePlayer::PutMovie(const std::string& path)
{
    Loaded loaded;
    // Both callbacks refer to the local `loaded`, so a runner must be finished with them before it
    // returns.
    const auto read = [&path, &loaded] { Read(path, loaded); };
    if (!loadRunner_) read();
    else if (!loadRunner_(path, read, [&loaded] { loaded.parse.SetCancelFlag(true); })) return false;
    if (!loaded.ok) return false;
    const CMySWFParse& parse = loaded.parse;
    // Nothing of the player has changed up to here, which is why a failed or cancelled load leaves
    // the old movie playing.
    Unload();
    keeper_ = std::move(loaded.keeper);
    root_ = std::move(loaded.root);
    videoFrames_ = std::make_unique<kvx::VideoFrames>();
    path_ = path;
    const TwipsRect& stage = parse.GetStageRect();
    stage_[0] = stage.xmin;
    stage_[1] = stage.ymin;
    stage_[2] = stage.xmax;
    stage_[3] = stage.ymax;
    movieBackground_ = parse.HasBackgroundColor() ? parse.GetBackgroundColor() & 0xFFFFFF : kWhite;
    totalFrames_ = int(parse.GetRoot()->Frames().size());
    frameScripts_.assign(size_t(totalFrames_), {});
    for (int f = 0; f < totalFrames_; ++f)
        for (const RecordSpan& record : parse.GetRoot()->Frames()[size_t(f)]->Records()) {
            RecordReader body(parse.GetRecordBody(record));
            // A frame may hold several script records; their commands are appended in record order
            // and later run as one script.
            if (record.tagCode == TagCode::DoAction) {
                for (TimelineCommand& command : TimelineCommandsOf(body.Rest()))
                    frameScripts_[size_t(f)].push_back(std::move(command));
            } else if (record.tagCode == TagCode::FrameLabel) {
                // The first frame of a label given twice wins.
                labels_.emplace(std::string(ReadFrameLabel(body).name), f);
            }
        }
    // A one-frame main timeline still counts as animated when a sprite among the root's children
    // has several frames, because that sprite moves with played_.
    animated_ = totalFrames_ > 1 || std::ranges::any_of(parse.GetRoot()->Children(), [](const CSWFTag* record) {
                    const auto* sprite = dynamic_cast<const CSWFSpriteTag*>(record);
                    return sprite && sprite->Frames().size() > 1;
                });
    const double rate = parse.GetFrameRate();
    // A zero, negative, infinite or NaN rate would break the clock's arithmetic, so the default
    // replaces it.
    frameRate_ = rate > 0 && std::isfinite(rate) ? rate : kDefaultRate;
    frame_ = 0;
    played_ = 0;
    clock_ = 0;
    playing_ = totalFrames_ > 0;
    // Runs after playing_ is set, so a stop in the first frame's script holds the movie there.
    RunFrameScript();
    zoomed_ = false;
    readyState_ = kLoaded;
    // Called last, so the callback already sees the new movie's frames, stage and play state.
    if (onReadyState_) onReadyState_(readyState_);
    return true;
}

void MoviePlayer::Play()
{
    if (totalFrames_ > 0) playing_ = true;
}

void MoviePlayer::Stop()
{
    playing_ = false;
    // Dropping the partial frame makes the next Play wait a full frame time. A stop from a frame
    // script leaves clock_ as it is.
    clock_ = 0;
}

// The play state is kept: a playing movie goes on from the new frame.
void MoviePlayer::GotoFrame(int frame)
{
    if (frame < 0 || frame >= totalFrames_) return;
    frame_ = frame;
    played_ = frame;
}

void MoviePlayer::AdvanceClock(double milliseconds)
{
    // Written as a negated comparison so that NaN is turned away too.
    if (!playing_ || totalFrames_ <= 0 || !(milliseconds > 0)) return;
    // Counted in milliseconds times rate, so 1000 is one frame at any rate. At 30 frames a second
    // a 33 ms tick adds 990 and moves nothing; the next makes 1980, which gives one frame and
    // leaves 980.
    clock_ += milliseconds * frameRate_;
    // A tick lands a hair short of a frame when its milliseconds are rounded.
    const double frames = std::floor(clock_ / 1000.0 + 1e-4);
    // The tolerance can count a frame slightly early, at 999.95 for instance, and the remainder of
    // -0.05 becomes 0.
    clock_ = std::max(clock_ - frames * 1000.0, 0.0);
    // All whole frames have already left the clock, so those beyond one loop are dropped and not
    // caught up later.
    const int64_t step = int64_t(std::min<double>(frames, totalFrames_));
    for (int64_t i = 0; i < step && playing_; ++i) {
        frame_ = (frame_ + 1) % totalFrames_;
        // Goes on counting where frame_ wraps to 0, so nested sprites don't restart with each loop
        // of the main timeline.
        ++played_;
        RunFrameScript();
    }
}

void MoviePlayer::RunFrameScript()
{
    // The limit ends scripts that jump to each other forever; the last jump made still decides the
    // frame shown.
    for (int jumps = 0; jumps < kMaxJumps && frame_ < int(frameScripts_.size()); ++jumps) {
        const int at = frame_;
        int target = at;
        // Every action of the script runs; a jump takes effect after it.
        for (const TimelineCommand& command : frameScripts_[size_t(at)]) {
            using Kind = TimelineCommand::Kind;
            switch (command.kind) {
            case Kind::Stop: playing_ = false; break;
            case Kind::Play: playing_ = true; break;
            case Kind::NextFrame:
            case Kind::PrevFrame:
                // Counted from the script's own frame, not from an earlier target: two next-frame
                // commands on frame 4 lead to 5. At either end the movie stays where it is,
                // stopped.
                target = std::clamp(at + (command.kind == Kind::NextFrame ? 1 : -1), 0, totalFrames_ - 1);
                playing_ = false;
                break;
            case Kind::GotoFrame:
            case Kind::GotoLabel: {
                int frame = command.frame;
                if (command.kind == Kind::GotoLabel) {
                    const auto label = labels_.find(command.label);
                    frame = label == labels_.end() ? -1 : label->second;
                }
                // A frame the movie does not have is ignored, as players do.
                if (frame < 0 || frame >= totalFrames_) break;
                // A later jump in the same script replaces this one, and its play flag with it.
                target = frame;
                playing_ = command.play;
                break;
            }
            }
        }
        // Without a move the script must not run again; this also covers a goto to the frame
        // itself.
        if (target == at) return;
        frame_ = target;
        played_ = target;
    }
}

// Each call scales the rectangle left by the last one, so Zoom(50) twice shows a quarter of the
// width. From a stage of 0, 0, 11000, 8000 filling a 550 by 400 picture, the first Zoom(50) gives
// 2750, 2000, 8250, 6000.
void MoviePlayer::Zoom(int percent)
{
    if (percent <= 0) {
        zoomed_ = false;
        return;
    }
    if (!zoomed_) {
        // The part the picture shows now, for the last picture's size.
        const int32_t w = lastWidth_ > 0 ? lastWidth_ : (stage_[2] - stage_[0] + 19) / 20;
        const int32_t h = lastHeight_ > 0 ? lastHeight_ : (stage_[3] - stage_[1] + 19) / 20;
        if (w <= 0 || h <= 0) return;
        const View view = VisibleView(w, h);
        // Inverts the view's mapping: picture edge 0 lies at stage twip -translate / scale.
        zoom_[0] = -view.translateX / view.scaleX;
        zoom_[1] = -view.translateY / view.scaleY;
        zoom_[2] = zoom_[0] + w * 20.0 / view.scaleX;
        zoom_[3] = zoom_[1] + h * 20.0 / view.scaleY;
    }
    const double factor = percent / 100.0;
    const double cx = (zoom_[0] + zoom_[2]) / 2, cy = (zoom_[1] + zoom_[3]) / 2;
    // The lower limit also keeps VisibleView from dividing by zero.
    const double halfW = std::clamp((zoom_[2] - zoom_[0]) * factor, kMinZoomTwips, kMaxZoomTwips) / 2;
    const double halfH = std::clamp((zoom_[3] - zoom_[1]) * factor, kMinZoomTwips, kMaxZoomTwips) / 2;
    zoom_[0] = cx - halfW;
    zoom_[2] = cx + halfW;
    zoom_[1] = cy - halfH;
    zoom_[3] = cy + halfH;
    zoomed_ = true;
}

void MoviePlayer::SetZoomRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Subtracted in 64 bits, since the distance between two 32-bit edges may not fit in 32.
    if (int64_t(right) - left <= 0 || int64_t(bottom) - top <= 0) return;
    zoom_[0] = left;
    zoom_[1] = top;
    zoom_[2] = std::max<double>(right, left + kMinZoomTwips);
    zoom_[3] = std::max<double>(bottom, top + kMinZoomTwips);
    zoomed_ = true;
}

bool MoviePlayer::GetZoomRect(double (&rect)[4]) const
{
    // The rectangle is filled even when the answer is false; it then holds the last zoom, or
    // zeros, and not the visible part.
    std::copy(std::begin(zoom_), std::end(zoom_), rect);
    return zoomed_;
}

uint32_t MoviePlayer::GetBackgroundColor() const
{
    return backgroundSet_ ? background_ : movieBackground_;
}

void MoviePlayer::SetBackgroundColor(uint32_t rgb)
{
    background_ = rgb & 0xFFFFFF;
    backgroundSet_ = true;
}

void MoviePlayer::SetQuality2(const std::string& quality)
{
    if (quality == "Low" || quality == "Medium" || quality == "High") quality_ = quality;
}

MoviePlayer::PictureKey MoviePlayer::KeyOfPicture(int32_t width, int32_t height) const
{
    const View view = VisibleView(width, height);
    // For a movie that isn't animated played_ is left out, so the passing of time alone causes no
    // redraw.
    return {loads_, width,  height, frame_, animated_ ? played_ : 0,
            {view.scaleX, view.scaleY, view.translateX, view.translateY}, GetBackgroundColor(), quality_};
}

MoviePlayer::View MoviePlayer::VisibleView(int32_t width, int32_t height) const
{
    View view;
    if (zoomed_) {
        // Each axis gets its own scale: 5500 twips across 550 pixels give 2, whatever the height
        // gives.
        view.scaleX = width * 20.0 / (zoom_[2] - zoom_[0]);
        view.scaleY = height * 20.0 / (zoom_[3] - zoom_[1]);
        view.translateX = -zoom_[0] * view.scaleX;
        view.translateY = -zoom_[1] * view.scaleY;
        return view;
    }
    const double stageW = double(stage_[2]) - stage_[0], stageH = double(stage_[3]) - stage_[1];
    if (stageW <= 0 || stageH <= 0) return view;
    // The whole stage, as large as fits, centred.
    const double scale = std::min(width * 20.0 / stageW, height * 20.0 / stageH);
    view.scaleX = view.scaleY = scale;
    view.translateX = (width * 20.0 - stageW * scale) / 2 - stage_[0] * scale;
    view.translateY = (height * 20.0 - stageH * scale) / 2 - stage_[1] * scale;
    return view;
}

std::unique_ptr<Bitmap32> MoviePlayer::RenderTo(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return nullptr;
    // The size asked for is remembered, and the view is computed from it before the caps apply, so
    // a capped picture is cropped and not shrunk.
    lastWidth_ = width;
    lastHeight_ = height;
    const View view = VisibleView(width, height);
    // The picture shows the top left part of the asked size within the caps.
    const int32_t w = std::min(width, kMaxSide);
    const int32_t h = int32_t(std::min<int64_t>({height, kMaxSide, kMaxPixels / w}));
    CVGDevice device;
    if (!device.Create(w, h)) return nullptr;
    const uint32_t rgb = GetBackgroundColor();
    device.background = zelColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255);
    device.Clear();
    // Without a movie the picture is the plain background.
    if (root_) {
        ModelRun run(keeper_);
        device.SetAntialias(quality_ != "Low");
        device.SetFilterScale(float(std::min(view.scaleX, view.scaleY)));
        device.SetElapsedFrames(played_);
        device.SetVideoFrames(videoFrames_.get());
        auto fixed = [](double v) { return int32_t(std::clamp(std::lround(v), long(INT32_MIN), long(INT32_MAX))); };
        const zelMatrix matrix(float(view.scaleX), float(view.scaleY), 0, 0, fixed(view.translateX),
                               fixed(view.translateY));
        device.DrawCharacter(root_.get(), frame_, matrix, zelCxform());
    }
    leftOutNested_ = device.LeftOutNested();
    return device.TakeBitmap();
}

} // namespace kvx
