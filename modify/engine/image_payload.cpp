/*
 * Loads an image file into a model image, picks a tag type by file format, and lets a tag object
 * write itself to get the payload's body and code. JPEG data goes into a JPEG tag where its parts
 * can be had, and other images go through the lossless encoder. That encoder is also the way out
 * for a JPEG whose parts cannot be had, while a PNG too large for it may be kept as a file inside
 * the tag. Encoders return a tag code, or -1 when no tag was made.
 */
#include "modify/engine/image_payload.h"

#include "model/image/image.h"
#include "modify/engine/replace_record.h"
#include "swf/codec/pixel_forms.h"
#include "swf/codec/png_decoder.h"
#include "swf/records/bit_stream.h"
#include "swf/records/bitmaps.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/movie_writer.h"

namespace kvx {

namespace {

// DefineBitsJPEG2 may hold PNG data from this version on.
constexpr uint8_t kPngInJpeg2Version = 8;


// The kept PNG file as DefineBitsJPEG2 data: unframed, as players look for
// the PNG signature at its start.
class KeptPngTag : public FDT {
public:
    // The id comes from the writer the tag is made for, as a placeholder that the apply run later
    // puts right.
    KeptPngTag(FMovieWriter& writer, const std::vector<uint8_t>& png) : record_{writer.NextCharacterId(), png} {}
    uint16_t GetId() const override { return record_.id; }
    void Write(FBitStream& out) override
    {
        FBitStream body;
        kvx::WriteDefineBitsJpeg2(body, record_, false);
        kvx::WriteTag(out, TagCode::DefineBitsJpeg2, body);
    }

private:
    kvx::DefineBitsJpeg2Record record_;
};

int EncodeJpeg(zelImage& image, FMovieWriter& writer, std::unique_ptr<FDT>& tag, std::string* error)
{
    std::vector<uint8_t> colors, alpha;
    // Succeeds when the JPEG colours, and the alpha plane if there is one, can be taken out
    // separately; an empty plane means an opaque image.
    if (image.GetRGBAndAlpha(colors, alpha)) {
        if (alpha.empty()) {
            tag = std::make_unique<FDTDefineBitsJPEG2>(writer, colors, true);
            return TagCode::DefineBitsJpeg2;
        }
        tag = std::make_unique<FDTDefineBitsJPEG3>(writer, colors, alpha);
        return TagCode::DefineBitsJpeg3;
    }
    // The colours could not be taken out, so the decoded pixels are tried instead, and -1 is
    // returned if that fails too.
    tag = EncodeLossless2(image, writer, error);
    return tag ? TagCode::DefineBitsLossless2 : -1;
}

int EncodeLosslessFile(zelImage& image, FMovieWriter& writer, uint8_t swfVersion, std::unique_ptr<FDT>& tag,
                       std::string* error)
{
    tag = EncodeLossless2(image, writer, error);
    if (tag) return TagCode::DefineBitsLossless2;
    // Only an image too large to decode here is worth handing to the player
    // as it stands; one that does not decode is broken, and BMP data never
    // reads in a DefineBitsJPEG2.
    const bool tooLarge = !kvx::ImageSizeAllowed(image.width, image.height, nullptr);
    // Returns with the reason that EncodeLossless2 gave above.
    if (!tooLarge || image.format != ImageFormatPng) return -1;
    // The file is passed on undecoded, so damage has to be found here, before the player meets it.
    if (!PngDecodesWhole(image.Data(), error)) return -1;
    // A movie of SWF 7 is refused with a reason, one of SWF 8 goes on to the kept PNG.
    if (swfVersion < kPngInJpeg2Version) {
        Fail(error, "the image is too large to encode, and a movie of SWF " + std::to_string(swfVersion) +
                        " cannot hold PNG data");
        return -1;
    }
    tag = std::make_unique<KeptPngTag>(writer, image.Data());
    return TagCode::DefineBitsJpeg2;
}

} // namespace

std::unique_ptr<FDTDefineBitsLossless2> EncodeLossless2(const zelImage& image, FMovieWriter& writer,
                                                         std::string* error)
{
    kvx::PaletteBytes palette{};
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    // The form is the number of bits in a pixel: 8 gives palette indexes, 32 gives four bytes a
    // pixel, and other values are treated as a failure to decode.
    const int form = image.DecodePixels(palette, pixels, width, height);
    std::unique_ptr<FDTDefineBitsLossless2> tag;
    if (form == 8) {
        tag = std::make_unique<FDTDefineBitsLossless2>(writer, kvx::DefineBitsLosslessRecord::kColorMapped,
                                                       uint16_t(width), uint16_t(height), palette, 256, pixels);
    } else if (form == 32) {
        // Alpha first; the colours are stored premultiplied, truncated.
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const unsigned alpha = pixels[i];
            // Integer division truncates: a colour of 200 at alpha 128 becomes 25600 / 255 = 100.
            // Alpha 255 leaves colours unchanged and alpha 0 makes them 0.
            for (size_t c = 1; c <= 3; ++c) pixels[i + c] = uint8_t(pixels[i + c] * alpha / 255);
        }
        tag = std::make_unique<FDTDefineBitsLossless2>(writer, kvx::DefineBitsLosslessRecord::kRgb32,
                                                       uint16_t(width), uint16_t(height),
                                                       std::span<const uint8_t>(), 0, pixels);
    } else {
        Fail(error, "the image does not decode");
        return nullptr;
    }
    // A constructor has no result to return, so the tag keeps its failure in Error(); it has to be
    // asked before the tag is handed on.
    if (!tag->Error().empty()) {
        Fail(error, tag->Error());
        return nullptr;
    }
    return tag;
}

int EncodeImageTag(zelImage& image, FMovieWriter& writer, uint8_t swfVersion, std::unique_ptr<FDT>& tag,
                   std::string* error)
{
    switch (image.format) {
    case ImageFormatJpeg: return EncodeJpeg(image, writer, tag, error);
    case ImageFormatPng:
    case ImageFormatBmp: return EncodeLosslessFile(image, writer, swfVersion, tag, error);
    default: Fail(error, "not a JPEG, PNG or BMP image"); return -1;
    }
}

bool LoadImageFile(const std::string& path, uint8_t swfVersion, ReplacePayload& payload, std::string* error)
{
    zelImage image;
    if (!image.LoadFromFile(path)) return Fail(error, "cannot be read as a JPEG, PNG or BMP image");
    FMovieWriter writer;
    std::unique_ptr<FDT> tag;
    const int code = EncodeImageTag(image, writer, swfVersion, tag, error);
    // The payload is filled in after this test, so a failed encoding leaves it as it was.
    if (code < 0) return false;
    // The body still starts with the id of this function's own writer, which means nothing in the
    // movie. A replaced record keeps its own id, and a new definition gets one from GiveNewIds.
    payload.body = kvx::WrittenTagBody(*tag);
    payload.tagCode = code;
    return true;
}

bool LoadImageReplacement(ReplacePayloadVector& payloads, const CReplaceRecord& record, uint8_t swfVersion,
                          std::string* error)
{
    ReplacePayload payload;
    payload.target = record.target;
    if (!LoadImageFile(record.path, swfVersion, payload, error)) return false;
    // Reached after a successful load, so a bad file adds nothing to the list.
    payloads.PushBack(payload);
    return true;
}

} // namespace kvx
