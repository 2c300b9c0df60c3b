/*
 * Keeps two separate sets of glyphs: those taken from a movie, looked up through the code table,
 * and those drawn on demand from a font of the system. The system font is opened by the first call
 * that needs an outline, a measure or its path. Reading from a stream, being copied onto or
 * becoming unnamed drops it together with the outlines and used codes it gave, since the face may
 * have changed. Glyph indexes follow the order of the used codes, so they change when
 * SortUsedCodes reorders them.
 */
#include "model/text/font.h"

#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/text/glyph_outline.h"
#include "model/text/system_font_match.h"
#include "util/ansi.h"
#include "util/utf.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr const char* kFallbackFace = "Arial";

// The face name as fontconfig takes it: the model's UTF-8, or a name in the
// legacy code page from an old movie.
std::string FamilyName(const std::string& faceName)
{
    if (std::optional<std::string> native = NativeUtf8(faceName)) return *native;
    return WideToNativeUtf8(AnsiToWide(faceName));
}

std::unique_ptr<SystemFont> OpenMatch(const std::optional<SystemFontFile>& match)
{
    return match ? SystemFont::Load(match->path, match->index) : nullptr;
}

} // namespace

zelFont::zelFont()
{
    type = GObjFont;
    zelDataKeeper::StampObject(*this);
}

zelFont::zelFont(std::string_view name, bool b, bool i) : faceName(name), bold(b ? 1 : 0), italic(i ? 1 : 0)
{
    type = GObjFont;
    zelDataKeeper::StampObject(*this);
}

zelFont::~zelFont() = default;

void zelFont::WriteToBinStream(oBinStream& out) const
{
    zelComponent::WriteToBinStream(out);
    out.WriteText(faceName);
    out.WriteBool(bold != 0).WriteBool(italic != 0).WriteBool(wideCodes != 0);
}

bool zelFont::ReadFromBinStream(iBinStream& in)
{
    if (!zelComponent::ReadFromBinStream(in)) return false;
    bool b = false, i = false, w = false;
    // The fields must be read in the order WriteToBinStream writes them. They are stored before
    // the stream is checked, so a false return can leave the font partly changed.
    in.ReadText(faceName).ReadBool(b).ReadBool(i).ReadBool(w);
    bold = b, italic = i, wideCodes = w;
    ClearGlyphs();
    return in.Good();
}

int zelFont::Copy(zelObj* target) const
{
    if (zelComponent::Copy(target) < 0) return -1;
    auto* font = dynamic_cast<zelFont*>(target);
    // Copying onto itself must stop here, or the font would drop its own outlines. A target that
    // is not a font has been given the component part and still counts as success.
    if (!font || font == this) return 1;
    font->faceName = faceName;
    font->bold = bold;
    font->italic = italic;
    font->wideCodes = wideCodes;
    font->glyphScaleDivisor = glyphScaleDivisor;
    font->ClearSystemGlyphs();
    return 1;
}

std::unique_ptr<zelObj> zelFont::Clone() const
{
    auto copy = std::make_unique<zelFont>();
    if (Copy(copy.get()) < 0) return nullptr;
    return copy;
}

bool zelFont::Matches(std::string_view name, bool b, bool i) const
{
    return faceName == name && bold == (b ? 1 : 0) && italic == (i ? 1 : 0);
}

std::u16string zelFont::GetWideFaceName() const
{
    if (const auto wide = Utf8ToWide(faceName.data(), faceName.size())) return wide.get();
    return AnsiToWide(faceName);
}

void zelFont::SetUnnamed()
{
    faceName = "unnamed font";
    ClearGlyphs();
}

SystemFont* zelFont::System()
{
    if (systemOpened_) return system_.get();
    // Set before the search, so that a failure is remembered too and later calls do not search
    // again for each glyph.
    systemOpened_ = true;
    const std::optional<SystemFontFile> match = MatchSystemFont(FamilyName(faceName), bold, italic);
    // A match that is not installed stands in for the face asked for and is passed over. The
    // fallback is tried then, and also when the installed file does not load; for the fallback
    // itself any match will do.
    if (match && match->installed) system_ = OpenMatch(match);
    if (!system_) system_ = OpenMatch(MatchSystemFont(kFallbackFace, bold, italic));
    return system_.get();
}

void zelFont::ReleaseSystemFont()
{
    system_.reset();
    // With the flag down the next use looks the font up afresh. Assigning faceName, bold or italic
    // alone does not come through here, so a font already open stays in use.
    systemOpened_ = false;
}

void zelFont::ClearSystemGlyphs()
{
    ReleaseSystemFont();
    usedCodes_.clear();
    glyphCache_.clear();
}

