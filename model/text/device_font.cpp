/*
 * Turns a face name into an installed family: generic device names are first swapped for
 * fontconfig's generic families, then the system font match is asked with the bold and italic
 * wishes.
 */
#include "model/text/device_font.h"

#include "model/text/system_font_match.h"

#include <optional>

namespace kvx {

namespace {

struct GenericFace {
    std::string_view name;
    const char* family;
};

// The Japanese names are those of Japanese Flash authoring.
constexpr GenericFace kGenericFaces[] = {
    {"_sans", "sans-serif"},      {"_serif", "serif"},      {"_typewriter", "monospace"},
    {"_ゴシック", "sans-serif"}, {"_明朝", "serif"}, {"_等幅", "monospace"},
};

const GenericFace* FindGeneric(std::string_view face)
{
    // The match is exact and case-sensitive: "_Sans" finds nothing and goes on as an ordinary face
    // name.
    for (const GenericFace& generic : kGenericFaces)
        if (generic.name == face) return &generic;
    return nullptr;
}

} // namespace

std::string DeviceFontFamily(std::string_view utf8Face, bool bold, bool italic)
{
    const GenericFace* generic = FindGeneric(utf8Face);
    const std::optional<SystemFontFile> match =
        MatchSystemFont(generic ? std::string_view(generic->family) : utf8Face, bold, italic);
    return match ? match->family : std::string();
}

} // namespace kvx
