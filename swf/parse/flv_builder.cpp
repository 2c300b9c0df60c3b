// A DefineVideoStream and its VideoFrame records as an FLV file: the file
// header, then one video tag per frame, each followed by its size.
#include "swf/parse/swf_base_parse.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/records/video_records.h"

#include "swf/parse/swf_tag.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kvx {

namespace {


constexpr uint8_t kVideoTag = 9;
constexpr uint8_t kKeyFrame = 1;
constexpr uint8_t kInterFrame = 2;
constexpr unsigned kVp6 = 4;
constexpr unsigned kVp6Alpha = 5;

constexpr size_t kFileHeaderSize = 13;  // with the first previous-tag size
constexpr size_t kTagHeaderSize = 11;
constexpr uint32_t kLargestDataSize = 0xFFFFFF;
// Movies that claim no frame rate play at the parser's default.
constexpr double kDefaultFrameRate = 12.0;

void PutU24(std::vector<uint8_t>& out, uint32_t value)
{
    out.insert(out.end(), {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU24(out, value >> 8);
    out.push_back(uint8_t(value));
}

// The pixels a VP6 decoder crops from its 16-pixel blocks to reach the
// stream's size: the width's in the high nibble, the height's in the low.
uint8_t Vp6Adjustment(uint16_t width, uint16_t height)
{
    const auto crop = [](uint16_t size) { return (16 - size % 16) % 16; };
    return uint8_t(crop(width) << 4 | crop(height));
}

// Milliseconds of frame `index`; the FLV timestamp holds 32 bits.
uint32_t Timestamp(uint64_t index, float frameRate)
{
    const double rate = frameRate > 0 ? frameRate : kDefaultFrameRate;
    return uint32_t(std::min(std::trunc(double(index) * 1000.0 / rate), double(UINT32_MAX)));
}

} // namespace

bool BuildFlvFromVideoRecord(const CSWFBaseParse& movie, std::vector<uint8_t>& out, const CSWFTag& record)
{
    out.clear();
    if (record.tagCode == TagCode::DefineVideo) return true;
    if (record.tagCode != TagCode::DefineVideoStream) return false;
    RecordReader reader(movie.GetRecordBody(record));
    const DefineVideoStreamRecord stream = ReadDefineVideoStream(reader);
    const uint16_t frameCount = stream.frameCount;
    const uint16_t width = stream.width;
    const uint16_t height = stream.height;
    const unsigned codec = stream.codec;
    if (frameCount == 0) return true;

    const bool vp6 = codec == kVp6 || codec == kVp6Alpha;
    const size_t count = std::min<size_t>(frameCount, record.Children().size());
    try {
        out = {'F', 'L', 'V', 1, 0x01};  // version 1, video only
        PutU32(out, 9);                  // header size
        PutU32(out, 0);                  // no tag before the first
        for (size_t i = 0; i < count; ++i) {
            RecordReader frameReader(movie.GetRecordBody(*record.Children()[i]));
            const std::span<const uint8_t> data = ReadVideoFrame(frameReader).data;
            // A frame too short for its fields, or too long for a tag, is left out.
            if (frameReader.Overran()) continue;
            const uint64_t dataSize = 1 + (vp6 ? 1 : 0) + data.size();
            if (dataSize > kLargestDataSize) continue;
            const uint32_t timestamp = Timestamp(i, movie.GetFrameRate());
            const bool first = out.size() == kFileHeaderSize;
            out.push_back(kVideoTag);
            PutU24(out, uint32_t(dataSize));
            PutU24(out, timestamp);
            out.push_back(uint8_t(timestamp >> 24));  // the extended timestamp
            PutU24(out, 0);                           // stream id
            out.push_back(uint8_t((first ? kKeyFrame : kInterFrame) << 4 | (codec & 0x0F)));
            if (vp6) out.push_back(Vp6Adjustment(width, height));
            out.insert(out.end(), data.begin(), data.end());
            PutU32(out, uint32_t(kTagHeaderSize + dataSize));
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace kvx
