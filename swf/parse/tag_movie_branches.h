// What a standalone movie of one record holds, by the record's category.
// Each branch adds its tags and sets the frame rectangle and rate it needs;
// false fails the export.
#pragma once

namespace kvx {

class CSWFTag;

class StandaloneMovie;

using TagMovieBranch = bool (*)(StandaloneMovie& movie, const CSWFTag& record, bool includeScripts);

bool BuildFontMovie(StandaloneMovie& movie, const CSWFTag& font, bool includeScripts);
bool BuildSpriteMovie(StandaloneMovie& movie, const CSWFTag& sprite, bool includeScripts);

} // namespace kvx
