// The resource pane's pictures: the tree's images and the export buttons'
// icons.
#pragma once

#include <memory>
#include <wx/bitmap.h>
#include <wx/imaglist.h>

namespace kvx {

// 16 x 15 pixels each, by tree image index (browser/core/tree_images.h).
std::unique_ptr<wxImageList> CreateTreeImageList();

enum class PaneButton { ExportProject, ExportHtml5, ExportResources };
wxBitmap PaneButtonIcon(PaneButton button);

} // namespace kvx
