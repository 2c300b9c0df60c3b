// Where the single-movie HTML5 export puts a movie: F/<base>/<base>.html
// with the player script "sprite.js" beside the page.
#pragma once

#include <string>
#include <vector>

namespace kvx {

// The movie's file name without its extension; a name without one (or a
// name that is all extension) stays whole, so it is never empty.
std::string Html5BaseName(const std::string& moviePath);

// The page path below the export folder, its movie folder made when missing
// (without asking); empty when that folder cannot be made.
std::string BuildHtml5TargetPath(const std::string& exportFolder, const std::string& moviePath);

// The page and its script where they exist, page first.
std::vector<std::string> ExistingHtml5Files(const std::string& pagePath);

} // namespace kvx
