// A movie written to a scratch folder, for tests that parse files.
#pragma once

#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include <string>

namespace kvx {

namespace test {

class MovieFile {
public:
    explicit MovieFile(const ByteVector& bytes, const std::string& name = "movie.swf") : path_((dir_ / name).string())
    {
        WriteFile(path_, bytes);
    }
    const std::string& path() const { return path_; }

private:
    ScratchDir dir_;
    std::string path_;
};

} // namespace test

} // namespace kvx
