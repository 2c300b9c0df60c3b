// The ActionScript 1/2 text of an item of the Action branch, as the source
// view shows it: a top-level entry's scripts, a frame's, or one segment's,
// in a display mode (0 source, 1 p-code, 2 p-code with the raw bytes), UTF-8
// with CR LF line ends. The resource export writes it to ".as" and ".html"
// files.
#pragma once

#include "browser/core/tree_model.h"

#include <string>

namespace kvx {

class CResourceTree;

// The layout options of "Options\Action".
struct ActionTextOptions {
    int displayMode = 0;
    bool insertComments = true;  // "Insert Comment": header, frame lines and end-of-block comments
    int braceOnSameLine = 1;     // "Braces"
    int indentWidth = 4;         // "Indent Size"
};

std::string ActionItemText(const CResourceTree& tree, TreeItemId item, const ActionTextOptions& options);

} // namespace kvx
