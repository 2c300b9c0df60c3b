// Texts as HTML edit texts, and images as rectangles filled with a bitmap
// decoded from a base64 data reference.
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_records.h"
#include "modify/svg/svg_units.h"

#include "model/text/system_font.h"
#include "model/text/system_font_match.h"
#include "swf/codec/bmp_decoder.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/png_decoder.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/edit_text_tag.h"
#include "util/base64.h"
#include "util/string_util.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace kvx {

using namespace kvx::svg;

namespace {

// Integer arithmetic throughout: the product is an int, so 255 * 255 fits, and the division
// truncates. Channel 200 at alpha 128 becomes 100, and the result can't exceed the alpha.
uint8_t Premultiplied(uint8_t channel, uint8_t alpha)
{
    return uint8_t(channel * alpha / 255);
}

// The decoders' pixel form of a base64 data URI's PNG, JPEG or BMP image
// (8 or 32, as the decoders give it); 0 when it holds none. The decoded
// file bytes end here, before the caller turns the pixels into a tag.
int DecodeDataUri(std::string_view href, kvx::PaletteBytes& palette, std::vector<uint8_t>& pixels,
                  uint32_t& width, uint32_t& height)
{
    // In "data:image/png;base64," the slash is at 10 and the marker at 15. The subtype is compared
    // by its beginning alone, so whatever follows "png" doesn't matter.
    const size_t slash = href.find('/');
    const size_t marker = href.find("base64,");
    if (slash == std::string_view::npos || marker == std::string_view::npos) return 0;
    const std::string_view subtype = href.substr(slash + 1);

    std::vector<uint8_t> data;
    if (!kvx::Base64DecodeChecked(href.substr(marker + 7), data)) return 0;
    // Stays 0 for an unlisted subtype or a PNG or BMP header that can't be read, which
    // MakeBitmapTag takes as no image.
    int bits = 0;
    if (subtype.starts_with("png")) {
        uint16_t w = 0, h = 0;
        int depth = 0;
        if (ReadPngInfoFromMemory(data, w, h, depth)) bits = DecodePngFromMemory(data, palette, pixels);
        width = w;
        height = h;
    } else if (subtype.starts_with("jpeg") || subtype.starts_with("jpg")) {
        bits = DecodeJpegToArgb(data, pixels, width, height);
    } else if (subtype.starts_with("bmp")) {
        uint16_t w = 0, h = 0;
        int depth = 0;
        bool withAlpha = false;
        if (GetBmpInfo(data, w, h, depth)) bits = DecodeBmp(data, palette, pixels, withAlpha);
        width = w;
        height = h;
    }
    return bits;
}

// The edit text's lines start this many pixels inside its box.
constexpr int32_t kTextGutter = 2;

} // namespace

