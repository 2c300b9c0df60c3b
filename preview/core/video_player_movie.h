// The FLV video player of the preview: answers the calls the program makes
// to it as ExternalInterface XML ("loadFlv", "closeVideo", "play", "pause",
// "setTime", "autoFit", "getTime", "getTotalTime", "getSize" and the codec
// queries) and calls "videoStart" when a video starts playing. The playing
// itself is a VideoPlayback: wxMediaCtrl in the program, a recorder in tests.
#pragma once

#include "preview/core/video_stream_facts.h"

#include <functional>
#include <optional>
#include <string>

namespace kvx {

class VideoPlayback {
public:
    virtual ~VideoPlayback() = default;
    // Starts loading; playing starts once it is loaded (VideoPlayerMovie::OnStarted).
    virtual bool Load(const std::string& path) = 0;
    virtual void Close() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Seek(double seconds) = 0;
    virtual double Tell() const = 0;
    // Seconds; 0 while unknown.
    virtual double Length() const = 0;
    // Fitted to the view (true) or at the video's own size, centred.
    virtual void SetFit(bool fit) = 0;
};

class VideoPlayerMovie {
public:
    explicit VideoPlayerMovie(VideoPlayback& playback) : playback_(playback) {}

    // A call's invoke XML in, the reply's XML out ("<undefined/>" for no value).
    std::string CallFunction(const std::string& request);
    // The movie's own calls to the program, as invoke XML.
    void SetFlashCall(std::function<void(const std::string&)> call) { flashCall_ = std::move(call); }
    // The playback has started: the first start of each video calls "videoStart".
    void OnStarted();

    bool IsLoaded() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    const std::optional<VideoStreamFacts>& Facts() const { return facts_; }
    bool Fit() const { return fit_; }

private:
    std::string Reply(const std::string& name);
    void Load(const std::string& path);
    void Close();

    VideoPlayback& playback_;
    std::function<void(const std::string&)> flashCall_;
    std::string path_;
    std::optional<VideoStreamFacts> facts_;
    bool started_ = false;
    bool fit_ = false;
};

// Where the picture goes in a view of the given size: fitted, the largest
// rectangle of the video's proportions, centred; else the video's own size,
// centred (and cut by the view).
struct VideoRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const VideoRect&, const VideoRect&) = default;
};
VideoRect PlaceVideo(int viewWidth, int viewHeight, int videoWidth, int videoHeight, bool fit);

} // namespace kvx
