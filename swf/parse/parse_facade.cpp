// The parsed movie's media, file and standalone-movie operations, members
// of the parser for its callers; the work is done by free functions over the
// movie (record_media.h, record_files.h, standalone_movie.h).
#include "swf/parse/record_files.h"
#include "swf/parse/record_media.h"
#include "swf/parse/standalone_movie.h"
#include "swf/parse/swf_parse.h"
#include "swf/write/block_tag.h"

namespace kvx {

bool CSWFBaseParse::DecodeBitmapTag(const CSWFTag& record, std::vector<uint8_t>& out, ImageFileType& type,
                                    std::string* error) const
{
    return kvx::DecodeBitmapRecord(*this, record, out, type, error);
}

// Gives the size alone, without handing the caller any decoded pixels.
bool CSWFBaseParse::GetBitmapTagSize(const CSWFTag& record, uint32_t& width, uint32_t& height) const
{
    return kvx::GetBitmapRecordSize(*this, record, width, height);
}

int CSWFBaseParse::GetSoundFormat(const CSWFTag& record) const
{
    return kvx::GetSoundRecordFormat(*this, record);
}

// The output comes before the record here, the reverse of DecodeBitmapTag.
bool CSWFBaseParse::DecodeSoundTag(std::vector<uint8_t>& out, const CSWFTag& record) const
{
    return kvx::DecodeSoundRecord(*this, out, record);
}

bool CSWFBaseParse::BuildFlvFromVideoStream(std::vector<uint8_t>& out, const CSWFTag& record) const
{
    return kvx::BuildFlvFromVideoRecord(*this, out, record);
}

// The caller owns the returned block and must check for null, which is what a placeholder record
// gives.
std::unique_ptr<FDTDefineBlockTag> CSWFBaseParse::MakeBlockTag(FMovieWriter& writer, const CSWFTag& record,
                                                               bool keepId) const
{
    // A placeholder spans the text that names its font.
    if (record.isPlaceholder) return nullptr;
    return kvx::MakeRecordBlockTag(*this, writer, record, keepId);
}

// Unlike the decoders above, both overloads are not const, so they cannot be called through a
// const parser. The third argument picks between them: a single record here, a whole frame below.
bool CSWFBaseParse::ExportTagAsSwf(const std::string& path, const CSWFTag& record, kvx::TwipsRect& rect,
                                   bool includeScripts)
{
    return kvx::ExportRecordMovie(*this, path, record, rect, includeScripts);
}

bool CSWFBaseParse::ExportTagAsSwf(const std::string& path, const CSWFFrame& frame, kvx::TwipsRect& rect,
                                   bool includeScripts)
{
    return kvx::ExportFrameMovie(*this, path, frame, rect, includeScripts);
}

// The optional pointers are passed on as they are. The image, sound and video exports take the
// same arguments, so one set of unique names can serve a mixed batch going to one folder.
bool CSWFBaseParse::ExportImage(const std::string& folder, const CSWFTag& record, const std::string& name,
                                std::string* outPath, std::string* error, kvx::UniqueFileNames* names) const
{
    return kvx::ExportImageFile(*this, folder, record, name, outPath, error, names);
}

bool CSWFBaseParse::ExportSound(const std::string& folder, const CSWFTag& record, const std::string& name,
                                std::string* outPath, std::string* error, kvx::UniqueFileNames* names) const
{
    return kvx::ExportSoundFile(*this, folder, record, name, outPath, error, names);
}

bool CSWFBaseParse::ExportVideo(const std::string& folder, const CSWFTag& record, const std::string& name,
                                std::string* outPath, std::string* error, kvx::UniqueFileNames* names) const
{
    return kvx::ExportVideoFile(*this, folder, record, name, outPath, error, names);
}

// Opens the source file again and inflates it from the start instead of copying the parser's
// bytes. It gives false for a movie without a file name, for a projector and for a movie that is
// not compressed to begin with. The size field is rewritten to the inflated length, low byte
// first: 0x00012345 is stored as 45 23 01 00.
bool CSWFBaseParse::SaveDecompressed(const std::string& target) const
{
    return kvx::SaveDecompressedMovie(*this, target);
}

// Gives false for a record of another kind, or for a body that ends before its payload could
// start; in both cases nothing is written.
bool CSWFBaseParse::ExportBinaryData(const std::string& path, const CSWFTag& record) const
{
    return kvx::ExportBinaryDataFile(*this, path, record);
}

// The value holds only an offset and a length, so ask the parser whose movie it came from. The
// span owns nothing and must not outlive the bytes behind it.
std::span<const uint8_t> CSWFBaseParse::GetClipActionBytes(const CSWFCharacterVal& value) const
{
    return GetBufferBytes(value.clipActionsOffset, value.clipActionsLength);
}

// The bounds handed on are the movie's own stage rectangle; rect is a separate argument that the
// caller supplies.
bool CSWFParse::ExportPlacementsAsMovie(const std::string& path, const CSWFFrame& frame, kvx::TwipsRect& rect,
                                        bool withClipActions)
{
    return kvx::ExportPlacementMovie(*this, path, frame, stageRect_, rect, withClipActions);
}

// Here the bounds come from the given record instead of the stage. Nothing else of that record is
// used: the placements come from the frame.
bool CMySWFParse::ExportPlacementsAsMovie(const std::string& path, const CSWFTag& boundsRecord,
                                          const CSWFFrame& frame, kvx::TwipsRect& rect, bool withClipActions)
{
    return kvx::ExportPlacementMovie(*this, path, frame, boundsRecord.bounds, rect, withClipActions);
}

} // namespace kvx
