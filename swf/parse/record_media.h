// The media of a parsed movie's records as standard file images: images as
// the files they decode to, sounds as WAV or MP3, video streams as FLV. They
// read the movie's buffer and change nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

class CSWFBaseParse;
class CSWFTag;
enum class ImageFileType : uint8_t;

// The image of an image record (codes 6, 20, 21, 35, 36, 90) as the bytes of
// a standard file of `type`. False, with `out` empty and the reason (record
// and offset first), for another record, a released buffer or data that
// does not decode.
bool DecodeBitmapRecord(const CSWFBaseParse& movie, const CSWFTag& record, std::vector<uint8_t>& out,
                        ImageFileType& type, std::string* error = nullptr);

// An image record decoded as far as DecodeBitmapRecord goes before it
// encodes a PNG: records whose image is only pixels (DefineBitsLossless2,
// DefineBitsJPEG3/4 with JPEG data) give RGBA rows (no padding, top to
// bottom) and no file; the others give their file. For users that want the
// pixels, not the file.
struct BitmapRecordImage {
    ImageFileType type{};
    std::vector<uint8_t> file;
    std::vector<uint8_t> rgba;
    uint32_t width = 0;
    uint32_t height = 0;
};
// The same failures as DecodeBitmapRecord, with `out` emptied.
bool DecodeBitmapRecordImage(const CSWFBaseParse& movie, const CSWFTag& record, BitmapRecordImage& out,
                             std::string* error = nullptr);
// The pixel size of an image record, read from the record's fields or its
// image data's headers without decoding pixels; 0 x 0 when unreadable.
bool GetBitmapRecordSize(const CSWFBaseParse& movie, const CSWFTag& record, uint32_t& width, uint32_t& height);

// The 4-bit SoundFormat of a DefineSound, the StreamSoundCompression of a
// stream-sound head; -1 for any other record.
int GetSoundRecordFormat(const CSWFBaseParse& movie, const CSWFTag& record);
// A DefineSound, or a stream-sound head with its blocks (its children), as a
// file image: WAV for uncompressed and ADPCM sound, the MP3 stream for MP3.
// True with `out` empty for a head without blocks; false for formats
// without a decoder, other records and sounds larger than the sound cap.
bool DecodeSoundRecord(const CSWFBaseParse& movie, std::vector<uint8_t>& out, const CSWFTag& record);

// A DefineVideoStream record and its VideoFrame children as an FLV file
// image. True with `out` empty for a stream of no frames and for
// DefineVideo; false for any other record.
bool BuildFlvFromVideoRecord(const CSWFBaseParse& movie, std::vector<uint8_t>& out, const CSWFTag& record);

} // namespace kvx
