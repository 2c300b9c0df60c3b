/*
 * Gives out unused character ids from a set seeded with the opened movie's, and lends out the text
 * being applied.
 */
#include "modify/engine/apply_run.h"

#include "swf/parse/swf_base_parse.h"

namespace kvx {

ApplyRun::ApplyRun(const CSWFBaseParse& source)
    : usedIds_(source.GetCharacterIds().begin(), source.GetCharacterIds().end())
{
}

uint16_t ApplyRun::NewCharacterId()
{
    // Insertion fails for a used id, so the search moves on: with 1, 2 and 4 taken, it gives 3,
    // then 5.
    for (uint32_t id = 1; id <= 65534; ++id)
        if (usedIds_.insert(uint16_t(id)).second) return uint16_t(id);
    return 0;
}

std::function<bool(std::string&)> ApplyRun::TextProvider() const
{
    // The function holds this run's address and reads the text at call time, so it must not
    // outlive the run.
    return [this](std::string& out) {
        if (!currentText_) return false;
        out = *currentText_;
        return true;
    };
}

} // namespace kvx
