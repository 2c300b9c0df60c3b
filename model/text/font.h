// The model's font component as far as the library and the streams use it:
// face name and the three style bytes. The glyph tables and the system font
// come with the fonts of the text model.
#pragma once

#include "model/object/component.h"

#include <string>
#include <string_view>

class zelFont : public zelComponent {
public:
    zelFont();
    zelFont(std::string_view faceName, bool bold, bool italic);

    // The component part; the face name; bold, italic and wide-codes bytes.
    void WriteToBinStream(oBinStream& out) const override;
    bool ReadFromBinStream(iBinStream& in) override;
    int Copy(zelObj* target) const override;
    std::unique_ptr<zelObj> Clone() const override;

    // The face name (exact bytes) and both style bytes equal: how the
    // library finds a font.
    bool Matches(std::string_view faceName, bool bold, bool italic) const;

    std::string faceName = "Arial";
    uint8_t bold = 0;
    uint8_t italic = 0;
    // Travels in the stream and in font references; plays no part in lookups.
    uint8_t wideCodes = 0;
};
