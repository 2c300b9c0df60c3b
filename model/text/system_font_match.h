// Finding the installed font file of a face name and style through
// fontconfig, as Windows found a face by name when a font was created.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

struct SystemFontFile {
    std::string path;
    int index = 0;       // the face inside a collection file
    std::string family;  // the family fontconfig chose
    // The family chosen is the one asked for, or one fontconfig binds to it
    // as a metric-compatible stand-in (Liberation Sans for Arial). fontconfig
    // answers every request with some font; a face matched only by its
    // generic fallbacks is not installed.
    bool installed = false;
};

// Weight bold or regular, slant italic or roman; outline fonts preferred.
// None when fontconfig has no font at all. Answers are kept for the
// process: the installed fonts are taken as fixed while the program runs.
std::optional<SystemFontFile> MatchSystemFont(std::string_view utf8Family, bool bold, bool italic);

// The families of the installed outline fonts, sorted, each once.
std::vector<std::string> ListOutlineFontFamilies();

} // namespace kvx
