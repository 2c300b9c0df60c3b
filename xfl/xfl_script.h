// Frame and instance scripts as the Actionscript element of a frame or
// instance; a script too long for the authoring tool's inline text goes to
// an include file beside the XFL folder.
#pragma once

#include <cstddef>

namespace kvx {

class zelAction;

class XmlElement;
struct XflContext;

// Scripts from this many bytes on go to an include file.
inline constexpr size_t kXflIncludeScriptBytes = 65536;

// Actionscript/script with the second action's text directly followed by
// the first's, as CDATA; nothing when both are missing or empty. A long
// script goes to "xfl<hex>.as" (byte-order mark first) in the root folder
// and the CDATA includes it; when that file cannot be written the reason
// goes to the context's problems and no Actionscript is written.
void BuildXflFrameScript(const zelAction* first, const zelAction* second, XmlElement& parent,
                         const XflContext& context);

} // namespace kvx
