// The file names one run of exports has handed out in a folder, so that two
// things of one name (movies that reuse a character id have two images of one
// label) get two files instead of the second overwriting the first.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace kvx {

class UniqueFileNames {
public:
    // "stem.extension" made safe (SafeFileName); when the run has handed
    // that name out already, the first of "stem (2).extension",
    // "stem (3).extension", ... that it has not, the stem cut to leave room
    // for the suffix.
    std::string Claim(std::string_view stem, std::string_view extension);

private:
    std::unordered_set<std::string> taken_;
};

} // namespace kvx
