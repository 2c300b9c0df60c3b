/*
 * Acts as the video player behind the XML calls: a request is parsed into a name and arguments,
 * then carried out on the playback or answered by Reply. Loading, closing and fitting work at any
 * time, the rest only with a video loaded. A non-empty path_ is what marks a video as loaded.
 * Position comes from the live playback, while codecs, size and audio come from facts read from
 * the file at load time.
 */
#include "preview/core/video_player_movie.h"

#include "preview/core/external_interface_xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kvx {

namespace {

namespace xf = XML_FUNC;

constexpr char kUndefined[] = "<undefined/>";

// Replies carry decimal numbers, as the player movie's did; times keep
// their fractions.
class DecimalNumber : public xf::CXmlObject {
public:
    // Infinity and NaN become 0, so the reply holds a finite number.
    explicit DecimalNumber(double value) : value_(std::isfinite(value) ? value : 0) {}
    std::string ToXml() const override
    {
        char text[32];
        // Gives the shortest text that reads back as the same double, so 12.0 becomes 12 and 0.5
        // stays 0.5. At most 24 characters are needed, and no terminator is written, hence the end
        // pointer.
        const auto end = std::to_chars(text, text + sizeof text, value_).ptr;
        return "<number>" + std::string(text, end) + "</number>";
    }

private:
    double value_;
};

std::string NumberReply(double value) { return DecimalNumber(value).ToXml(); }

std::string OptionalReply(const std::optional<int>& value)
{
    return value ? NumberReply(*value) : std::string(kUndefined);
}

// Within the video, when its length is known.
double SeekTarget(double seconds, double length)
{
    // With a length of 60, 75 becomes 60 and -3 becomes 0; with a length of 0 there is no upper
    // bound.
    seconds = std::max(0.0, seconds);
    return length > 0 ? std::min(seconds, length) : seconds;
}

} // namespace

std::string VideoPlayerMovie::CallFunction(const std::string& request)
{
    xf::CXmlFuncDesc call;
    call.SetRequest(request);
    const std::string name = call.GetName();
    xf::CXmlArgumentList arguments;
    call.ParseArguments(arguments);
    const auto first = [&arguments]() -> const xf::CXmlArgument* {
        return arguments.empty() ? nullptr : &arguments.front();
    };
    if (name == "loadFlv") {
        if (first() && first()->kind == xf::VT_BSTR) Load(first()->text);
        return kUndefined;
    }
    if (name == "closeVideo") {
        Close();
        return kUndefined;
    }
    if (name == "autoFit") {
        if (first() && first()->boolean) {
            // Remembered even without a video, because Load applies it to the next one.
            fit_ = *first()->boolean;
            playback_.SetFit(fit_);
        }
        return kUndefined;
    }
    if (!IsLoaded()) return kUndefined;
    // A "setTime" without a numeric first argument falls through to Reply, which has no such name
    // and answers undefined.
    if (name == "play") playback_.Play();
    else if (name == "pause") playback_.Pause();
    else if (name == "setTime" && first() && first()->kind == xf::VT_INT)
        playback_.Seek(SeekTarget(first()->number, playback_.Length()));
    else return Reply(name);
    return kUndefined;
}

std::string VideoPlayerMovie::Reply(const std::string& name)
{
    if (name == "getTime") return NumberReply(playback_.Tell());
    if (name == "getTotalTime") {
        const double length = playback_.Length();
        // The playback's own length wins; the file's duration serves while that is 0.
        return NumberReply(length > 0 ? length : facts_ ? facts_->duration : 0);
    }
    if (!facts_) return kUndefined;
    const bool picture = facts_->videoCodecId.has_value();
    const bool sound = facts_->audioCodecId.has_value();
    if (name == "getSize") {
        if (!picture) return kUndefined;
        xf::CXmlArray size;
        size.AddItem(DecimalNumber(facts_->width));
        size.AddItem(DecimalNumber(facts_->height));
        return size.ToXml();
    }
    if (name == "getVideocodecid") return OptionalReply(facts_->videoCodecId);
    if (name == "getAudiocodecid") return OptionalReply(facts_->audioCodecId);
    // Without a sound stream the audio queries answer undefined instead of the zeros the facts
    // hold by default.
    if (!sound) return kUndefined;
    if (name == "getAudiochannels") return NumberReply(facts_->audioChannels);
    if (name == "getAudiosamplerate") return NumberReply(facts_->audioSampleRate);
    if (name == "getAudiodatarate") return NumberReply(facts_->audioDataRate);
    return kUndefined;
}

void VideoPlayerMovie::Load(const std::string& path)
{
    // Runs before the path is checked, so an empty path or a failed load still ends the previous
    // video.
    Close();
    if (path.empty()) return;
    facts_ = ReadVideoStreamFacts(path);
    if (!playback_.Load(path)) {
        facts_.reset();
        return;
    }
    // Set only once the playback has accepted the file; an OnStarted that arrives earlier is
    // ignored.
    path_ = path;
    playback_.SetFit(fit_);
}

void VideoPlayerMovie::Close()
{
    if (IsLoaded()) playback_.Close();
    path_.clear();
    facts_.reset();
    started_ = false;
}

void VideoPlayerMovie::OnStarted()
{
    if (!IsLoaded() || started_) return;
    // Set before calling out, so a start reported from within the callback does not send a second
    // "videoStart".
    started_ = true;
    xf::CXmlFuncDesc call;
    call.SetName("videoStart");
    if (flashCall_) flashCall_(call.ToXml());
}

VideoRect PlaceVideo(int viewWidth, int viewHeight, int videoWidth, int videoHeight, bool fit)
{
    viewWidth = std::max(0, viewWidth);
    viewHeight = std::max(0, viewHeight);
    // An unknown video size takes the whole view, which also keeps zero out of the divisions
    // below.
    if (videoWidth <= 0 || videoHeight <= 0) return {0, 0, viewWidth, viewHeight};
    int width = videoWidth;
    int height = videoHeight;
    if (fit) {
        // The side that reaches the view first decides; products in 64 bits.
        if (int64_t(viewWidth) * videoHeight <= int64_t(viewHeight) * videoWidth) {
            // A 640 x 480 video in a 400 x 400 view compares 192000 with 256000, so it becomes 400
            // x 300 at (0, 50).
            width = viewWidth;
            height = int(int64_t(viewWidth) * videoHeight / videoWidth);
        } else {
            height = viewHeight;
            width = int(int64_t(viewHeight) * videoWidth / videoHeight);
        }
    }
    // The offsets turn negative for a video larger than the view: 640 wide in 400 gives x = -120.
    return {(viewWidth - width) / 2, (viewHeight - height) / 2, width, height};
}

} // namespace kvx
