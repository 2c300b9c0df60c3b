/*
 * Formats fields of typed control records as property texts and appends them to the record that
 * the information page shows. The functions keep no state; properties are added in the order of
 * the calls. Symbol class names are converted to UTF-8 here through the movie, while export and
 * import names are added as they are passed in.
 */
#include "swf/parse/control_properties.h"

#include "swf/parse/definition_texts.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"

namespace kvx {

namespace {

std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

} // namespace

void AddFileAttributesProperties(CSWFTag& record, const FileAttributesRecord& attributes)
{
    // True when at least one bit of the mask is set in the record's flags.
    const auto has = [&](uint32_t flag) { return (attributes.flags & flag) != 0; };
    record.AddProperty("Access", has(FileAttributesRecord::kUseNetwork) ? "network only" : "local files only");
    record.AddProperty("Has Metadata", YesNo(has(FileAttributesRecord::kHasMetadata)));
    record.AddProperty("Using Action Script 3.0", YesNo(has(FileAttributesRecord::kActionScript3)));
}

void AddExportProperties(CSWFTag& record, const CSWFTag& exported, const std::string& name, bool inFirstFrame)
{
    record.AddProperty("Export in first frame", inFirstFrame ? "true" : "false");
    record.AddProperty("Export", exported.FormatLabel(false, false) + " as " + Quoted(name));
}

void AddImportProperties(CSWFTag& record, const std::string& url, uint16_t id, const std::string& name)
{
    record.AddProperty("From", url);
    record.AddProperty("Import", "Symbol " + std::to_string(id) + " as " + Quoted(name));
}

// The count is the record's own field and is not derived from the entries listed after it.
void AddSymbolClassProperties(CSWFTag& record, const SymbolClassRecord& symbols, const CSWFBaseParse& movie)
{
    record.AddProperty("Symbols Count", symbols.count);
    for (const SymbolEntry& entry : symbols.entries)
        record.AddProperty(movie.SwfStringToUtf8(entry.name), entry.characterId);
}

void AddScalingGridProperties(CSWFTag& target, const TwipsRect& grid)
{
    // Widened before subtracting, since the distance between two far-apart coordinates can exceed
    // 32 bits. Edges x 200 to 1200 and y 100 to 500 give "(200,100) [1000 x 400]", with no
    // conversion from twips.
    const int64_t width = int64_t(grid.xmax) - grid.xmin;
    const int64_t height = int64_t(grid.ymax) - grid.ymin;
    target.AddProperty("9-slice scaling grid", "(" + std::to_string(grid.xmin) + "," + std::to_string(grid.ymin) +
                                                   ") [" + std::to_string(width) + " x " + std::to_string(height) +
                                                   "]");
}

} // namespace kvx
