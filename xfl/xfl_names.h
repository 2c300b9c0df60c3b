// Default library names of XFL items, the symbol type words and the fixed
// words every XFL writer shares: library sub-folders and edge path markers.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

class zelObj;

// Library sub-folders, one per kind of item, used when the export sorts its
// library into folders.
inline constexpr std::string_view XflImageFolderName = "Image";
inline constexpr std::string_view XflShapeFolderName = "Shape";
inline constexpr std::string_view XflSpriteFolderName = "Sprite";
inline constexpr std::string_view XflVideoFolderName = "Video";
inline constexpr std::string_view XflSoundFolderName = "Sound";
inline constexpr std::string_view XflTextFolderName = "Text";
// The commands of an "edges" path.
inline constexpr std::string_view XflEdgeMoveMarker = "!";
inline constexpr std::string_view XflEdgeLineMarker = "|";
inline constexpr std::string_view XflEdgeCurveMarker = "[";

// The namespaces of DOMDocument and of every library item's DOMSymbolItem.
inline constexpr std::string_view XflNamespaceUri = "http://ns.adobe.com/xfl/2008/";
inline constexpr std::string_view XflSchemaInstanceUri = "http://www.w3.org/2001/XMLSchema-instance";

// "sound 7", "streamvideo 65535", …: the kind's pattern with the object's
// character id; "" for a kind without one (morph shapes, type 1537 sprites).
std::string MakeXflItemName(const zelObj& object);
// The text, one blank and the number: ("font", 3) gives "font 3".
std::string MakeXflNumberedName(std::string_view text, int number);
// "graphic", "button", "movie clip"; any other type gives the authoring
// tool's own misspelt "unknow SymbolType".
std::string XflSymbolTypeName(const zelObj& object);
// The path of an item inside the library: the kind's folder word, "/" and
// the name when the library is sorted into folders, else the name alone.
std::string XflLibraryPath(std::string_view folderWord, std::string_view name, bool createLibraryFolder);
// XflLibraryPath of the object's default item name with its kind's folder
// word (sprites and buttons "Sprite", …), as instances and frame sounds
// name the item they use.
std::string XflItemLibraryPath(const zelObj& object, bool createLibraryFolder);

} // namespace kvx
