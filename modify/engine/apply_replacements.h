// The apply driver: turns the pending replacements into payloads and writes
// the opened movie again, read anew from its file, as an uncompressed movie
// in which the targeted records carry the new bodies and keep their ids.
// Saving applies the whole list to a "~replace_" movie, a preview one record
// to a "~tag_" movie.
#pragma once

#include "modify/engine/replace_record.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace kvx {

class CSWFBaseParse;

enum ApplyResultCode : int32_t {
    ApplyOk = 0,
    ApplySoundUnusable = 1,
    ApplyImageUnusable = 2,
    ApplyShapeUnusable = 3,
    // The movie's file has vanished, cannot be read, or is damaged or cut short.
    ApplySourceUnreadable = 4,
    ApplyOutputNotWritable = 5,
    // A replaced record is no longer what it was when the movie was opened.
    ApplySourceChanged = 6,
};

inline constexpr const char* kReplaceTempPrefix = "~replace_";
inline constexpr const char* kPreviewTempPrefix = "~tag_";

struct ApplyReport {
    std::string error;               // one line: which file and why
    std::vector<std::string> notes;  // what the run passed over
};

// Records are applied in list order; the first failure ends the call with
// its code and nothing written. On success the output path holds the whole
// new movie; on any failure a file already there is left as it was.
int32_t ApplyReplacements(const CSWFBaseParse& parse, const std::list<CReplaceRecord>& records,
                          const std::string& outputPath, ApplyReport* report = nullptr);

// A new empty file in the private temporary folder for a saved ("~replace_")
// or preview ("~tag_") movie; empty when it cannot be made.
std::string MakeReplacementTempPath(bool preview);

} // namespace kvx
