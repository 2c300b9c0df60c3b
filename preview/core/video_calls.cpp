/*
 * Builds the invoke XML of calls to the video player and probes, through a sender the caller
 * supplies, whether the video's facts are known yet.
 */
#include "preview/core/video_calls.h"

#include <strings.h>

namespace kvx {

std::string VideoCall(const char* name)
{
    XML_FUNC::CXmlFuncDesc call;
    call.SetName(name);
    return call.ToXml();
}

std::string VideoCall(const char* name, const XML_FUNC::CXmlObject& argument)
{
    XML_FUNC::CXmlFuncDesc call;
    call.SetName(name);
    call.AddArgument(argument);
    return call.ToXml();
}

bool QueryVideoInfo(const VideoCallSender& send)
{
    // Letter case is ignored, and an empty reply counts as known.
    for (const char* name : {"getVideocodecid", "getSize"})
        if (strcasecmp(send(VideoCall(name)).c_str(), "<undefined/>") == 0) return false;
    return true;
}

} // namespace kvx
