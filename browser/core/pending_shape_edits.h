// The resource tree's side of the shape edit window: a finished shape edit
// becomes a pending shape replacement (record of kind 1, the item's preview
// entry and the marks), and Reset drops it again.
#pragma once

#include "modify/shapeedit/shape_edit_sink.h"

namespace kvx {

class CResourceTree;

class PendingShapeEdits final : public ShapeEditSink {
public:
    // The tree must outlive this object.
    explicit PendingShapeEdits(CResourceTree& tree) : tree_(tree) {}

    void QueueShapeEdit(uint64_t item, const CSWFTag& target, const std::string& zlsPath,
                        const std::string& previewSwfPath) override;
    std::string QueuedPreviewPath(uint64_t item) const override;
    void DropShapeEdit(uint64_t item, const CSWFTag& target) override;

private:
    CResourceTree& tree_;
};

} // namespace kvx
