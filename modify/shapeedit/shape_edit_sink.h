// Where the shape edit session hands a finished edit: the pending edits of
// the resource tree (the replacement record of kind 1, the preview entry
// under the edited item and the " *" marks). The program's pending-edit
// list fills it; tests record the calls.
#pragma once

#include <cstdint>
#include <string>

namespace kvx {

class CSWFTag;

class ShapeEditSink {
public:
    // Replaces any earlier edit of the item's character by this one: the
    // record targets `target` with the shape file, the item shows the
    // preview movie and is marked.
    virtual void QueueShapeEdit(uint64_t item, const CSWFTag& target, const std::string& zlsPath,
                                const std::string& previewSwfPath) = 0;
    // The preview movie of the item's queued edit; empty when it has none.
    virtual std::string QueuedPreviewPath(uint64_t item) const = 0;
    // Drops the item's queued edit, its entry and the marks no marked child
    // still needs (Reset).
    virtual void DropShapeEdit(uint64_t item, const CSWFTag& target) = 0;

protected:
    ~ShapeEditSink() = default;
};

} // namespace kvx
