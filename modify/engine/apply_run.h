// What one apply run keeps while it runs: the fonts rewritten for replaced
// texts, the id of the last replaced definition, the text being applied and
// the ids given to new definitions. Each ApplyReplacements call has its own,
// so previews and saves never see each other's state.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kvx {

class CSWFBaseParse;

// A font rewritten for replaced texts; added to the movie once, before the
// first replaced text.
struct RewrittenFont {
    uint16_t code = 0;
    uint16_t id = 0;
    std::vector<uint8_t> body;  // its id first, replaced by `id` when written
};

class ApplyRun {
public:
    ApplyRun() = default;
    // Ids in use are those of the opened movie's records.
    explicit ApplyRun(const CSWFBaseParse& source);

    // An id that no record of the opened movie uses and that this run has
    // not given out; 0 when none of 1 to 65534 is left.
    uint16_t NewCharacterId();
    // The highest id in use, 0 for none; taking it makes it used.
    uint16_t GetMaxCharacterId() const { return usedIds_.empty() ? 0 : *usedIds_.rbegin(); }
    void RegisterCharacterId(uint16_t id) { usedIds_.insert(id); }

    // The text provider the edit-text rewriter is given: true and the text
    // of the record being applied, false when none is set.
    std::function<bool(std::string&)> TextProvider() const;
    // Set while a text record is applied; the run does not own the text.
    void SetCurrentText(const std::string* text) { currentText_ = text; }

    std::vector<RewrittenFont> rewrittenFonts;
    // Of the most recently replaced definition in this run.
    std::optional<uint16_t> lastReplacedId;
    // What the run passed over, one line each, for the caller to show.
    std::vector<std::string> notes;

private:
    std::set<uint16_t> usedIds_;
    const std::string* currentText_ = nullptr;
};

} // namespace kvx
