/*
 * Asks the video player one question per call, in a fixed order, and gathers the answers in a
 * VideoPlayerReplies, where a number answered as undefined stays empty.
 */
#include "preview/pane/video_info.h"

#include <strings.h>

namespace kvx {

namespace {

namespace xf = kvx::XML_FUNC;

// An undefined reply is no reply; any other reads as a number (0 when it is none).
std::optional<long long> AskNumber(const kvx::VideoCallSender& send, const char* name)
{
    const std::string reply = send(kvx::VideoCall(name));
    if (strcasecmp(reply.c_str(), "<undefined/>") == 0) return std::nullopt;
    return xf::CXmlNumber::ParseReply(reply);
}

} // namespace

VideoPlayerReplies AskVideoPlayerReplies(const kvx::VideoCallSender& send)
{
    VideoPlayerReplies replies;
    replies.videoCodec = AskNumber(send, "getVideocodecid");
    xf::CXmlArray size;
    size.ParseReply(send(kvx::VideoCall("getSize")));
    std::string text;
    // Stops at the first item the array doesn't give, so a short or unreadable size reply leaves
    // fewer than two entries; items past the second are ignored.
    for (int i = 0; i < 2 && size.GetItemText(i, text); ++i) replies.size.push_back(text);
    replies.audioCodec = AskNumber(send, "getAudiocodecid");
    replies.audioChannels = AskNumber(send, "getAudiochannels");
    replies.sampleRate = AskNumber(send, "getAudiosamplerate");
    replies.dataRate = AskNumber(send, "getAudiodatarate");
    return replies;
}

} // namespace kvx
