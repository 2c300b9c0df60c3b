// Object types of the model. The high byte of the low 16 bits is the
// category (components, characters, sprites), the low byte the kind
// within it; a type with kind 0 stands for its whole category.
#pragma once

#include <cstdint>
#include <string_view>

namespace kvx {

enum GObjType : uint32_t {
    GObjNone = 0,
    GObjComponent = 0x100,  // category
    GObjImage = 0x101,
    GObjSound = 0x102,
    GObjFont = 0x103,
    GObjAction = 0x104,
    GObjVideo = 0x105,
    GObjCharacter = 0x200,  // category
    GObjShape = 0x201,
    GObjText = 0x202,
    GObjButton = 0x203,
    GObjMorphShape = 0x204,
    GObjSprite = 0x600,
    // Read from a library stream through the library's sprite factory.
    GObjLibrarySprite = 0x601,
};

// The match rule of zelObj::IsType: a kind matches itself only, a category
// every kind in it.
constexpr bool TypeMatches(uint32_t objectType, uint32_t asked)
{
    const uint32_t type16 = asked & 0xFFFF;
    if ((type16 & 0xFF) != 0) return objectType == type16;
    return ((objectType >> 8) & 0xFF) == (type16 >> 8);
}

// "image", "shape", … for messages; "type 0x…" for others.
std::string ObjectTypeName(uint32_t type);

} // namespace kvx
