// The model's vector shape: fill styles, line styles and shape records in
// SWF order. The shape parser fills it from a DefineShape tag, the renderer
// draws it, the movie writer picks the DefineShape version from it.
#pragma once

#include "model/object/zel_obj.h"
#include "model/shape/shape_records.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kvx {

class zelShape : public zelObj {
public:
    zelShape();
    ~zelShape() override;

    // The zelObj part; int32 count and the fill styles; the same for the
    // line styles; int32 count and per record its int32 kind and the
    // record; the morph part flag.
    void WriteToBinStream(oBinStream& out) const override;
    // Appends to the lists (read into a fresh shape). A record of a kind
    // other than 1, 2 or 3 fails the whole read: what follows it could
    // not be read right.
    bool ReadFromBinStream(iBinStream& in) override;
    // The zelObj copy, then the target's lists replaced by clones of these,
    // and the morph part flag.
    int Copy(zelObj* target) const override;
    std::unique_ptr<zelObj> Clone() const override;
    // The image of every bitmap fill, each once: in the fill styles, the
    // fills of the line styles, and the new styles of the style changes.
    void GetUsedComponents(std::vector<zelObj*>& components) const override;

    size_t GetLineStyleCount() const { return lineStyles.size(); }
    // Null past the end.
    zelLineStyle* GetLineStyle(size_t index) const;
    void ClearFillStyles() { fillStyles.clear(); }
    // Fill styles, line styles and records.
    void ClearRecords();

    // The lowest DefineShape version (1 to 4) that can hold the shape.
    int GetDefineShapeVersion() const;

    std::vector<std::unique_ptr<zelFillStyle>> fillStyles;
    std::vector<std::unique_ptr<zelLineStyle>> lineStyles;
    std::vector<std::unique_ptr<zelShapeRecord>> records;
    // The start or end shape of a morph shape: always DefineShape3.
    bool morphPart = false;
    // The stroke and winding flags byte of a DefineShape4 read from a
    // movie, kept so that the shape written again keeps it; not streamed.
    std::optional<uint8_t> shape4Flags;
    // The model ids of the images that the kept tag's bitmap fills name by
    // another id: id 0, or an id the movie defines again (ffmpeg's pictures
    // are all defined under id 0). Read when the kept tag is parsed; not
    // streamed.
    std::map<uint16_t, uint16_t> bitmapIds;
};

} // namespace kvx