// Builds an edit text the size of the document and puts the SVG position into the matrix instead
// of the box. The result is empty when the element has no text of its own or no id can be taken.
CSvgReader::Built CSvgReader::BuildText(const tinyxml2::XMLElement* element)
{
    const char* content = element->GetText();
    if (!content) return {};
    // x and y stand in the coordinates the transform makes.
    const double x = LeadingNumber(GetInheritedAttribute(element, "x"));
    const double y = LeadingNumber(GetInheritedAttribute(element, "y"));
    // Going through twips clamps the value and cuts it to whole pixels: x = 10.7 becomes 214
    // twips, then 10.
    const zelMatrix at(1, 1, 0, 0, Twips(x * 20.0) / 20, Twips(y * 20.0) / 20);
    const zelMatrix matrix = at.Concat(ParseMatrixTransform(GetAttribute(element, "transform")));
    const std::string family = GetInheritedAttribute(element, "font-family");
    const std::string size = GetInheritedAttribute(element, "font-size");
    const std::string anchor = GetInheritedAttribute(element, "text-anchor");
    const std::string fill = GetInheritedAttribute(element, "fill");
    // A group's opacity is its placement's: the text's own alone tints it.
    const std::string opacity = GetAttribute(element, "opacity");

    // Taken after the check for text, so an element without text uses up no id, and before the tag
    // is constructed with ids_.
    if (!TakeId()) return {};
    // The edit text spans the document and shows its first line a gutter
    // and the face's ascent below its top: the box moves so that the line
    // stands on the SVG baseline, starting, centred or ending at x.
    const double fontSize = LeadingNumber(size);
    // The font size stands in for the ascent when no face matches or the matched file doesn't
    // load. With an ascent of 0.9 em, size 20 gives 18.
    double ascent = fontSize;
    if (const auto file = MatchSystemFont(family, false, false))
        if (const auto font = SystemFont::Load(file->path, file->index))
            ascent = fontSize * font->Metrics().ascent / SystemFont::kEmUnits;
    // From here on in whole pixels. A document 550 pixels wide puts the anchor point at 2 for
    // start, 275 for middle and 548 for end.
    const int32_t width = documentWidth_ / 20;
    const int32_t left = anchor == "middle" ? width / 2 : anchor == "end" ? width - kTextGutter : kTextGutter;
    // The clamp keeps the rounded ascent within what int32_t can hold. An ascent of 18 moves the
    // box up by 20, gutter included.
    const zelMatrix up(1, 1, 0, 0, -left, -int32_t(std::lround(std::clamp(ascent, -1e6, 1e6))) - kTextGutter);
    FDTDefineEditText::Params params;
    params.hasText = params.multiline = params.readOnly = params.html = params.noSelect = params.hasLayout = true;
    // A missing fill, or one that ParseColor rejects such as "none", sets no colour.
    if (!fill.empty()) {
        if (const auto color = ParseColor(fill, opacity)) {
            params.hasColor = true;
            params.color = *color;
        }
    }
    // Must agree with the choice of left above: the matrix brings that edge or the middle of the
    // box to x, and the alignment puts the line there.
    const std::string align = anchor == "middle" ? "center" : anchor == "end" ? "right" : "left";
    // The size is passed on as written, not as the parsed number. All three values come from the
    // SVG, so they are escaped before they join the markup.
    params.initialText = "<p align=\"" + align + "\"><font face=\"" + EscapeMarkup(family, true) + "\" size=\"" +
                         EscapeMarkup(size, true) + "\">" + EscapeMarkup(content) + "</font></p>";
    Built built;
    const FRect document(0, 0, documentWidth_, documentHeight_);
    built.definition = std::make_unique<FDTDefineEditText>(ids_, document, params);
    built.matrix = ToFMatrix(up.Concat(matrix));
    return built;
}

// Makes two definitions: the bitmap, which goes into definitions_ here, and a rectangle filled
// with it, which is returned. Without a decodable image or a free id nothing is added.
CSvgReader::Built CSvgReader::BuildImage(const tinyxml2::XMLElement* element)
{
    uint32_t pixelsWide = 0, pixelsHigh = 0;
    std::unique_ptr<FDT> bitmap = DecodeImageHref(element, &pixelsWide, &pixelsHigh);
    // A bitmap that isn't null also means both pixel sizes are above zero, which the divisions
    // below rely on.
    if (!bitmap || !TakeId()) return {};
    // The bitmap fits the element's box, its proportions kept and centred
    // unless the element asks to stretch it, as SVG viewers show it.
    double width = LeadingNumber(GetAttribute(element, "width"));
    double height = LeadingNumber(GetAttribute(element, "height"));
    // A missing, zero or negative size falls back to the bitmap's own, separately for width and
    // height.
    if (!(width > 0)) width = pixelsWide;
    if (!(height > 0)) height = pixelsHigh;
    double scaleX = width / pixelsWide, scaleY = height / pixelsHigh;
    double left = LeadingNumber(GetAttribute(element, "x")), top = LeadingNumber(GetAttribute(element, "y"));
    if (GetAttribute(element, "preserveAspectRatio") != "none") {
        // The smaller scale fits both ways. A 200 x 100 bitmap in a 100 x 100 box has scales 0.5
        // and 1, so it is drawn 100 x 50 and moved down by 25.
        const double scale = std::min(scaleX, scaleY);
        left += (width - pixelsWide * scale) / 2;
        top += (height - pixelsHigh * scale) / 2;
        scaleX = scaleY = scale;
    }
    const int32_t x0 = PixelsToTwips(left), y0 = PixelsToTwips(top);
    const int32_t x1 = PixelsToTwips(left + pixelsWide * scaleX), y1 = PixelsToTwips(top + pixelsHigh * scaleY);
    // A bitmap fill counts one bitmap pixel as one twip, so 20 is the factor for natural size.
    const FMatrix pixelScale(true, Fixed16(20 * scaleX), Fixed16(20 * scaleY), false, 0, 0, x0, y0);
    auto shape = std::make_unique<FDTDefineShape3>(ids_, FRect(x0, y0, x1, y1));
    // The fill refers to the bitmap by id, which has to be read before the pointer is moved away
    // below.
    shape->AddFillStyle(std::make_unique<FFillStyleBitmap>(false, bitmap->GetId(), pixelScale));
    shape->FinishStyles();
    definitions_.push_back(std::move(bitmap));
    // The outline starts at the lower right corner and runs left, up, right and down. The four
    // edges add up to zero, so the path closes.
    shape->AddShapeRec(MoveAndSelect({x1, y1}, true, false));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(x0 - x1, 0));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(0, y0 - y1));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(x1 - x0, 0));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(0, y1 - y0));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    Built built;
    built.definition = std::move(shape);
    return built;
}

