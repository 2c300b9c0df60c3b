#include "explorer/pane/art_images.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/window.h>

wxImageList* CreateArtImageList(const wxWindow& window, std::initializer_list<const char*> artIds)
{
    const wxSize size = window.FromDIP(wxSize(16, 16));
    auto* images = new wxImageList(size.x, size.y, true, int(artIds.size()));
    for (const char* art : artIds) images->Add(wxArtProvider::GetBitmap(art, wxART_OTHER, size));
    return images;
}
