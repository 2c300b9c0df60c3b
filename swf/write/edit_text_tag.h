// DefineEditText.
#pragma once

#include "swf/records/edit_text.h"
#include "swf/records/tag_code.h"
#include "swf/write/basic_records.h"
#include "swf/write/writer_object.h"

#include <cstdint>
#include <string>

namespace kvx {

class FMovieWriter;

// A text field definition whose record is complete after construction; there are no setters, so
// all choices go in through Params.
class FDTDefineEditText : public FDT {
public:
    static constexpr uint16_t kCode = TagCode::DefineEditText;
    struct Params {
        // Each bool turns on one flag of the record. Filling in a value below does not set its
        // flag: a fontId needs hasFont and an initialText needs hasText.
        bool hasFont = false, hasMaxLength = false, hasColor = false, readOnly = false, password = false,
             multiline = false, wordWrap = false, hasText = false, useOutlines = false, html = false,
             border = false, noSelect = false, hasLayout = false, autoSize = false;
        uint16_t fontId = 0, height = 0;
        FColor color{0, 0, 0, 255};
        uint16_t maxLength = 0;
        uint8_t alignment = 0;
        uint16_t leftMargin = 0, rightMargin = 0;
        uint16_t indent = 0;
        // Signed, unlike the margins and the indent, so lines can also be drawn closer together.
        int16_t leading = 0;
        std::string variableName;
        std::string initialText;
    };
    // The font-class and was-static flags stay clear; the colour is RGBA
    // whatever alpha it was given with.
    FDTDefineEditText(FMovieWriter& writer, const FRect& bounds, const Params& params);
    uint16_t GetId() const override { return text_.id; }
    void Write(FBitStream& out) override;

private:
    kvx::DefineEditTextRecord text_;
};

} // namespace kvx
