// Which video a file holds, by its first bytes: what the preview's video
// probe answers, until the preview exists.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

enum class VideoFileKind : int {
    ReadError = -2,
    None = -1,
    Flv = 0,
    Mp4 = 1,  // MP4 and F4V
};

// ".flv" or ".f4v" in any case: the only names the explorer plays.
bool IsVideoFileName(std::string_view name);

// "FLV", version 1 and a header of 9 bytes give Flv; "ftyp", "mdat" or
// "moov" at offset 4 give Mp4; anything else None; a file that cannot be
// read ReadError (errno set).
VideoFileKind ProbeVideoFileType(const std::string& path);

} // namespace kvx
