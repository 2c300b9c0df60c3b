// The program's calls to the video player, as invoke XML, and the check the
// player bar makes before it asks for the video's facts.
#pragma once

#include "preview/core/external_interface_xml.h"

#include <functional>
#include <string>

namespace kvx {

// Sends a call's XML and returns the reply's.
using VideoCallSender = std::function<std::string(const std::string&)>;

std::string VideoCall(const char* name);
std::string VideoCall(const char* name, const XML_FUNC::CXmlObject& argument);

// True once the player knows the codec ("getVideocodecid") and the size
// ("getSize"); false at the first that answers "<undefined/>".
bool QueryVideoInfo(const VideoCallSender& send);

} // namespace kvx
