// The tree as text, one item a line: tabs for the depth, the text, then a tab
// and the image index, and the check state when the item has a box.
#pragma once

#include "browser/core/tree_model.h"

#include <string>

namespace kvx {

std::string DumpTree(const ResourceTreeModel& tree);

} // namespace kvx
