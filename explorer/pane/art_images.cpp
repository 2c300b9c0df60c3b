#include "explorer/pane/art_images.h"

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/window.h>

namespace kvx {

namespace {

// A disc in the lower right corner: green for a partly queued item, blue
// for a wholly queued folder, with a white rim so it shows on any icon.
wxBitmap WithMark(const wxBitmap& plain, int mark)
{
    wxImage image = plain.ConvertToImage();
    if (!image.HasAlpha()) image.InitAlpha();
    const int side = image.GetWidth();
    const double radius = side * 0.28;
    const double centreX = side - radius - 0.5;
    const double centreY = image.GetHeight() - radius - 0.5;
    const wxColour fill = mark == 1 ? wxColour(0x2E, 0xA0, 0x43) : wxColour(0x1F, 0x5F, 0xD0);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = x - centreX, dy = y - centreY;
            const double distance = dx * dx + dy * dy;
            if (distance > (radius + 1) * (radius + 1)) continue;
            const wxColour colour = distance > radius * radius ? *wxWHITE : fill;
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            image.SetAlpha(x, y, 255);
        }
    return wxBitmap(image);
}

} // namespace

wxImageList* CreateArtImageList(const wxWindow& window, std::initializer_list<const char*> artIds)
{
    const wxSize size = window.FromDIP(wxSize(16, 16));
    auto* images = new wxImageList(size.x, size.y, true, int(artIds.size()) * 3);
    for (int mark = 0; mark < 3; ++mark)
        for (const char* art : artIds) {
            const wxBitmap plain = wxArtProvider::GetBitmap(art, wxART_OTHER, size);
            images->Add(mark == 0 ? plain : WithMark(plain, mark));
        }
    return images;
}

} // namespace kvx
