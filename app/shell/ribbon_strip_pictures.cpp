#include "app/shell/ribbon_strip_pictures.h"

#include "appcore/app_folders.h"

#include <map>
#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/image.h>

namespace kvx {

namespace {

std::string& RibbonStripFolder()
{
    static std::string folder = kvx::DataFolder() + "/ribbon";
    return folder;
}

// Strips are read once; a strip that cannot be read is remembered as such.
const wxImage& RibbonStrip(unsigned strip)
{
    static std::map<std::pair<std::string, unsigned>, wxImage> strips;
    const auto key = std::make_pair(RibbonStripFolder(), strip);
    auto found = strips.find(key);
    if (found != strips.end()) return found->second;
    wxImage image;
    const wxString path = wxString::FromUTF8(RibbonStripFolder() + "/" + std::to_string(strip) + ".png");
    if (wxFileName::FileExists(path)) image.LoadFile(path, wxBITMAP_TYPE_PNG);
    return strips.emplace(key, image).first->second;
}

struct RibbonStockPicture {
    unsigned command;
    const char* art;
};
constexpr RibbonStockPicture kRibbonStock[] = {
    {32869, wxART_FILE_SAVE_AS}, {40051, wxART_FILE_SAVE_AS}, {32888, wxART_FOLDER_OPEN},
    {32818, wxART_HELP_BOOK},    {50013, wxART_HELP_PAGE},    {57664, wxART_INFORMATION},
    {150, wxART_GO_DOWN},        {57665, wxART_QUIT},         {106, wxART_GO_FORWARD},
    {141, wxART_FILE_OPEN},      {142, wxART_ADD_BOOKMARK},   {103, wxART_COPY},
    {32890, wxART_EDIT},         {32891, wxART_FILE_SAVE},    {32892, wxART_FILE_SAVE_AS},
    {32893, wxART_UNDO},         {113, wxART_FIND},           {136, wxART_FIND_AND_REPLACE},
    {156, wxART_NORMAL_FILE},    {157, wxART_LIST_VIEW},      {158, wxART_REPORT_VIEW},
    {32771, wxART_FOLDER},       {32822, wxART_INFORMATION},  {32772, wxART_FILE_SAVE_AS},
    {60, wxART_REPORT_VIEW},     {32784, wxART_REDO},         {32824, wxART_GOTO_FIRST},
    {120, wxART_TIP},            {32821, wxART_EXECUTABLE_FILE}, {139, wxART_FILE_SAVE_AS},
    {109, wxART_NORMAL_FILE},    {32889, wxART_HARDDISK},     {145, wxART_GO_DOWN},
    {40023, wxART_EXECUTABLE_FILE}, {32877, wxART_INFORMATION},
};

wxBitmap EmptyRibbonPicture(int size)
{
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.SetAlpha(x, y, 0);
    return wxBitmap(image);
}

} // namespace

void SetRibbonStripFolder(std::string folder) { RibbonStripFolder() = std::move(folder); }

wxBitmap RibbonStripPicture(unsigned strip, int index, int size, unsigned command)
{
    if (index < 0) return EmptyRibbonPicture(size);
    const wxImage& image = RibbonStrip(strip);
    if (image.IsOk() && image.GetHeight() >= size && (index + 1) * size <= image.GetWidth())
        return wxBitmap(image.GetSubImage(wxRect(index * size, 0, size, size)));
    for (const RibbonStockPicture& stock : kRibbonStock) {
        if (stock.command != command) continue;
        const wxBitmap art = wxArtProvider::GetBitmap(stock.art, wxART_TOOLBAR, wxSize(size, size));
        if (art.IsOk()) return art;
    }
    const wxBitmap art = wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_TOOLBAR, wxSize(size, size));
    return art.IsOk() ? art : EmptyRibbonPicture(size);
}

} // namespace kvx
