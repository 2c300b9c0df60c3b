// A thumbnail source whose every picture is one kept 96 by 96 square: the
// list's own costs, without the renderer's.
#pragma once

#include "controls/thumbnail_list.h"

#include <wx/image.h>

namespace kvx {

namespace bench {

class KeptPictures : public ThumbnailSource {
public:
    KeptPictures()
    {
        wxImage image(96, 96);
        image.SetRGB(wxRect(0, 0, 96, 96), 60, 120, 200);
        picture_ = wxBitmap(image);
    }
    wxBitmap FindThumbnail(const std::u16string&) override { return picture_; }
    void StoreThumbnail(const std::u16string&, const wxBitmap&) override {}
    wxBitmap RenderThumbnail(const ThumbnailItem&) override { return picture_; }

private:
    wxBitmap picture_;
};

} // namespace bench

} // namespace kvx
