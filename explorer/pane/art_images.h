// Small images of the desktop's theme for the explorer's tree and list.
#pragma once

#include <initializer_list>

class wxImageList;
class wxWindow;

// 16 x 16 (in the window's scale) images of the given art ids, in order, in
// three bands of equal size: plain, with the mark of a partly queued item,
// with the mark of a wholly queued folder. An item's image is its plain
// index plus the band size times its mark (MultiExportMark).
namespace kvx {

wxImageList* CreateArtImageList(const wxWindow& window, std::initializer_list<const char*> artIds);

} // namespace kvx
