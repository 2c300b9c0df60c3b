/*
 * Asks fontconfig which font file best fits a family name and style, and lists the families it
 * knows. MatchSystemFont remembers answers and calls Match for new ones. Match builds a request
 * pattern, lets fontconfig rewrite it, and holds the font found against the rewritten request.
 * Both entry points use the one configuration kept by OwnConfig and hand out copied strings, since
 * fontconfig's own live inside its patterns.
 */
#include "model/text/system_font_match.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

namespace kvx {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The families the request holds after fontconfig's substitutions, without
// those it added only as weak fallbacks (the generic sans-serif list).
std::vector<std::string> BoundFamilies(const FcPattern& request)
{
    std::vector<std::string> families;
    FcValue value;
    FcValueBinding binding;
    // Indices run until fontconfig reports no further value, so the loop needs no count.
    for (int i = 0; FcPatternGetWithBinding(&request, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i)
        if (value.type == FcTypeString && binding != FcValueBindingWeak)
            families.emplace_back(reinterpret_cast<const char*>(value.u.s));
    return families;
}

// One shared name is enough: a font can carry several family names, and each is held against the
// names asked.
bool IsInstalled(const FcPattern& match, const std::vector<std::string>& asked)
{
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(&match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        for (const std::string& name : asked)
            if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(name.c_str())) == 0) return true;
    return false;
}

// A configuration of our own, not fontconfig's process-wide one: the
// program's toolkit draws its texts through that one, and finishing it at
// exit while the toolkit still holds its caches aborts the process.
FcConfig* OwnConfig()
{
    // Built on the first call and kept until exit; config is null when loading failed, which the
    // callers test.
    static const struct Fontconfig {
        FcConfig* config = FcInitLoadConfigAndFonts();
        ~Fontconfig() { FcConfigDestroy(config); }
    } fontconfig;
    return fontconfig.config;
}

std::optional<SystemFontFile> Match(const std::string& family, bool bold, bool italic)
{
    FcConfig* config = OwnConfig();
    if (!config) return std::nullopt;
    Pattern request(FcPatternCreate());
    if (!request) return std::nullopt;
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(request.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(request.get(), FC_OUTLINE, FcTrue);
    // Substitution has to come before matching: it adds aliases and defaults to the request
    // itself, and BoundFamilies reads the added families further down.
    FcConfigSubstitute(config, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, request.get(), &result));
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
    SystemFontFile file;
    file.path = reinterpret_cast<const char*>(path);
    // Without an index in the match, file.index keeps its default 0.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.index);
    FcChar8* chosen = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &chosen) == FcResultMatch)
        file.family = reinterpret_cast<const char*>(chosen);
    file.installed = IsInstalled(*match, BoundFamilies(*request));
    return file;
}

} // namespace

std::optional<SystemFontFile> MatchSystemFont(std::string_view utf8Family, bool bold, bool italic)
{
    using Key = std::tuple<std::string, bool, bool>;
    static std::mutex mutex;
    static std::map<Key, std::optional<SystemFontFile>> answers;
    Key key{std::string(utf8Family), bold, italic};
    // Held during the search too, so two threads asking for the same new key search once. An empty
    // answer is remembered as well.
    std::lock_guard lock(mutex);
    if (const auto known = answers.find(key); known != answers.end()) return known->second;
    std::optional<SystemFontFile> file = Match(std::get<0>(key), bold, italic);
    // The key is moved only now, because Match still reads the name inside it.
    answers.emplace(std::move(key), file);
    return file;
}

std::vector<std::string> ListOutlineFontFamilies()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // Regular and bold files of one family share a name; the set merges them and sorts by byte
    // value.
    std::set<std::string> families;
    FcConfig* config = OwnConfig();
    Pattern pattern(FcPatternCreate());
    if (!config || !pattern) return {};
    // In a listing this is a filter that drops other fonts, whereas in Match it only weighs in the
    // choice.
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = objects ? FcFontList(config, pattern.get(), objects) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families.emplace(reinterpret_cast<const char*>(family));
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    return {families.begin(), families.end()};
}

} // namespace kvx
