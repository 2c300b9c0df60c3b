/*
 * Keeps the movie's character ids in one ascending vector, the order that the binary searches and
 * GetMaxCharacterId rely on.
 */
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"

#include <algorithm>

namespace kvx {

// False only when ifAbsent is set and the id is present. Without it, {3, 5} becomes {3, 3, 5} on
// registering 3 and stays unchanged on 5.
bool CSWFBaseParse::RegisterCharacterId(uint16_t id, bool ifAbsent)
{
    auto& ids = characterIds_;
    if (ifAbsent) {
        const auto at = std::lower_bound(ids.begin(), ids.end(), id);
        if (at != ids.end() && *at == id) return false;
        ids.insert(at, id);
        return true;
    }
    // Registering the highest id again changes nothing; any other id is
    // added even when present.
    if (!ids.empty() && ids.back() == id) return true;
    ids.insert(std::upper_bound(ids.begin(), ids.end(), id), id);
    return true;
}

uint16_t CSWFBaseParse::GetMaxCharacterId() const
{
    return characterIds_.empty() ? 0 : characterIds_.back();
}

// Appends to the ids already held, then sorts and drops duplicates, including those
// RegisterCharacterId let in.
void CSWFBaseParse::CollectCharacterIds()
{
    if (CSWFTag* root = MovieRoot())
        for (const CSWFTag* record : root->Children()) characterIds_.push_back(record->characterId);
    std::sort(characterIds_.begin(), characterIds_.end());
    characterIds_.erase(std::unique(characterIds_.begin(), characterIds_.end()), characterIds_.end());
}

} // namespace kvx
