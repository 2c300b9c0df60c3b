// Files made from a whole movie: an uncompressed copy, and the payload of a
// binary-data record.
#include "swf/parse/record_files.h"

#include "swf/parse/movie_loader.h"
#include "swf/records/control_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"

#include "util/file_io.h"

namespace kvx {

namespace {

// The little-endian size field of the 8-byte movie header.
constexpr size_t kSizeOffset = 4;
constexpr size_t kSizeBytes = 4;

} // namespace

// The loader inflates within the movie cap and fails on damaged data, so the
// copy is written only when the whole movie came out.
bool SaveDecompressedMovie(const CSWFBaseParse& source, const std::string& target)
{
    const std::string& fileName = source.GetSourceFileName();
    if (fileName.empty() || NamesProjector(fileName)) return false;
    MovieBuffer movie;
    MovieLoader loader;
    if (!loader.Open(source.GetSourcePath(), false, movie) || !loader.Compressed() || !loader.LoadAll()) return false;
    const uint64_t size = movie.size();
    if (size > UINT32_MAX) return false;
    // In memory the header already reads "FWS" and the version; the size is
    // the inflated one.
    for (size_t i = 0; i < kSizeBytes; ++i) movie.data()[kSizeOffset + i] = uint8_t(size >> (8 * i));
    return WriteBufferToFile(target, movie.data(), size_t(size), false);
}

bool ExportBinaryDataFile(const CSWFBaseParse& movie, const std::string& path, const CSWFTag& record)
{
    if (record.tagCode != TagCode::DefineBinaryData) return false;
    RecordReader reader(movie.GetRecordBody(record));
    const DefineBinaryDataRecord binary = ReadDefineBinaryData(reader);
    // A body too short for the id and the reserved word holds no payload.
    if (reader.Overran()) return false;
    return WriteBufferToFile(path, binary.data.data(), binary.data.size(), false);
}

} // namespace kvx
