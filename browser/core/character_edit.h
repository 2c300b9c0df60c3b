// One edit of a character tried out before it is queued: the character is
// written alone into a temporary movie, the replacement is applied to that
// movie into a preview ("~tag_<n>.swf"), and only when that works does the
// record come back, aimed at the opened movie's character, for the pending
// list. Shared by the image page and the text page.
#pragma once

#include "modify/engine/replace_record.h"

#include <cstdint>
#include <string>

namespace kvx {

class CMySWFParse;
class CSWFTag;

struct CharacterEdit {
    enum class Status {
        Applied,
        // The one-character movie could not be written or read again: no message.
        NotParsed,
        // The replacement failed (message 53).
        Failed,
    };
    Status status = Status::NotParsed;
    int32_t code = 0;           // ApplyReplacements' result
    std::string error;          // which file and why
    std::string previewPath;    // the preview movie (named also when its apply failed)
    CReplaceRecord record;      // targets the opened movie's character when applied
};

// `edit` names the kind and the path (or the text part); its target is set
// here. A shape given as a whole drawing (an SVG file, or a shape file with
// groups) is made into a shape file of one shape in the private temporary
// folder first, and the record names that file.
CharacterEdit ApplyCharacterEdit(CMySWFParse& movie, const CSWFTag& character, CReplaceRecord edit);

} // namespace kvx
