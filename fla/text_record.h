// The record of a text placed on a frame ("CPicText"): the text box, the
// edit-text options and the text as styled runs in chunks of at most 512
// units, each chunk with a full run record.
#pragma once

#include "fla/instance_records.h"

namespace kvx {

class zelText;

class CFLAText : public CFLACKey {
public:
    using CFLACKey::CFLACKey;
    std::string ClassName() const override { return "CPicText"; }
    int32_t Write(CFlaClassTagTable& table) override;
};

// True when no run holds a character, counting the line break that ends a paragraph.
bool IsTextEmpty(zelText& text);

} // namespace kvx
