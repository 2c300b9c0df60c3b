// Files written from a parsed movie: the media of single records, an
// uncompressed copy of the movie and the payload of binary data. Every file
// is written whole or not at all, after the overwrite prompt where one may
// already exist.
#pragma once

#include <string>

namespace kvx {

class CSWFBaseParse;
class CSWFTag;

class UniqueFileNames;

// The media of a record written into `folder` as "<name>.<extension>", the
// name made safe and defaulting to the record's label ("image 5"): images
// as the file they decode to (jpg, bmp, png, gif), DefineSound and
// stream-sound heads as mp3 for MP3 data and wav otherwise, video streams as
// flv. Written only when there is something to write and the overwrite
// prompt agrees; `outPath` then receives its path. False for another kind of
// record, data that does not decode, nothing to write, a declined prompt or
// a failed write, with the reason in `error`. With `names` (the names a run
// has handed out), a name handed out before takes a numbered suffix.
bool ExportImageFile(const CSWFBaseParse& movie, const std::string& folder, const CSWFTag& record,
                     const std::string& name, std::string* outPath, std::string* error,
                     UniqueFileNames* names = nullptr);
bool ExportSoundFile(const CSWFBaseParse& movie, const std::string& folder, const CSWFTag& record,
                     const std::string& name, std::string* outPath, std::string* error,
                     UniqueFileNames* names = nullptr);
bool ExportVideoFile(const CSWFBaseParse& movie, const std::string& folder, const CSWFTag& record,
                     const std::string& name, std::string* outPath, std::string* error,
                     UniqueFileNames* names = nullptr);

// An uncompressed copy of the compressed movie file the movie was read from
// (its source path and file name). False for an uncompressed movie, a
// projector, an unreadable or damaged file and one that inflates past the
// movie cap.
bool SaveDecompressedMovie(const CSWFBaseParse& movie, const std::string& target);
// The payload of a DefineBinaryData record: its body after the id and the
// reserved word. False for any other record or a failed write.
bool ExportBinaryDataFile(const CSWFBaseParse& movie, const std::string& path, const CSWFTag& record);

} // namespace kvx
