// What each record code is called and how the resource tree groups it.
#pragma once

#include <cstdint>
#include <string_view>

// Groups of record codes for the resource tree, thumbnails and exporters.
enum class ResourceCategory : uint8_t {
    Shape = 0,
    MorphShape = 1,
    JpegTables = 2,
    Image = 3,
    Sound = 4,
    StreamSoundHead = 5,
    StreamSoundBlock = 6,
    ButtonSound = 7,
    Font = 8,
    Text = 9,
    TextSettings = 10,
    Sprite = 11,
    Button = 12,
    Frame = 13,
    ButtonCxform = 14,
    TextFormat = 15,
    CommandObject = 16,
    Video = 17,
    VideoStream = 18,
    VideoFrame = 19,
    BinaryData = 20,
    Other = 21,
};

// The code the movie root record carries.
inline constexpr uint16_t kMovieRootCode = 255;

ResourceCategory GetResourceCategory(unsigned code);
// "unknown" for codes without a name and for 256 and above.
std::string_view GetTagNameByCode(unsigned code);
// The word used in labels and file names ("shape", "image", ...).
std::string_view GetResourceTypeName(unsigned code);
// Records whose body starts with the id of the character they define.
bool IsDefinitionTag(unsigned code);
