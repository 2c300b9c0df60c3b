// Everything the program knows of each record code, in one table: its
// names, the resource category and counter, the lowest SWF version it
// needs, whether its body starts with the id it defines, and the handler
// that the walk calls for it.
#pragma once

#include "swf/records/tag_code.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Groups of record codes for the resource tree, thumbnails and exporters.
namespace kvx {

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

// Records of each counted type are numbered 0, 1, 2, ... in file order
// across the main timeline and all sprites.
enum class ResourceCounter : uint8_t {
    Sprite,
    Shape,
    Button,
    Font,
    Text,
    Image,
    Sound,
    ButtonSound,
    MorphShape,
    JpegTables,
    StreamSound,
    None,  // the record is not counted
};
inline constexpr size_t kResourceCounterCount = size_t(ResourceCounter::None);

// "sprite", "shape", ...
std::string_view GetResourceCounterName(ResourceCounter counter);

class TagWalker;
struct WalkState;
// False stops the walk (a cancelled sprite walk).
using TagHandler = bool (*)(TagWalker& walker, WalkState& walk);

struct TagInfo {
    uint16_t code;
    // The tag-name table's text: "unknown" for codes without a name.
    const char* name;
    // The word of labels and file names ("shape"); null when the name serves.
    const char* typeWord;
    ResourceCategory category;
    // Reading the code raises the movie's required version to at least this.
    uint8_t version;
    // The body starts with the id of the character the record defines.
    bool definesCharacter;
    // Counted before the handler runs.
    ResourceCounter counter;
    TagHandler handler;
};

// The row of a code; codes without a row (92 to 254, 256 and above) get
// an unknown one.
const TagInfo& GetTagInfo(unsigned code);

ResourceCategory GetResourceCategory(unsigned code);
// "unknown" for codes without a name and for 256 and above.
std::string_view GetTagNameByCode(unsigned code);
// The word used in labels and file names ("shape", "image", ...).
std::string_view GetResourceTypeName(unsigned code);
// Records whose body starts with the id of the character they define.
bool IsDefinitionTag(unsigned code);

} // namespace kvx
