#include "browser/core/movie_lists.h"

#include "browser/core/resource_tree.h"
#include "swf/parse/character_entries.h"
#include "swf/parse/swf_tag.h"
#include "swf/parse/timeline_records.h"
#include "swf/records/tag_code.h"

namespace kvx {

namespace {

// The timeline's label, or "Main Movie" for the movie's own (the first
// sprite counts from 0 as well, so the record kind tells them apart).
std::u16string TimelineText(const CSWFSpriteTag& owner)
{
    return owner.tagCode == TagCode::MovieRoot ? u"Main Movie" : TreeText(owner.FormatLabel(true, true));
}

std::u16string FrameText(const CSWFFrame& frame) { return u"frame " + TreeText(std::to_string(uint64_t(frame.frameNumber) + 1)); }

} // namespace

std::vector<MovieListRow> InstanceRows(const std::vector<CSWFFrame*>& frames, CSWFTag* root)
{
    std::vector<MovieListRow> rows;
    for (const CSWFFrame* frame : frames) {
        if (!frame) continue;
        for (const auto& character : frame->Characters()) {
            // Instances the frame only keeps on the stage were listed with the frame that placed them.
            if (!character.value || !character.isNew || character.value->name.empty()) continue;
            const CSWFCharacterVal& value = *character.value;
            const CSWFTag* placed = root ? root->FindById(value.characterId, false) : nullptr;
            std::u16string location;
            if (frame->owner) location = TimelineText(*frame->owner) + u", " + FrameText(*frame);
            rows.push_back({TreeText(value.name), placed ? TreeText(placed->FormatLabel(true, true)) : std::u16string(),
                            location});
        }
    }
    return rows;
}

std::vector<MovieListRow> LabelRows(const std::vector<CSWFFrame*>& frames)
{
    std::vector<MovieListRow> rows;
    for (const CSWFFrame* frame : frames) {
        if (!frame) continue;
        const std::string* label = frame->FindLabel();
        MovieListRow row{label ? TreeText(*label) : std::u16string(), {}, {}};
        if (frame->owner) {
            row[1] = TimelineText(*frame->owner);
            row[2] = FrameText(*frame);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace kvx
