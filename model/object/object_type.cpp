/*
 * Turns an object type number into a name for messages by searching a small table, with a
 * hexadecimal fallback for numbers not in it.
 */
#include "model/object/object_type.h"

#include <array>
#include <cstdio>
#include <string>

namespace kvx {

namespace {

struct TypeName {
    GObjType type;
    std::string_view name;
};

constexpr std::array<TypeName, 11> kTypeNames{{
    {GObjImage, "image"},
    {GObjSound, "sound"},
    {GObjFont, "font"},
    {GObjAction, "action"},
    {GObjVideo, "video"},
    {GObjShape, "shape"},
    {GObjText, "text"},
    {GObjButton, "button"},
    {GObjMorphShape, "morph shape"},
    {GObjSprite, "sprite"},
    {GObjLibrarySprite, "library sprite"},
}};

} // namespace

std::string ObjectTypeName(uint32_t type)
{
    for (const TypeName& row : kTypeNames)
        if (row.type == type) return std::string(row.name);
    // The longest result, "type 0x" with eight hex digits and the terminator, takes 16 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "type 0x%X", type);
    return text;
}

} // namespace kvx
