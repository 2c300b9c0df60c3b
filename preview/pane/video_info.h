// What the Movie Info page asks the video player once it knows the video:
// the codecs, the picture size and the audio, each by its call.
#pragma once

#include "browser/pane/movie_property_page.h"
#include "preview/core/video_calls.h"

namespace kvx {

VideoPlayerReplies AskVideoPlayerReplies(const kvx::VideoCallSender& send);

} // namespace kvx
