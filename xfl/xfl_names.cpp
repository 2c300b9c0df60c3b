/*
 * Derives default item names and library paths from an object's type and character id. One table
 * supplies both the name prefix and the folder, so a new kind needs one row there, and its own
 * case in the switch if it has a symbol type word.
 */
#include "xfl/xfl_names.h"

#include "model/object/zel_obj.h"

namespace kvx {

namespace {

struct ItemNamePattern {
    GObjType type;
    std::string_view prefix;
    // The library sub-folder of the kind; none for fonts.
    std::string_view folder;
};

constexpr ItemNamePattern kItemNames[] = {
    {GObjImage, "image", XflImageFolderName},      {GObjSound, "sound", XflSoundFolderName},
    {GObjFont, "font", {}},                        {GObjVideo, "streamvideo", XflVideoFolderName},
    {GObjShape, "shape", XflShapeFolderName},      {GObjText, "text", XflTextFolderName},
    {GObjButton, "button", XflSpriteFolderName},   {GObjSprite, "sprite", XflSpriteFolderName},
};

} // namespace

std::string MakeXflItemName(const zelObj& object)
{
    // Exact types: a category match would give a 1537 sprite a name the
    // authoring tool never gave it.
    for (const ItemNamePattern& pattern : kItemNames)
        if (object.Type() == pattern.type) return MakeXflNumberedName(pattern.prefix, object.characterId);
    // A type without a row gives an empty name, which callers have to expect.
    return {};
}

std::string MakeXflNumberedName(std::string_view text, int number)
{
    return std::string(text) + " " + std::to_string(number);
}

std::string XflSymbolTypeName(const zelObj& object)
{
    switch (object.Type()) {
    case GObjShape:
    case GObjText: return "graphic";
    case GObjButton: return "button";
    case GObjSprite: return "movie clip";
    default: return "unknow SymbolType";
    }
}

std::string XflLibraryPath(std::string_view folderWord, std::string_view name, bool createLibraryFolder)
{
    if (!createLibraryFolder) return std::string(name);
    return std::string(folderWord) + "/" + std::string(name);
}

std::string XflItemLibraryPath(const zelObj& object, bool createLibraryFolder)
{
    // With folders on, sprite 7 gives "Sprite/sprite 7"; with them off, "sprite 7". A font's
    // folder word is empty, so folders are switched off for it: font 3 stays "font 3" instead of
    // becoming "/font 3".
    for (const ItemNamePattern& pattern : kItemNames)
        if (object.Type() == pattern.type)
            return XflLibraryPath(pattern.folder, MakeXflItemName(object), createLibraryFolder && !pattern.folder.empty());
    return {};
}

} // namespace kvx
