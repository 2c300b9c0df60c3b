// Image records as standard image files, and their sizes read from the
// image headers alone.
#include "swf/parse/bitmap_files.h"
#include "swf/parse/record_media.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"

#include "swf/codec/gif_header.h"
#include "swf/codec/jpeg_alpha.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/lossless_bitmap.h"
#include "swf/codec/pixel_forms.h"
#include "swf/codec/png_decoder.h"
#include "swf/codec/png_encoder.h"
#include "swf/codec/png_read_session.h"
#include "swf/codec/swf_jpeg.h"
#include "swf/records/bitmaps.h"
#include "swf/records/record_reader.h"

#include <algorithm>
#include <cstdio>

namespace kvx {

namespace {

struct BitmapCodeRow {
    uint16_t code;
    ImageFileType type;
};

// Gives the file type each image tag is written as by default; DecodeBitmapBody replaces it when
// the record holds an embedded PNG or GIF. Records in the Png rows are otherwise decoded to RGBA
// first and encoded later.
constexpr BitmapCodeRow kBitmapCodes[] = {
    {TagCode::DefineBits, ImageFileType::Jpeg},
    {TagCode::DefineBitsLossless, ImageFileType::Bmp},
    {TagCode::DefineBitsJpeg2, ImageFileType::Jpeg},
    {TagCode::DefineBitsJpeg3, ImageFileType::Png},
    {TagCode::DefineBitsLossless2, ImageFileType::Png},
    {TagCode::DefineBitsJpeg4, ImageFileType::Png},
};

// Indexed by the numeric value of ImageFileType, so the order here must follow the enum.
constexpr std::string_view kExtensions[] = {"jpg", "bmp", "png", "gif"};

// The image data of a JPEG-family record and, for JPEG3/4, its alpha data.
struct JpegParts {
    // Spans own nothing, so the bytes they view must outlive this struct.
    std::span<const uint8_t> image;
    std::span<const uint8_t> alpha;
};

// std::visit needs a call that fits every alternative, so each record type has its overload here.
// A lossless record gives empty parts; both callers deal with it before they get this far.
JpegParts PartsOf(const kvx::BitmapRecord& record)
{
    struct {
        JpegParts operator()(const kvx::DefineBitsRecord& r) const { return {r.jpeg, {}}; }
        JpegParts operator()(const kvx::DefineBitsJpeg2Record& r) const { return {r.image, {}}; }
        JpegParts operator()(const kvx::DefineBitsJpeg3Record& r) const { return {r.image, r.alpha}; }
        JpegParts operator()(const kvx::DefineBitsJpeg4Record& r) const { return {r.image, r.alpha}; }
        JpegParts operator()(const kvx::DefineBitsLosslessRecord&) const { return {}; }
    } parts;
    return std::visit(parts, record);
}

// The typed record of an image record's body; nullopt for other codes.
std::optional<kvx::BitmapRecord> ReadBitmap(const CSWFBaseParse& parse, const CSWFTag& record)
{
    kvx::RecordReader reader(parse.GetRecordBody(record));
    return kvx::ReadBitmapRecord(record.tagCode, reader);
}

// The caller has already turned away formats with 0 bytes per pixel.
LosslessBitmap LosslessOf(const kvx::DefineBitsLosslessRecord& r)
{
    LosslessBitmap bitmap;
    bitmap.width = r.width;
    bitmap.height = r.height;
    bitmap.bytesPerPixel = r.BytesPerPixel();
    bitmap.storedTableSize = r.colorTableSize;
    bitmap.zlib = r.zlib;
    return bitmap;
}

// Files from SWF 8 on may hold a PNG or GIF image where JPEG data belongs.
std::optional<ImageFileType> EmbeddedFileType(uint16_t code, std::span<const uint8_t> image)
{
    // DefineBits data takes the JPEG path whatever its first bytes are, since it may need the
    // movie's tables.
    if (code == TagCode::DefineBits) return std::nullopt;
    if (kvx::HasPngSignature(image)) return ImageFileType::Png;
    if (HasGifSignature(image)) return ImageFileType::Gif;
    return std::nullopt;
}

bool EmbeddedFileSize(ImageFileType type, std::span<const uint8_t> image, uint32_t& width, uint32_t& height)
{
    if (type == ImageFileType::Gif) return GetGifSize(image, width, height);
    // The PNG reader reports 16-bit sides, so they pass through locals. Only the header is read,
    // so success does not show that the pixels decode.
    uint16_t w = 0, h = 0;
    int bitCount = 0;
    const bool read = ReadPngInfoFromMemory(image, w, h, bitCount);
    width = w, height = h;
    return read;
}

// DefineBits data joined with the movie's JPEG tables, when it has some.
bool JpegOfDefineBits(const CSWFBaseParse& parse, std::span<const uint8_t> image, std::vector<uint8_t>& out)
{
    // With a tables record the merge decides, and it fails for an image under 4 bytes. Without one
    // the data has to be a complete JPEG already, which the callers test with IsJpegData.
    if (const CSWFTag* tables = parse.GetJpegTablesRecord()) {
        kvx::RecordReader reader(parse.GetRecordBody(*tables));
        return MergeJpegTables(kvx::ReadJpegTables(reader).data, image, out);
    }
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
    // Eight hex digits, the prefix and the terminator take 11 of the 16 bytes. Character 7 at
    // offset 4660 gives the tag name followed by "7 at 0x1234: ".
    char offset[16];
    std::snprintf(offset, sizeof offset, "0x%X", unsigned(record.recordOffset));
    return std::string(record.GetTagName()) + " " + std::to_string(record.characterId) + " at " + offset + ": ";
}

// The result takes one of two forms: a finished file in image.file, or pixels in image.rgba with
// width and height set, which DecodeBitmapRecord later encodes as PNG. A failure can leave bytes
// behind in `image`; DecodeBitmapRecordImage clears them.
bool DecodeBitmapBody(const CSWFBaseParse& parse, const CSWFTag& record, kvx::BitmapRecordImage& image,
                      std::string& reason)
{
    std::vector<uint8_t>& out = image.file;
    ImageFileType& type = image.type;
    const auto fileType = GetBitmapFileType(record.tagCode);
    if (!fileType) return kvx::Fail(&reason, "not an image record");
    if (parse.GetRecordBytes(record).empty()) return kvx::Fail(&reason, "the movie's bytes are not loaded");
    type = *fileType;
    const std::optional<kvx::BitmapRecord> bitmap = ReadBitmap(parse, record);
    if (!bitmap) return kvx::Fail(&reason, "not an image record");

    if (const auto* lossless = std::get_if<kvx::DefineBitsLosslessRecord>(&*bitmap)) {
        if (lossless->BytesPerPixel() == 0)
            return kvx::Fail(&reason, "unknown bitmap format " + std::to_string(lossless->format));
        // DefineBitsLossless becomes a BMP file at once; the other lossless code goes out as RGBA
        // with its size.
        if (record.tagCode == TagCode::DefineBitsLossless) return LosslessToBmp(out, LosslessOf(*lossless), false, &reason);
        image.width = lossless->width;
        image.height = lossless->height;
        return Lossless2ToRgba(image.rgba, LosslessOf(*lossless), &reason);
    }

    const JpegParts parts = PartsOf(*bitmap);
    uint32_t width = 0, height = 0;
    if (const auto embedded = EmbeddedFileType(record.tagCode, parts.image)) {
        // The embedded type replaces the one from the table, and the file is copied byte for byte
        // once its size can be read. The alpha data of a JPEG3/4 record is not used on this path.
        type = *embedded;
        if (!EmbeddedFileSize(type, parts.image, width, height))
            return kvx::Fail(&reason, "damaged " + std::string(GetImageFileExtension(type)) + " data");
        out.assign(parts.image.begin(), parts.image.end());
        return true;
    }
    // The type is still the table's here, so Png means JPEG3 or JPEG4: the JPEG image and the
    // separate alpha data are joined into RGBA.
    if (type == ImageFileType::Png)
        return JpegWithAlphaToRgba(image.rgba, image.width, image.height, parts.image, parts.alpha, &reason);
    // DefineBits and JPEG2 stay JPEG files: the streams are rearranged, and no pixel is encoded
    // again.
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

// Takes the same branches as DecodeBitmapBody, so both agree on what the record holds: lossless
// fields first, then an embedded PNG or GIF, then the rebuilt JPEG.
bool GetBitmapRecordSize(const CSWFBaseParse& movie, const CSWFTag& record, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    const std::optional<BitmapRecord> bitmap = ReadBitmap(movie, record);
    if (!bitmap) return false;
    if (const auto* lossless = std::get_if<DefineBitsLosslessRecord>(&*bitmap)) {
        width = lossless->width;
        height = lossless->height;
        // A body under 7 bytes fails, although width and height are already assigned by then.
        return movie.GetRecordBody(record).size() >= 7;
    }
    const JpegParts parts = PartsOf(*bitmap);
    if (const auto embedded = EmbeddedFileType(record.tagCode, parts.image))
        return EmbeddedFileSize(*embedded, parts.image, width, height);
    std::vector<uint8_t> jpeg;
    // The JPEG is rebuilt in a temporary vector before its size is read; each step runs only when
    // the one before it succeeded.
    return JpegOfRecord(movie, record.tagCode, parts.image, jpeg) && IsJpegData(jpeg) &&
           GetJpegSize(jpeg, width, height);
}

// Puts the record's name, id and offset in front of the plain reason from DecodeBitmapBody. `out`
// is reset on failure too, so no half-made file or pixels reach the caller.
bool DecodeBitmapRecordImage(const CSWFBaseParse& movie, const CSWFTag& record, BitmapRecordImage& out,
                             std::string* error)
{
    out = {};
    std::string reason;
    if (DecodeBitmapBody(movie, record, out, reason)) return true;
    out = {};
    return Fail(error, Where(record) + reason);
}

bool DecodeBitmapRecord(const CSWFBaseParse& movie, const CSWFTag& record, std::vector<uint8_t>& out,
                        ImageFileType& type, std::string* error)
{
    out.clear();
    BitmapRecordImage image;
    if (!DecodeBitmapRecordImage(movie, record, image, error)) return false;
    // Set only once decoding has succeeded; until then the caller's value stays.
    type = image.type;
    // Empty rgba marks a finished file, which is moved out. Otherwise the type is already Png from
    // the table, matching what the encoder writes below.
    if (image.rgba.empty()) {
        out = std::move(image.file);
        return true;
    }
    if (EncodeRgbaAsPng(out, image.rgba, image.width, image.height)) return true;
    return Fail(error, Where(record) + "PNG encoding failed");
}

} // namespace kvx
