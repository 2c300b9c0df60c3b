// The installed faces a player draws device texts with: texts whose font
// brings no outlines of its own take the system's font of its name.
#pragma once

#include <string>
#include <string_view>

// The installed family fontconfig draws the face with. The generic device
// names "_sans", "_serif" and "_typewriter" (and their Japanese forms) name
// no face: fontconfig's sans-serif, serif and monospace stand for them. Any
// other face gets fontconfig's best match, which is the face itself when it
// is installed. Empty when fontconfig has no font.
namespace kvx {

std::string DeviceFontFamily(std::string_view utf8Face, bool bold, bool italic);

} // namespace kvx
