// Small images of the desktop's theme for the explorer's tree and list.
#pragma once

#include <initializer_list>

class wxImageList;
class wxWindow;

// 16 x 16 (in the window's scale) images of the given art ids, in order.
wxImageList* CreateArtImageList(const wxWindow& window, std::initializer_list<const char*> artIds);
