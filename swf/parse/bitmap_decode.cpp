// Image records as standard image files, and their sizes read from the
// image headers alone.
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"

#include "swf/codec/gif_header.h"
#include "swf/codec/jpeg_alpha.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/lossless_bitmap.h"
#include "swf/codec/pixel_forms.h"
#include "swf/codec/png_decoder.h"
#include "swf/codec/png_read_session.h"
#include "swf/codec/swf_jpeg.h"

#include <algorithm>
#include <cstdio>

namespace {

struct BitmapCodeRow {
    uint16_t code;
    ImageFileType type;
};

constexpr BitmapCodeRow kBitmapCodes[] = {
    {TagCode::DefineBits, ImageFileType::Jpeg},
    {TagCode::DefineBitsLossless, ImageFileType::Bmp},
    {TagCode::DefineBitsJpeg2, ImageFileType::Jpeg},
    {TagCode::DefineBitsJpeg3, ImageFileType::Png},
    {TagCode::DefineBitsLossless2, ImageFileType::Png},
    {TagCode::DefineBitsJpeg4, ImageFileType::Png},
};

constexpr std::string_view kExtensions[] = {"jpg", "bmp", "png", "gif"};

bool IsLossless(uint16_t code)
{
    return code == TagCode::DefineBitsLossless || code == TagCode::DefineBitsLossless2;
}

// The image data of a JPEG-family record and, for JPEG3/4, its alpha data.
struct JpegParts {
    std::span<const uint8_t> image;
    std::span<const uint8_t> alpha;
};

JpegParts SplitJpegRecord(uint16_t code, std::span<const uint8_t> body)
{
    kvx::RecordReader reader(body);
    reader.U16();  // the id
    uint64_t imageLength = UINT64_MAX;
    if (code == TagCode::DefineBitsJpeg3 || code == TagCode::DefineBitsJpeg4) {
        imageLength = reader.U32();
        if (code == TagCode::DefineBitsJpeg4) reader.U16();  // deblocking
    }
    const auto rest = body.subspan(std::min<uint64_t>(reader.Position(), body.size()));
    const size_t split = std::min<uint64_t>(imageLength, rest.size());
    return {rest.first(split), rest.subspan(split)};
}

// Files from SWF 8 on may hold a PNG or GIF image where JPEG data belongs.
std::optional<ImageFileType> EmbeddedFileType(uint16_t code, std::span<const uint8_t> image)
{
    if (code == TagCode::DefineBits) return std::nullopt;
    if (kvx::HasPngSignature(image)) return ImageFileType::Png;
    if (HasGifSignature(image)) return ImageFileType::Gif;
    return std::nullopt;
}

bool EmbeddedFileSize(ImageFileType type, std::span<const uint8_t> image, uint32_t& width, uint32_t& height)
{
    if (type == ImageFileType::Gif) return GetGifSize(image, width, height);
    uint16_t w = 0, h = 0;
    int bitCount = 0;
    const bool read = ReadPngInfoFromMemory(image, w, h, bitCount);
    width = w, height = h;
    return read;
}

// DefineBits data joined with the movie's JPEG tables, when it has some.
bool JpegOfDefineBits(const CSWFBaseParse& parse, std::span<const uint8_t> image, std::vector<uint8_t>& out)
{
    if (const CSWFTag* tables = parse.GetJpegTablesRecord())
        return MergeJpegTables(parse.GetRecordBody(*tables), image, out);
    out.assign(image.begin(), image.end());
    return !out.empty();
}

// The JPEG file image of a DefineBits or DefineBitsJPEG2/3/4 record.
bool JpegOfRecord(const CSWFBaseParse& parse, uint16_t code, std::span<const uint8_t> image,
                  std::vector<uint8_t>& out)
{
    return code == TagCode::DefineBits ? JpegOfDefineBits(parse, image, out) : NormalizeSwfJpeg(image, out);
}

std::string Where(const CSWFTag& record)
{
    char offset[16];
    std::snprintf(offset, sizeof offset, "0x%X", unsigned(record.recordOffset));
    return std::string(record.GetTagName()) + " " + std::to_string(record.characterId) + " at " + offset + ": ";
}

bool DecodeBitmapBody(const CSWFBaseParse& parse, const CSWFTag& record, std::vector<uint8_t>& out,
                      ImageFileType& type, std::string& reason)
{
    const auto fileType = GetBitmapFileType(record.tagCode);
    if (!fileType) return kvx::Fail(&reason, "not an image record");
    if (parse.GetRecordBytes(record).empty()) return kvx::Fail(&reason, "the movie's bytes are not loaded");
    type = *fileType;
    const auto body = parse.GetRecordBody(record);

    if (IsLossless(record.tagCode)) {
        LosslessBitmap bitmap;
        int format = 0;
        if (!ReadLosslessBitmap(body, bitmap, format))
            return kvx::Fail(&reason, "unknown bitmap format " + std::to_string(format));
        return record.tagCode == TagCode::DefineBitsLossless ? LosslessToBmp(out, bitmap, false, &reason)
                                                     : Lossless2ToPng(out, bitmap, &reason);
    }

    const JpegParts parts = SplitJpegRecord(record.tagCode, body);
    uint32_t width = 0, height = 0;
    if (const auto embedded = EmbeddedFileType(record.tagCode, parts.image)) {
        type = *embedded;
        if (!EmbeddedFileSize(type, parts.image, width, height))
            return kvx::Fail(&reason, "damaged " + std::string(GetImageFileExtension(type)) + " data");
        out.assign(parts.image.begin(), parts.image.end());
        return true;
    }
    if (type == ImageFileType::Png) return JpegWithAlphaToPng(out, parts.image, parts.alpha, &reason);
    if (JpegOfRecord(parse, record.tagCode, parts.image, out) && IsJpegData(out)) return true;
    return kvx::Fail(&reason, record.tagCode == TagCode::DefineBits && !parse.GetJpegTablesRecord()
                                  ? "no JPEG image, and the movie has no JPEG tables"
                                  : "no JPEG image");
}

} // namespace

