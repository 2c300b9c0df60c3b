// The media streams of bitmaps and videos.
#include "exportkit/bitmap_media_data.h"
#include "fla/fla_target_version.h"
#include "fla/stream_writers.h"
#include "model/image/image.h"
#include "model/video/video.h"

#include <array>

namespace kvx {

namespace {

constexpr std::array<uint8_t, 27> kVideoHeadBlock = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 0, 0, 0x10, 0, 0, 0, 1, 0, 0, 0};
constexpr std::array<uint8_t, 38> kVideoSettingsBlock = {0, 0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                         1, 0,    0,    0,    0, 0x4B, 0, 0, 0, 0, 0, 0,
                                                         0, 0,    0,    0xF0, 0x3F, 0x18, 0, 0, 0, 0, 0, 0, 0};
constexpr int32_t kVp6 = 4;
constexpr int32_t kVp6Alpha = 5;

} // namespace

// Returns true on both paths, so a caller learns of a picture that failed only through the
// buffer's warnings.
bool WriteMediaBits(CFlaStreamBuffer& buffer, const zelImage& image)
{
    std::vector<uint8_t> data;
    std::string error;
    // A picture the document cannot hold leaves its stream empty; the rest is still written.
    if (!BuildBitmapMediaData(image, data, error)) {
        buffer.warnings.push_back(error);
        return true;
    }
    buffer.stream.WriteBuffer(data);
    return true;
}

// Writes the fixed head, then a table with one entry per frame, then the data of all frames in the
// same order, so the table can be read before any frame. A video without frames gets no table
// entries and no data.
bool WriteVideoMediaData(CFlaStreamBuffer& buffer, const zelVideo& video)
{
    FlaStream& out = buffer.stream;
    const int version = FlaTargetVersion();
    out.WriteByte(version >= 8 ? 3 : 2).WriteByte(uint8_t(video.codecId));
    out.WriteBytes(kVideoHeadBlock);
    out.WriteInt32(video.width).WriteInt32(video.height);
    out.WriteBytes(kVideoSettingsBlock);
    out.WriteByte(video.codecId != 0 ? 1 : 0).WriteInt32(0);
    uint32_t end = 0;
    for (size_t i = 0; i < video.frames.size(); ++i) {
        const auto length = uint32_t(video.frames[i].size());
        // Running total of the lengths, this frame included: frames of 100 and 50 bytes have the
        // ends 100 and 150.
        end += length;
        out.WriteUInt32(length).WriteInt32(1).WriteInt32(i == 0 ? 5 : 4);
        // The byte is 1 while another entry follows and 0 on the last one.
        out.WriteByte(i + 1 == video.frames.size() ? 0 : 1).WriteUInt32(end);
    }
    // Packs two remainders into one byte, width in the high four bits: 100 by 50 gives 4 * 16 + 2
    // = 66.
    if (video.codecId == kVp6 || video.codecId == kVp6Alpha)
        out.WriteByte(uint8_t((video.width % 16) * 16 + video.height % 16));
    for (const auto& frame : video.frames) out.WriteBuffer(frame);
    out.WriteByte(1).WriteInt32(0).WriteInt32(0);
    if (version == 8) out.WriteInt32(0).WriteText("").WriteInt32(0);
    return true;
}

} // namespace kvx
