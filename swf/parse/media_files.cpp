// Images, sounds and video streams of a movie written as the standard files
// they decode to, into a folder under names made safe.
#include "swf/parse/record_files.h"

#include "swf/parse/bitmap_files.h"
#include "swf/parse/record_media.h"
#include "swf/records/tag_code.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"

#include "swf/codec/pixel_forms.h"
#include "util/file_io.h"
#include "util/overwrite_prompt.h"
#include "util/path_name.h"
#include "util/unique_file_names.h"

#include <filesystem>

namespace kvx {

namespace {

// Sounds of this format are saved as mp3; all others get the wav extension.
constexpr int kMp3Format = 2;

std::string Label(const CSWFTag& record)
{
    return record.FormatLabel(true, false);
}

// folder/name.extension, once the name cannot leave the folder and the
// overwrite prompt agrees; a name the run handed out before takes a suffix.
bool WriteMediaFile(const std::string& folder, const CSWFTag& record, const std::string& name,
                    std::string_view extension, const std::vector<uint8_t>& bytes, std::string* outPath,
                    std::string* error, kvx::UniqueFileNames* names)
{
    // Decoding can succeed with no bytes: BuildFlvFromVideoRecord does so for a stream whose frame
    // count is 0. Stopping here keeps such a record from claiming a name or raising the prompt. A
    // stream that claims frames but has no child records still yields the 13-byte file header, and
    // is written.
    if (bytes.empty()) return kvx::Fail(error, Label(record) + ": nothing to write");
    // The conditional makes a temporary string on either side, and binding it to the reference
    // keeps it alive to the end of the function.
    const std::string& stem = name.empty() ? Label(record) : name;
    // The name is claimed before the checks below, so a refused file has already taken it. Without
    // names, two records with the same stem get the same path, and only the prompt stands between
    // them.
    const std::string fileName = names ? names->Claim(stem, extension) : kvx::SafeFileName(stem, extension);
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    // Checked before the prompt, so the user is not asked about a path that will be refused.
    if (!kvx::PathStaysInside(folder, path)) return kvx::Fail(error, path + ": lies outside the folder");
    if (!ConfirmOverwriteFile(path)) return kvx::Fail(error, path + ": not overwritten");
    // Set before the write, so the caller has the path even when writing fails; the earlier
    // failures leave outPath untouched.
    if (outPath) *outPath = path;
    if (!WriteBufferToFile(path, bytes.data(), bytes.size(), false)) return kvx::Fail(error, "cannot write " + path);
    return true;
}

} // namespace

bool ExportImageFile(const CSWFBaseParse& movie, const std::string& folder, const CSWFTag& record,
                     const std::string& name, std::string* outPath, std::string* error, UniqueFileNames* names)
{
    std::vector<uint8_t> bytes;
    ImageFileType type{};
    // The decoder chooses the file type along with the bytes, and the extension follows from it.
    if (!DecodeBitmapRecord(movie, record, bytes, type, error)) return false;
    return WriteMediaFile(folder, record, name, GetImageFileExtension(type), bytes, outPath, error, names);
}

bool ExportSoundFile(const CSWFBaseParse& movie, const std::string& folder, const CSWFTag& record,
                     const std::string& name, std::string* outPath, std::string* error, UniqueFileNames* names)
{
    const int format = GetSoundRecordFormat(movie, record);
    if (format < 0) return Fail(error, Label(record) + ": not a sound");
    std::vector<uint8_t> bytes;
    // The message takes the format's name from the property that AddSoundProperties put on the
    // tag.
    if (!DecodeSoundRecord(movie, bytes, record))
        return Fail(error, Label(record) + ": the " + record.GetPropertyText("Compressed Format") +
                                    " sound does not decode");
    return WriteMediaFile(folder, record, name, format == kMp3Format ? "mp3" : "wav", bytes, outPath, error, names);
}

bool ExportVideoFile(const CSWFBaseParse& movie, const std::string& folder, const CSWFTag& record,
                     const std::string& name, std::string* outPath, std::string* error, UniqueFileNames* names)
{
    std::vector<uint8_t> bytes;
    // The tag code is tested first because the builder returns true, with no bytes, for a
    // DefineVideo.
    if (record.tagCode != TagCode::DefineVideoStream || !BuildFlvFromVideoRecord(movie, bytes, record))
        return Fail(error, Label(record) + ": not a video stream");
    return WriteMediaFile(folder, record, name, "flv", bytes, outPath, error, names);
}

} // namespace kvx
