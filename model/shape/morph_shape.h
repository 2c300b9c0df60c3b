// A shape tween: a start and an end shape whose styles and records pair up
// one to one. The importer keeps the DefineMorphShape or DefineMorphShape2
// body after its character id and sets the form; ParseFromSwf fills both
// shapes from it.
#pragma once

#include "model/shape/shape.h"

#include <cstdint>
#include <memory>

namespace kvx {

class zelMorphShape : public zelObj {
public:
    // Both shapes empty, marked as morph parts; the form is the importer's to set.
    zelMorphShape();
    ~zelMorphShape() override;

    // The zelObj part, the start shape, the end shape; not the form.
    void WriteToBinStream(oBinStream& out) const override;
    bool ReadFromBinStream(iBinStream& in) override;
    // Both shapes copied into the target's, and the form.
    int Copy(zelObj* target) const override;
    std::unique_ptr<zelObj> Clone() const override;
    // The images of the bitmap fills, each once.
    void GetUsedComponents(std::vector<zelObj*>& components) const override;

    // Fills both shapes from the kept body (they are emptied first): bounds,
    // style pairs, the start and the end edges. Bitmap fills whose image the
    // library lacks become solid red. Cut or damaged bodies give what was
    // read before the damage; nothing is read past the kept bytes.
    void ParseFromSwf();

    zelShape& StartShape() const { return *start_; }
    zelShape& EndShape() const { return *end_; }

    // 1 for DefineMorphShape, 2 for DefineMorphShape2.
    uint8_t form = 1;

private:
    std::unique_ptr<zelShape> start_;
    std::unique_ptr<zelShape> end_;
};

} // namespace kvx
