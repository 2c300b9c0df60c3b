// The item of a library component whose item writer has not landed yet
// (shapes, images, sounds, videos, movie clips and buttons, static texts,
// fonts): it takes the component's default library name and writes no file
// and no document entry, so the folder stays a valid document without it.
// Each kind's writer replaces it in the driver's item table.
#pragma once

#include "xfl/xfl_object.h"

namespace kvx {

class XflPendingItem : public XFLObject {
public:
    void Build(zelObj& object, XflContext& context) override;
    bool WriteFiles(const XflContext& context, std::string& error) override;
};

} // namespace kvx
