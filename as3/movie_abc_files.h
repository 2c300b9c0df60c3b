// The ABC files of a parsed movie.
#pragma once

#include "as3/abc_file.h"

#include <memory>
#include <vector>

namespace kvx {

class CSWFParse;

// One per DoABC or DoABC2 block, in file order, each with a copy of its
// bytes (none once the movie's buffer is released); not yet read. They
// share one view of the movie's definitions.
std::vector<std::unique_ptr<AS3AbcFile>> MakeAbcFiles(const CSWFParse& movie);

} // namespace kvx
