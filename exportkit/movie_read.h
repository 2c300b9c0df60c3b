// The movie an export reads for itself, whole, as the command line reads it.
#pragma once

#include <string>

namespace kvx {

class CSWFParse;
struct ExportContext;

// Reads the file into `movie`; the context's cancel flag stops the read at
// the next record. False, with the reason in `error`, when the movie cannot
// be read or the read was cancelled.
bool ReadMovieForExport(CSWFParse& movie, const std::string& path, const ExportContext& context, std::string& error);

} // namespace kvx
