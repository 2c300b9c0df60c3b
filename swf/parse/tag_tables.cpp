/*
 * Answers from a record code what the record is called, which resource group it belongs to and
 * whether it defines a character. A sparse list of known codes is spread at compile time over an
 * array of 256 entries, with the gaps holding an unknown row. The public lookups share one helper
 * that indexes the array and sends larger codes to that same unknown row, so any code gets an
 * answer. All the data is constant, so no set-up call is needed.
 */
#include "swf/parse/tag_tables.h"

#include <array>

namespace {

using C = ResourceCategory;

struct TagRow {
    // Picks the entry of kByCode, so the order of kRows does not matter. It must stay below 256: a
    // larger code would index past the array while the compiler builds it, and the build would
    // fail.
    uint16_t code;
    const char* name;
    const char* typeWord;  // null: the tag name serves
    ResourceCategory category;
    bool definesCharacter;
};

// Codes missing here are "unknown", category Other.
constexpr TagRow kRows[] = {
    {0, "end", nullptr, C::Other, false},
    {1, "ShowFrame", "frame", C::Frame, false},
    {2, "DefineShape", "shape", C::Shape, true},
    {3, "FreeCharacter", nullptr, C::Other, false},
    {4, "PlaceObject", nullptr, C::Other, false},
    {5, "RemoveObject", nullptr, C::Other, false},
    {6, "DefineBits", "image", C::Image, true},
    {7, "DefineButton", "button", C::Button, true},
    {8, "JPEGTable", "jtable", C::JpegTables, false},
    {9, "SetBackgroundColor", nullptr, C::Other, false},
    {10, "DefineFont", "font", C::Font, true},
    {11, "DefineText", "text", C::Text, true},
    {12, "DoAction", nullptr, C::Other, false},
    {13, "DefineFontInfo", "font", C::Font, false},
    {14, "DefineSound", "sound", C::Sound, true},
    {15, "StartSound", nullptr, C::Other, false},
    {17, "DefineButtonSound", "bsound", C::ButtonSound, false},
    {18, "SoundStreamHead", "streamsound", C::StreamSoundHead, false},
    {19, "SoundStreamBlock", "streamsound_block", C::StreamSoundBlock, false},
    {20, "DefineBitsLossless", "image", C::Image, true},
    {21, "DefineBitsJPEG2", "image", C::Image, true},
    {22, "DefineShape2", "shape", C::Shape, true},
    {23, "DefineButtonCxform", "bcxform", C::ButtonCxform, false},
    {24, "Protect", nullptr, C::Other, false},
    {25, "PathsArePostScript", nullptr, C::Other, false},
    {26, "PlaceObject2", nullptr, C::Other, false},
    {28, "RemoveObject2", nullptr, C::Other, false},
    {29, "SyncFrame", nullptr, C::Other, false},
    {31, "FreeAll", nullptr, C::Other, false},
    {32, "DefineShape3", "shape", C::Shape, true},
    {33, "DefineText2", "text", C::Text, true},
    {34, "DefineButton2", "button", C::Button, true},
    {35, "DefineBitsJPEG3", "image", C::Image, true},
    {36, "DefineBitsLossless2", "image", C::Image, true},
    {37, "DefineEditText", "text", C::Text, true},
    {38, "DefineVideo", "video", C::Video, true},
    {39, "DefineSprite", "sprite", C::Sprite, true},
    {40, "NameCharacter", nullptr, C::Other, false},
    {41, "SerialNumber", nullptr, C::Other, false},
    {42, "DefineTextFormat", "tformat", C::TextFormat, false},
    {43, "FrameLabel", nullptr, C::Other, false},
    {45, "SoundStreamHead2", "streamsound", C::StreamSoundHead, false},
    {46, "DefineMorphShape", "mshape", C::MorphShape, true},
    {47, "FrameTag", nullptr, C::Other, false},
    {48, "DefineFont2", "font", C::Font, true},
    {49, "GenCommand", nullptr, C::Other, false},
    {50, "DefineCommandObj", "command", C::CommandObject, false},
    {51, "CharacterSet", nullptr, C::Other, false},
    {52, "FontRef", nullptr, C::Other, false},
    {56, "ExportAssets", "Export Assets", C::Other, false},
    {57, "ImportAssets", "import assets", C::Other, false},
    {58, "EnableDebugger", nullptr, C::Other, false},
    {59, "DoInitAction", nullptr, C::Other, false},
    {60, "VideoStreamHead", "streamvideo", C::VideoStream, true},
    {61, "VideoStreamBlock", "streamvideo", C::VideoFrame, false},
    {62, "DefineFontInfo2", "font", C::Other, false},
    {63, "DebugID", nullptr, C::Other, false},
    {64, "EnableDebugger2", nullptr, C::Other, false},
    {65, "ScriptLimits", nullptr, C::Other, false},
    {66, "SetTabIndex", nullptr, C::Other, false},
    {69, "stagFileAttributes", "File Attributes", C::Other, false},
    {70, "PlaceObject3", nullptr, C::Other, false},
    {71, "ImportAssets2", "import assets", C::Other, false},
    {73, "DefineFontAlignZones", "font align zones", C::Other, false},
    {74, "CSMTextSettings", "CSM text settings", C::TextSettings, false},
    {75, "DefineFont3", "font", C::Font, true},
    {76, "SymbolClass", nullptr, C::Other, false},
    {77, "MetaData", "Meta Data", C::Other, false},
    {78, "ScalingGrid", "9 slice scaling grid", C::Other, false},
    {82, "DoABC", nullptr, C::Other, false},
    {83, "DefineShape4", "shape", C::Shape, true},
    {84, "DefineMorphShape2", "mshape", C::MorphShape, true},
    {86, "DefineScene", nullptr, C::Other, false},
    {87, "DefineBinaryData", nullptr, C::BinaryData, true},
    {88, "DefineFontName", nullptr, C::Other, false},
    {89, "StartSound2", nullptr, C::Other, false},
    {90, "DefineBitsJPEG4", "image", C::Image, true},
    {91, "DefineFont4", nullptr, C::Other, true},
    {kMovieRootCode, "MainMovie", nullptr, C::Other, false},
};

// Shares code 0 with the "end" row, so an unknown row cannot be recognised by its code.
constexpr TagRow kUnknown = {0, "unknown", nullptr, C::Other, false};

constexpr std::array<TagRow, 256> kByCode = [] {
    std::array<TagRow, 256> table{};
    // The fill has to come first. Entries that were just value-initialized would have a null name,
    // from which no string_view may be made, and category 0, which is Shape.
    table.fill(kUnknown);
    // Two rows with the same code would not be reported; the later one would replace the earlier.
    for (const TagRow& row : kRows) table[row.code] = row;
    return table;
}();

const TagRow& Row(unsigned code)
{
    // Code 255 is the last inside the array and gives the MainMovie row; 256 is the first to fall
    // through to kUnknown.
    return code < kByCode.size() ? kByCode[code] : kUnknown;
}

} // namespace

ResourceCategory GetResourceCategory(unsigned code)
{
    return Row(code).category;
}

std::string_view GetTagNameByCode(unsigned code)
{
    return Row(code).name;
}

std::string_view GetResourceTypeName(unsigned code)
{
    const TagRow& row = Row(code);
    // The root has a row, but its name is not meant as a type word, so 255 is turned away here
    // along with everything above it.
    if (code >= kMovieRootCode) return "unknown";
    // Code 20 gives "image" from its typeWord; code 24 has none and gives "Protect".
    return row.typeWord ? row.typeWord : row.name;
}

// Codes missing from kRows give false, as the unknown row does.
bool IsDefinitionTag(unsigned code)
{
    return Row(code).definesCharacter;
}
