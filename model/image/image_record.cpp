#include "model/image/image_record.h"

#include "model/image/image.h"
#include "swf/codec/bmp_decoder.h"
#include "swf/codec/pixel_forms.h"
#include "swf/codec/png_encoder.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/record_media.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

namespace kvx {

namespace {

// The pixels of a bitmap file as the image keeps them; false when the file
// does not decode (the file is then kept as it is).
bool KeepBmpPixels(zelImage& image, const std::vector<uint8_t>& bmp)
{
    kvx::PaletteBytes palette{};
    std::vector<uint8_t> pixels;
    bool withAlpha = false;
    uint16_t width = 0, height = 0;
    int bits = 0;
    if (!GetBmpInfo(bmp, width, height, bits)) return false;
    const int form = DecodeBmp(bmp, palette, pixels, withAlpha);
    if (form == 0) return false;
    image.SetDecodedPixels(form, palette, std::move(pixels), width, height);
    return true;
}

// DefineBitsJPEG4 decodes as DefineBitsJPEG3 does: left out, the shapes
// that fill with it would lose their picture.
std::unique_ptr<zelImage> DecodeImageRecord(const CSWFBaseParse& parse, const CSWFTag& record, bool keepPixels)
{
    auto image = std::make_unique<zelImage>();
    image->characterId = record.characterId;
    image->tagCode = record.tagCode;
    const bool lossless = record.tagCode == TagCode::DefineBitsLossless || record.tagCode == TagCode::DefineBitsLossless2;
    image->sourceFormat = lossless ? ImageFormatPng : ImageFormatJpeg;
    std::vector<uint8_t> file;
    ImageFileType type{};
    if (keepPixels) {
        kvx::BitmapRecordImage decoded;
        if (!kvx::DecodeBitmapRecordImage(parse, record, decoded, &image->unreadable)) return image;
        if (!decoded.rgba.empty()) {
            kvx::RgbaToArgb(decoded.rgba);
            image->SetDecodedPixels(32, {}, std::move(decoded.rgba), uint16_t(decoded.width), uint16_t(decoded.height));
            return image;
        }
        file = std::move(decoded.file);
        type = decoded.type;
    } else if (!kvx::DecodeBitmapRecord(parse, record, file, type, &image->unreadable)) {
        return image;
    }
    switch (type) {
    case ImageFileType::Jpeg: image->SetImageData(std::move(file), ImageFormatJpeg); break;
    case ImageFileType::Png: image->SetImageData(std::move(file), ImageFormatPng); break;
    case ImageFileType::Bmp: {
        if (keepPixels && KeepBmpPixels(*image, file)) break;
        std::vector<uint8_t> png;
        if (ConvertBmpToPng(png, file, false))
            image->SetImageData(std::move(png), ImageFormatPng);
        else
            image->SetImageData(std::move(file), ImageFormatBmp);
        break;
    }
    case ImageFileType::Gif: break;  // the model keeps no GIF: an image without data
    }
    return image;
}

} // namespace

std::unique_ptr<zelImage> MakeImageFromRecord(const CSWFBaseParse& parse, const CSWFTag& record, RecordImageForm form)
{
    if (form == RecordImageForm::File) return DecodeImageRecord(parse, record, false);
    // Decoded once for what the image is, then again each time its pixels
    // are wanted: a movie of many large images never holds them all.
    std::unique_ptr<zelImage> image = DecodeImageRecord(parse, record, true);
    int kept = 0;
    kvx::PaletteBytes palette{};
    if (image->KeptPixels(kept, palette))
        image->SetPixelLoader([&parse, &record] { return DecodeImageRecord(parse, record, true); });
    return image;
}

} // namespace kvx
