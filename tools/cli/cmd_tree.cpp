// korvex-cli tree FILE: every timeline's frames and the characters on stage
// at the end of each frame. Lines are tab-separated; leading tabs give the
// nesting, the first field names the line:
//
//   movie   FRAMES
//   sprite  ID  FRAMES  XMIN,XMAX,YMIN,YMAX     (bounds in twips)
//   <TAB>frame  NUMBER  LABEL                   (numbered from 1)
//   <TAB><TAB>place  DEPTH  ID  RATIO  POSITION  SCALE  CXFORM  NAME
//                    CLIPDEPTH  FILTERS  BLEND
//
// The movie's timeline comes first, then each sprite in file order.
// POSITION, SCALE and CXFORM are the information-page texts of the values
// ("12.5, 3.0", "Scale[1.000, 1.000] Rotate[0.0, 0.0]", "R:50% +10");
// FILTERS are filter names joined by ","; a missing label, transform, name
// or filter list is "-". Control characters in names print as "?".
#include "commands.h"
#include "swf/records/tag_code.h"

#include "swf/parse/swf_parse.h"
#include "swf/parse/value_texts.h"

#include <cstdio>
#include <string>
#include <utility>

namespace kvx {

namespace cli {

namespace {

// Trailing blanks of a name are padding.
std::string TreeField(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return ListingField(std::move(text));
}

std::string FilterNames(const CSWFCharacterVal& value)
{
    std::string names;
    for (const auto& filter : value.filters) {
        if (!names.empty()) names += ',';
        names += GetFilterName(filter->filterId);
    }
    return names;
}

void PrintSpriteTimeline(const CSWFSpriteTag& timeline)
{
    for (const auto& frame : timeline.Frames()) {
        const std::string* label = frame->FindLabel();
        std::printf("\tframe\t%u\t%s\n", unsigned(frame->frameNumber + 1), TreeField(label ? *label : "").c_str());
        for (const auto& entry : frame->Characters()) {
            const CSWFCharacterVal& v = *entry.value;
            std::printf("\t\tplace\t%u\t%u\t%u\t%s\t%s\t%s\t%s\t%u\t%s\t%u\n", unsigned(v.depth),
                        unsigned(v.characterId), unsigned(v.ratio), FormatPositionText(v.matrix).c_str(),
                        FormatScaleText(v.matrix).c_str(), TreeField(FormatColorTransformText(v.colorTransform)).c_str(),
                        TreeField(v.name).c_str(), unsigned(v.clipDepth), TreeField(FilterNames(v)).c_str(),
                        unsigned(v.blendMode));
        }
    }
}

} // namespace

int RunTree(const Args& args)
{
    if (args.size() != 1) return FailUsage("tree FILE");
    CMySWFParse parse;
    if (!LoadMovie(parse, args[0])) return kBadInput;

    const CSWFSpriteTag& root = *parse.GetRoot();
    std::printf("movie\t%zu\n", root.Frames().size());
    PrintSpriteTimeline(root);
    for (const CSWFTag* record : root.Children()) {
        // A sprite past the nesting cap is kept as a plain record: no timeline to list.
        const auto* timeline = dynamic_cast<const CSWFSpriteTag*>(record);
        if (record->tagCode != TagCode::DefineSprite || !timeline) continue;
        const CSWFSpriteTag& sprite = *timeline;
        const kvx::TwipsRect& b = sprite.bounds;
        std::printf("sprite\t%u\t%zu\t%d,%d,%d,%d\n", unsigned(sprite.characterId), sprite.Frames().size(), b.xmin,
                    b.xmax, b.ymin, b.ymax);
        PrintSpriteTimeline(sprite);
    }
    return std::fflush(stdout) == 0 ? kOk : kBadInput;
}

} // namespace cli

} // namespace kvx
