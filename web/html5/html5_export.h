// The HTML5 export's entries: a whole SWF file, or one movie clip of a
// movie already parsed, as one page with the player script beside it.
// Progress goes to the context (movie pages only), the one-line summary
// {"height", "notsupport", "width"} to its summary sink, and "0" there when
// the page could not be made.
#pragma once

#include <string>
#include <vector>

namespace kvx {

class CSWFParse;
class CSWFTag;

struct ExportContext;

// An empty page path takes the movie's path with ".html" for its extension.
// Warnings get what went wrong without stopping the page. The context's
// cancel flag ends the export with false and no file written.
bool ExportHtml5Movie(const ExportContext& context, const std::string& swfPath, const std::string& htmlPath,
                      std::vector<std::string>* warnings = nullptr);
// False, nothing written, for an empty page path or a record that is no
// DefineSprite.
bool ExportHtml5Sprite(const ExportContext& context, const CSWFParse& movie, const CSWFTag& spriteRecord,
                       const std::string& htmlPath, std::vector<std::string>* warnings = nullptr);

// The page path ExportHtml5Movie takes for an empty one.
std::string DefaultHtml5PagePath(const std::string& swfPath);

} // namespace kvx