// "xlink:href" wins over "href". The sizes are written even when decoding fails, but stay
// untouched when the element has no reference.
std::unique_ptr<FDT> CSvgReader::DecodeImageHref(const tinyxml2::XMLElement* element, uint32_t* width,
                                                 uint32_t* height)
{
    const char* value = element->Attribute("xlink:href");
    if (!value) value = element->Attribute("href");
    if (!value) return nullptr;
    kvx::PaletteBytes palette{};
    std::vector<uint8_t> pixels;
    uint32_t pixelsWide = 0, pixelsHigh = 0;
    const int bits = DecodeDataUri(value, palette, pixels, pixelsWide, pixelsHigh);
    if (width) *width = pixelsWide;
    if (height) *height = pixelsHigh;
    return MakeBitmapTag(std::move(pixels), bits, pixelsWide, pixelsHigh, palette);
}

std::unique_ptr<FDT> CSvgReader::MakeBitmapTag(std::vector<uint8_t> pixels, int bitsPerPixel, uint32_t width,
                                               uint32_t height, std::span<const uint8_t> palette)
{
    std::unique_ptr<FDTDefineBitsLossless2> tag;
    // TakeId stands last so that an image refused for its depth or size uses no id. The tag holds
    // its sizes in 16 bits, hence the upper limit.
    if (bitsPerPixel != 0 && width > 0 && height > 0 && width <= 65535 && height <= 65535 && TakeId()) {
        if (bitsPerPixel == 8) {
            std::vector<uint8_t> table(palette.begin(), palette.end());
            // Palette entries keep alpha in their fourth byte: 200, 100, 0 at alpha 128 become
            // 100, 50, 0. The table is a copy because the palette is read-only here.
            for (size_t i = 0; i + 3 < table.size(); i += 4)
                for (size_t c = 0; c < 3; ++c) table[i + c] = Premultiplied(table[i + c], table[i + 3]);
            tag = std::make_unique<FDTDefineBitsLossless2>(ids_, 3, uint16_t(width), uint16_t(height), table,
                                                           uint32_t(table.size() / 4), pixels);
        } else {
            // Pixels keep alpha in their first byte, unlike the palette, so the colour channels
            // are bytes 1 to 3. The vector came by value and is changed in place.
            for (size_t i = 0; i + 3 < pixels.size(); i += 4)
                for (size_t c = 1; c < 4; ++c) pixels[i + c] = Premultiplied(pixels[i + c], pixels[i]);
            tag = std::make_unique<FDTDefineBitsLossless2>(ids_, 5, uint16_t(width), uint16_t(height),
                                                           std::span<const uint8_t>(), 0, pixels);
        }
        // A tag that reports an error is dropped and its message kept, so the caller sees null as
        // for an image that didn't decode.
        if (!tag->Error().empty()) {
            diagnostics_.push_back(tag->Error());
            tag.reset();
        }
    }
    return tag;
}

} // namespace kvx