std::string_view GetImageFileExtension(ImageFileType type)
{
    return kExtensions[size_t(type)];
}

std::optional<ImageFileType> GetBitmapFileType(uint16_t code)
{
    for (const BitmapCodeRow& row : kBitmapCodes)
        if (row.code == code) return row.type;
    return std::nullopt;
}

bool ReadLosslessBitmap(std::span<const uint8_t> body, LosslessBitmap& bitmap, int& format)
{
    kvx::RecordReader reader(body);
    reader.U16();  // the id
    format = reader.U8();
    bitmap.width = reader.U16();
    bitmap.height = reader.U16();
    bitmap.bytesPerPixel = format == 3 ? 1 : format == 4 ? 2 : format == 5 ? 4 : 0;
    if (format == 3) bitmap.storedTableSize = reader.U8();
    bitmap.zlib = body.subspan(std::min<uint64_t>(reader.Position(), body.size()));
    return bitmap.bytesPerPixel != 0;
}

namespace kvx {

bool GetBitmapRecordSize(const CSWFBaseParse& movie, const CSWFTag& record, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    const auto body = movie.GetRecordBody(record);
    if (IsLossless(record.tagCode)) {
        LosslessBitmap bitmap;
        int format = 0;
        ReadLosslessBitmap(body, bitmap, format);
        width = bitmap.width;
        height = bitmap.height;
        return body.size() >= 7;
    }
    if (!GetBitmapFileType(record.tagCode)) return false;
    const JpegParts parts = SplitJpegRecord(record.tagCode, body);
    if (const auto embedded = EmbeddedFileType(record.tagCode, parts.image))
        return EmbeddedFileSize(*embedded, parts.image, width, height);
    std::vector<uint8_t> jpeg;
    return JpegOfRecord(movie, record.tagCode, parts.image, jpeg) && IsJpegData(jpeg) &&
           GetJpegSize(jpeg, width, height);
}

bool DecodeBitmapRecord(const CSWFBaseParse& movie, const CSWFTag& record, std::vector<uint8_t>& out,
                        ImageFileType& type, std::string* error)
{
    out.clear();
    std::string reason;
    if (DecodeBitmapBody(movie, record, out, type, reason)) return true;
    out.clear();
    return Fail(error, Where(record) + reason);
}

} // namespace kvx
