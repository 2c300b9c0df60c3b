// RemoveObject2, SetBackgroundColor and ShowFrame.
#pragma once

#include "swf/records/control_records.h"
#include "swf/records/tag_code.h"
#include "swf/write/basic_records.h"
#include "swf/write/writer_object.h"

#include <cstdint>

namespace kvx {

// Names its target by depth alone; no character id is stored.
class FCTRemoveObject2 : public FCT {
public:
    static constexpr uint16_t kCode = TagCode::RemoveObject2;
    explicit FCTRemoveObject2(uint16_t depth) : record_{depth} {}
    void Write(FBitStream& out) override;

private:
    kvx::RemoveObject2Record record_;
};

// Keeps only the Argb() value, so whether the FColor was made with alpha is not remembered.
class FCTSetBackgroundColor : public FCT {
public:
    static constexpr uint16_t kCode = TagCode::SetBackgroundColor;
    // Always written as RGB.
    explicit FCTSetBackgroundColor(const FColor& color) : record_{color.Argb()} {}
    void Write(FBitStream& out) override;

private:
    kvx::SetBackgroundColorRecord record_;
};

class FCTShowFrame : public FCT {
public:
    static constexpr uint16_t kCode = TagCode::ShowFrame;
    void Write(FBitStream& out) override;
    // FMovieWriter::AddTag asks this to count frames for the movie header; a tag answering false
    // adds none.
    bool IsShowFrame() const override { return true; }
};

} // namespace kvx
