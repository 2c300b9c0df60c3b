#include "model/image/image_record.h"

#include "model/image/image.h"
#include "swf/codec/png_encoder.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/record_media.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

// DefineBitsJPEG4 decodes as DefineBitsJPEG3 does: left out, the shapes
// that fill with it would lose their picture.
std::unique_ptr<zelImage> MakeImageFromRecord(const CSWFBaseParse& parse, const CSWFTag& record, PngEffort effort)
{
    auto image = std::make_unique<zelImage>();
    image->characterId = record.characterId;
    image->tagCode = record.tagCode;
    const bool lossless = record.tagCode == TagCode::DefineBitsLossless || record.tagCode == TagCode::DefineBitsLossless2;
    image->sourceFormat = lossless ? ImageFormatPng : ImageFormatJpeg;
    std::vector<uint8_t> file;
    ImageFileType type{};
    if (!kvx::DecodeBitmapRecord(parse, record, file, type, nullptr, effort)) return image;
    switch (type) {
    case ImageFileType::Jpeg: image->SetImageData(std::move(file), ImageFormatJpeg); break;
    case ImageFileType::Png: image->SetImageData(std::move(file), ImageFormatPng); break;
    case ImageFileType::Bmp: {
        std::vector<uint8_t> png;
        if (ConvertBmpToPng(png, file, false, nullptr, effort))
            image->SetImageData(std::move(png), ImageFormatPng);
        else
            image->SetImageData(std::move(file), ImageFormatBmp);
        break;
    }
    case ImageFileType::Gif: break;  // the model keeps no GIF: an image without data
    }
    return image;
}
