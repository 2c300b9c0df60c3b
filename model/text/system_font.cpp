/*
 * Opens a font through FreeType and answers queries about single UTF-16 codes on a 1020-unit em.
 * Load prepares the face: pixel size, character map and metrics. Later queries turn their codes
 * into glyph indices with GlyphIndex. Outlines arrive from FreeType already scaled, while advances
 * and kerning are read in font units and scaled by FromFontUnits. Outline loads into the face's
 * single glyph slot, so even a const call changes the face.
 */
#include "model/text/system_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <mutex>

namespace kvx {

namespace {

// One FreeType library for the process. Faces may be used on any thread,
// one at a time each; opening and closing them is serialised, as FreeType
// asks of a shared library.
class FreeTypeLibrary {
public:
    static FreeTypeLibrary& Get()
    {
        static FreeTypeLibrary library;
        return library;
    }
    ~FreeTypeLibrary()
    {
        if (library_) FT_Done_FreeType(library_);
    }

    FT_Face Open(const std::string& path, int index)
    {
        std::lock_guard lock(mutex_);
        FT_Face face = nullptr;
        if (!library_ || FT_New_Face(library_, path.c_str(), index, &face) != 0) return nullptr;
        return face;
    }
    void Close(FT_Face face)
    {
        std::lock_guard lock(mutex_);
        FT_Done_Face(face);
    }

private:
    FreeTypeLibrary()
    {
        // A null library_ marks a failed start; Open then returns null for every font.
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }

    FT_Library library_ = nullptr;
    std::mutex mutex_;
};

// Without hinting the points are scaled but not fitted to the pixel grid; without bitmaps FreeType
// cannot answer with an embedded strike, which has no outline.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// FreeType gives 26.6 fixed point, 64 to the unit. The shift rounds down for both signs: 100
// becomes 1 and -100 becomes -2, where dividing by 64 would give -1.
IntPoint Whole(const FT_Vector* v)
{
    return {int32_t(v->x >> 6), int32_t(v->y >> 6)};
}

GlyphOutlineSink& SinkOf(void* user)
{
    return *static_cast<GlyphOutlineSink*>(user);
}

// ulCodePageRange1 bits of the OS/2 table and the character sets they stand for.
uint8_t CharSetOf(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF, and version 0 has no code page
    // fields.
    if (!os2 || os2->version == 0xFFFF || os2->version < 1) return 0;
    // Order decides when a font claims several: 0x60000 has bits 17 and 18 set and gives 128.
    constexpr struct {
        int bit;
        uint8_t charSet;
    } kCodePages[] = {{17, 128}, {18, 134}, {19, 129}, {20, 136}, {21, 130}};
    for (const auto& page : kCodePages)
        if (os2->ulCodePageRange1 & (1ul << page.bit)) return page.charSet;
    return 0;
}

} // namespace

struct SystemFont::Face {
    explicit Face(FT_Face face) : face(face) {}
    ~Face() { FreeTypeLibrary::Get().Close(face); }
    FT_Face face;
    // Symbol fonts have no Unicode map: Windows put their codes at U+F000.
    bool symbolMap = false;
};

std::unique_ptr<SystemFont> SystemFont::Load(const std::string& path, int index)
{
    FT_Face opened = FreeTypeLibrary::Get().Open(path, index);
    if (!opened) return nullptr;
    // Owned from here on, so the early return below closes the face.
    auto face = std::make_unique<Face>(opened);
    // A zero em is turned away because FromFontUnits divides by it; width 0 makes FreeType use the
    // height for both.
    if (!FT_IS_SCALABLE(opened) || opened->units_per_EM == 0 || FT_Set_Pixel_Sizes(opened, 0, kEmUnits) != 0)
        return nullptr;
    if (FT_Select_Charmap(opened, FT_ENCODING_UNICODE) != 0)
        face->symbolMap = FT_Select_Charmap(opened, FT_ENCODING_MS_SYMBOL) == 0;
    std::unique_ptr<SystemFont> font(new SystemFont(std::move(face), path));
    const FT_Size_Metrics& size = opened->size->metrics;
    font->metrics_.ascent = int32_t(size.ascender >> 6);
    // The descender is negative below the baseline: -15040 shifts to -235 and is kept as 235.
    font->metrics_.descent = int32_t(-(size.descender >> 6));
    font->metrics_.height = font->metrics_.ascent + font->metrics_.descent;
    font->metrics_.charSet = CharSetOf(opened);
    return font;
}

SystemFont::SystemFont(std::unique_ptr<Face> face, std::string path) : face_(std::move(face)), path_(std::move(path))
{
}

SystemFont::~SystemFont() = default;

unsigned SystemFont::GlyphIndex(char16_t code) const
{
    FT_ULong charCode = code;
    // In a symbol font 0x41 is looked up at 0xF041, while codes from 0x100 up pass unchanged.
    if (face_->symbolMap && code < 0x100) charCode += 0xF000;
    return FT_Get_Char_Index(face_->face, charCode);
}

int32_t SystemFont::FromFontUnits(long value) const
{
    // With 2048 units to the em, 1139 becomes 567 (from 567.28) and -100 becomes -50 (from -49.8).
    return int32_t(std::lround(double(value) * kEmUnits / face_->face->units_per_EM));
}

bool SystemFont::Outline(char16_t code, GlyphOutlineSink& sink) const
{
    FT_Face face = face_->face;
    if (FT_Load_Glyph(face, GlyphIndex(code), kLoadFlags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Outline& outline = face->glyph->outline;
    // Fill style 1 lies right of the edges: contours run as TrueType draws
    // them, clockwise around ink, so PostScript-flavoured ones are turned.
    if (FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_POSTSCRIPT) FT_Outline_Reverse(&outline);
    FT_Outline_Funcs funcs{};
    // The callbacks capture nothing, so they convert to C function pointers and the sink travels
    // as the user pointer; returning 0 lets the walk go on.
    funcs.move_to = [](const FT_Vector* to, void* user) {
        SinkOf(user).MoveTo(Whole(to));
        return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user) {
        SinkOf(user).LineTo(Whole(to));
        return 0;
    };
    funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
        SinkOf(user).ConicTo(Whole(control), Whole(to));
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
        SinkOf(user).CubicTo(Whole(control1), Whole(control2), Whole(to));
        return 0;
    };
    // On failure here the sink may already have received part of the glyph.
    return FT_Outline_Decompose(&outline, &funcs, &sink) == 0;
}

int32_t SystemFont::Advance(char16_t code) const
{
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_->face, GlyphIndex(code), FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return FromFontUnits(advance);
}

int32_t SystemFont::Kerning(char16_t first, char16_t second) const
{
    if (!FT_HAS_KERNING(face_->face)) return 0;
    FT_Vector kerning{};
    if (FT_Get_Kerning(face_->face, GlyphIndex(first), GlyphIndex(second), FT_KERNING_UNSCALED, &kerning) != 0)
        return 0;
    return FromFontUnits(kerning.x);
}

} // namespace kvx