void zelFont::ClearGlyphs()
{
    ClearSystemGlyphs();
    codeTable_.clear();
    // Derived from codeTable_, so the two have to be emptied together: OwnIndex fills it only when
    // it is empty.
    ownIndex_.clear();
    importedShapes_.clear();
    advanceTable_.clear();
}

zelShape* zelFont::GetGlyphShape(uint16_t code, bool rebuild)
{
    auto cached = glyphCache_.find(code);
    // A kept empty shape counts as cached too, so a code that failed is not tried again unless
    // rebuild is set.
    if (!rebuild && cached != glyphCache_.end()) return cached->second->shape.get();
    auto shape = std::make_unique<zelShape>();
    bool built = false;
    if (SystemFont* system = System()) {
        GlyphOutlineBuilder builder(*shape);
        built = system->Outline(code, builder);
        builder.Finish();
    }
    if (!built) {
        // An outline built before stays; else the empty shape is kept here
        // so that the caller's pointer lives as long as the font.
        if (cached == glyphCache_.end())
            cached = glyphCache_.emplace(code, std::make_unique<FontShape>(std::make_unique<zelShape>(), false, 0))
                         .first;
        return cached->second->shape.get();
    }
    auto entry = std::make_unique<FontShape>(std::move(shape), false, 1);
    zelShape* result = entry->shape.get();
    // With rebuild this destroys the shape cached before, so a pointer from an earlier call must
    // not be used after it.
    glyphCache_[code] = std::move(entry);
    usedCodes_.push_back(code);
    return result;
}

bool zelFont::HasGlyph(uint16_t code) const
{
    const auto entry = glyphCache_.find(code);
    return entry != glyphCache_.end() && entry->second->valid;
}

void zelFont::SortUsedCodes()
{
    std::sort(usedCodes_.begin(), usedCodes_.end());
    usedCodes_.erase(std::unique(usedCodes_.begin(), usedCodes_.end()), usedCodes_.end());
}

uint16_t zelFont::GetGlyphIndex(uint16_t code) const
{
    // With the used codes 42, 41 (hex), both built, code 41 has index 1; after SortUsedCodes it
    // has 0. The 0 for an absent code is also the first glyph's index, so HasGlyph has to tell
    // them apart.
    uint16_t position = 0;
    for (const uint16_t used : usedCodes_) {
        const auto entry = glyphCache_.find(used);
        if (entry == glyphCache_.end() || !entry->second->valid) continue;
        if (used == code) return position;
        ++position;
    }
    return 0;
}

int32_t zelFont::GetAdvance(uint16_t code, uint16_t next)
{
    SystemFont* system = System();
    if (!system) return 0;
    return system->Advance(code) + (next != 0 ? system->Kerning(code, next) : 0);
}

int32_t zelFont::GetKerning(uint16_t first, uint16_t second)
{
    SystemFont* system = System();
    return system ? system->Kerning(first, second) : 0;
}

const SystemFontMetrics& zelFont::GetTextMetrics()
{
    // Static because a reference is returned and needs something to refer to when no font opens.
    static const SystemFontMetrics kNone;
    SystemFont* system = System();
    return system ? system->Metrics() : kNone;
}

uint8_t zelFont::LanguageCodeOf(uint8_t charSet)
{
    switch (charSet) {
    case 0: return kLanguageLatin;
    case 128: return 2;  // Japanese
    case 130: return 3;  // Korean
    case 134: return 4;  // simplified Chinese
    case 136: return 5;  // traditional Chinese
    default: return kLanguageNone;
    }
}

uint8_t zelFont::GetLanguageCode()
{
    return LanguageCodeOf(GetTextMetrics().charSet);
}

std::string zelFont::GetSystemFontPath()
{
    SystemFont* system = System();
    return system ? system->Path() : std::string();
}

size_t zelFont::OwnIndex(uint16_t code) const
{
    if (importedShapes_.empty()) return SIZE_MAX;
    // Going backwards writes the lowest index last: the codes 65, 66, 65 leave 65 at index 0.
    if (ownIndex_.empty())
        // The first of a code given twice wins, as players find it.
        for (size_t i = codeTable_.size(); i-- > 0;) ownIndex_[codeTable_[i]] = i;
    const auto found = ownIndex_.find(code);
    return found == ownIndex_.end() || found->second >= importedShapes_.size() ? SIZE_MAX : found->second;
}

const zelShape* zelFont::OwnGlyphShape(uint16_t code) const
{
    const size_t index = OwnIndex(code);
    return index == SIZE_MAX ? nullptr : importedShapes_[index]->shape.get();
}

int32_t zelFont::OwnAdvance(uint16_t code) const
{
    const size_t index = OwnIndex(code);
    // SIZE_MAX is never below the table's size, so a code without a shape of its own gives 0. The
    // cast restores the sign: FFF6 is -10.
    return index < advanceTable_.size() ? int16_t(advanceTable_[index]) : 0;
}

} // namespace kvx
