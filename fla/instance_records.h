// The records of instances placed on a frame: the part every symbol
// instance shares (`CFLACKey`: point, matrix, colour effect, character id,
// filters, blend mode) and the graphic symbol, movie clip, button and video
// records. Each borrows the key it writes.
#pragma once

#include "fla/class_tag_table.h"

#include <memory>
#include <string>

namespace kvx {

class zelCharacter;
class zelCharacterKey;

class CFLACKey : public CFLAEntry {
public:
    explicit CFLACKey(const zelCharacterKey& key);
    // The shared instance part.
    int32_t Write(CFlaClassTagTable& table) override;

protected:
    // The key's first entry, or an identity one for a key without entries.
    const zelCharacter& FirstEntry() const;

    const zelCharacterKey& key_;

private:
    const zelCharacter* first_;
    std::unique_ptr<zelCharacter> identity_;
};

// A graphic symbol (or a static text made a symbol): the shared part only.
class CFLASymbol : public CFLACKey {
public:
    using CFLACKey::CFLACKey;
    std::string ClassName() const override { return "CPicSymbol"; }
};

class CFLASprite : public CFLACKey {
public:
    using CFLACKey::CFLACKey;
    std::string ClassName() const override { return "CPicSprite"; }
    int32_t Write(CFlaClassTagTable& table) override;
};

class CFLAButton : public CFLACKey {
public:
    using CFLACKey::CFLACKey;
    std::string ClassName() const override { return "CPicButton"; }
    int32_t Write(CFlaClassTagTable& table) override;
};

class CFLAVideo : public CFLACKey {
public:
    using CFLACKey::CFLACKey;
    std::string ClassName() const override { return "CPicVideoStream"; }
    int32_t Write(CFlaClassTagTable& table) override;
};

} // namespace kvx
