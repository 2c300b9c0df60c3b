// The player of the preview: a movie loaded from a SWF file into a model of
// its own, played at the movie's frame rate (looping; of ActionScript only
// the main timeline's frame scripts' stop, play, frame steps and gotos to a
// literal frame or label are honoured) and drawn by the character renderer into a 32-bit picture of any
// size, with the zoom, background and quality settings of the player
// control it replaces. It has no window: PlayerView shows it and drives
// its clock.
#pragma once

#include "model/render/bitmap_32.h"
#include "model/render/character_render.h"
#include "model/video/video_frames.h"

#include "as2/timeline_commands.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class zelDataKeeper;
class zelSprite;

class MoviePlayer {
public:
    static constexpr int kLoaded = 4;  // the ready state of a loaded movie
    // Pictures are cut to this many pixels a side and in all, whatever the
    // size asked: every picture and its layers stay within a fixed memory.
    static constexpr int32_t kMaxSide = kMaxPictureSide;
    static constexpr int64_t kMaxPixels = kMaxPicturePixels;

    MoviePlayer();
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Loads and starts the movie at its first frame; the zoom shows the
    // whole movie. A file that is no movie, or is cut short, leaves the
    // current movie playing as it was and returns false; so does a load
    // that is cancelled.
    bool PutMovie(const std::string& path);
    // Runs the long part of a load, the file's parse and model (`read`),
    // which `cancel` (from this thread) stops soon; answers false when it
    // was cancelled. Without one it runs here; the window runs it on a
    // worker thread, which it may.
    using LoadRunner = std::function<bool(const std::string& path, const std::function<void()>& read,
                                          const std::function<void()>& cancel)>;
    void SetLoadRunner(LoadRunner runner) { loadRunner_ = std::move(runner); }
    const std::string& GetMovie() const { return path_; }
    // Drops the movie: nothing loaded, ready state 0. Settings stay.
    void Unload();
    // kLoaded once a movie is loaded, 0 before.
    int GetReadyState() const { return readyState_; }
    // Called with each new ready state.
    void SetReadyStateCallback(std::function<void(int)> callback) { onReadyState_ = std::move(callback); }

    int GetTotalFrames() const { return totalFrames_; }
    // Counted from 0.
    int GetFrameNum() const { return frame_; }
    void Play();
    void Stop();
    // Halts before a jump: the same as Stop here, where no script runs.
    void StopPlay() { Stop(); }
    // Shows the frame without running its script; frames past the last one
    // are refused.
    void GotoFrame(int frame);
    bool IsPlaying() const { return playing_; }
    // The movie's frames a second; a movie that says 0 plays at 12.
    double FrameRate() const { return frameRate_; }
    // The clock: while playing, every 1000 / rate milliseconds one frame
    // on, after the last frame the first again, each frame reached running
    // its frame script's timeline actions (a stop halts there). A long
    // pause moves on at most one loop of the movie.
    void AdvanceClock(double milliseconds);

    // 0 shows the whole movie; any other percentage scales the visible
    // width and height around their centre: 50 shows half of each (twice
    // as large), 200 twice as much.
    void Zoom(int percent);
    // Twips of the stage that fill the picture, stretched where the
    // picture's sides differ in ratio. An empty rectangle is refused.
    void SetZoomRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The twips that fill the picture; false while the whole movie shows.
    bool GetZoomRect(double (&rect)[4]) const;
    // 0x00RRGGBB: the movie's own background (white without a movie or
    // one that sets none) until one is set.
    uint32_t GetBackgroundColor() const;
    void SetBackgroundColor(uint32_t rgb);
    // Drops the colour set: the movie's own shows again.
    void UseMovieBackground() { backgroundSet_ = false; }
    // "Low" (no antialiasing), "Medium" or "High", compared exactly; other
    // texts are ignored.
    const std::string& GetQuality2() const { return quality_; }
    void SetQuality2(const std::string& quality);

    // The stage in twips (left, top, right, bottom); all 0 before a movie.
    int32_t StageLeft() const { return stage_[0]; }
    int32_t StageTop() const { return stage_[1]; }
    int32_t StageRight() const { return stage_[2]; }
    int32_t StageBottom() const { return stage_[3]; }

    // The current frame in a picture of the size (cut to the caps above),
    // opaque, in the background colour where nothing is drawn. Null for a
    // size of 0 or less.
    std::unique_ptr<Bitmap32> RenderTo(int32_t width, int32_t height);
    // The last picture left out sprites nested past the sprite-nesting cap.
    bool LeftOutNested() const { return leftOutNested_; }

    // Everything a picture of the size depends on: two equal keys give the
    // same picture, so a view redraws only when the key changes. Time counts
    // only for a movie with more than one frame on a timeline.
    struct PictureKey {
        uint64_t load = 0;
        int32_t width = 0;
        int32_t height = 0;
        int frame = 0;
        int64_t played = 0;
        double view[4] = {};
        uint32_t background = 0;
        std::string quality;
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    PictureKey KeyOfPicture(int32_t width, int32_t height) const;

private:
    struct View;
    struct Loaded;
    // What a load reads, apart from the player's state.
    static void Read(const std::string& path, Loaded& loaded);
    // The timeline actions of the current frame's script, and of each frame
    // a goto lands on (a chain of jumps ends after kMaxJumps).
    void RunFrameScript();
    static constexpr int kMaxJumps = 16;
    View VisibleView(int32_t width, int32_t height) const;

    LoadRunner loadRunner_;
    std::string path_;
    int readyState_ = 0;
    std::function<void(int)> onReadyState_;
    // The player's own model: its library lives in this keeper, used only
    // inside the player's runs, so that no other model run sees or frees it.
    std::unique_ptr<zelDataKeeper> keeper_;
    std::unique_ptr<zelSprite> root_;
    // The decoders of root_'s video streams, kept from picture to picture.
    std::unique_ptr<kvx::VideoFrames> videoFrames_;
    int32_t stage_[4] = {};
    uint32_t movieBackground_ = 0xFFFFFF;  // white, as players show a movie without one
    bool backgroundSet_ = false;
    uint32_t background_ = 0xFFFFFF;
    int totalFrames_ = 0;
    // Per frame of the main timeline, what its scripts do to the timeline.
    std::vector<std::vector<TimelineCommand>> frameScripts_;
    std::map<std::string, int> labels_;
    int frame_ = 0;
    // Frames played since the movie started or the last jump: the clock of
    // the sprites that stay on the stage.
    int64_t played_ = 0;
    bool playing_ = false;
    // A timeline of the movie has more than one frame.
    bool animated_ = false;
    // Counts loads and unloads: a key of one movie never matches another's.
    uint64_t loads_ = 0;
    double frameRate_ = 12;
    double clock_ = 0;  // milliseconds x frame rate not yet turned into frames
    // Twips shown; none: the whole movie.
    bool zoomed_ = false;
    double zoom_[4] = {};
    // The size of the last picture, which Zoom scales the visible part of.
    int32_t lastWidth_ = 0;
    int32_t lastHeight_ = 0;
    std::string quality_ = "High";
    bool leftOutNested_ = false;
};

} // namespace kvx
