// korvex-cli tags FILE: the header line, then every record as the walk
// reads it, nested records of sprites one level deeper.
#include "commands.h"

#include "swf/parse/swf_parse.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace kvx {

namespace cli {

namespace {

// std::to_chars gives the shortest text that reads back as the same float, whatever the locale:
// 12.0 becomes "12". It adds no terminating zero, so the string ends at result.ptr.
std::string FormatRate(float rate)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, rate);
    return std::string(text, result.ptr);
}

} // namespace

int RunTags(const Args& args)
{
    if (args.size() != 1) return FailUsage("tags FILE");
    CMySWFParse parse;
    std::vector<kvx::TagVisit> visits;
    // Must be set before LoadMovie, whose parse calls it. Gathering the visits lets the header
    // line come out ahead of the records and leaves stdout empty when the load fails.
    parse.SetTagListener([&](const kvx::TagVisit& visit) { visits.push_back(visit); });
    if (!LoadMovie(parse, args[0])) return kBadInput;

    std::printf("# %s version %u size %u frames %u rate %s\n", parse.IsCompressed() ? "CWS" : "FWS",
                unsigned(parse.GetVersion()), unsigned(parse.GetDeclaredSize()), unsigned(parse.GetFrameCount()),
                FormatRate(parse.GetFrameRate()).c_str());
    for (const kvx::TagVisit& visit : visits) {
        const std::string_view name = GetTagNameByCode(visit.code);
        const std::string id = visit.characterId < 0 ? "-" : std::to_string(visit.characterId);
        std::printf("%d\t%u\t%u\t%u\t%u\t%.*s\t%s\n", visit.depth, unsigned(visit.offset), unsigned(visit.headerLength),
                    unsigned(visit.bodyLength), unsigned(visit.code), int(name.size()), name.data(), id.c_str());
    }
    // stdout is buffered, so a failed write may show only at this flush.
    return std::fflush(stdout) == 0 ? kOk : kBadInput;
}

} // namespace cli

} // namespace kvx
