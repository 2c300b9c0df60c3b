// A movie the writer builds, written to a file and parsed whole.
#pragma once

#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

#include "support/fixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

namespace test {

// Builds a movie, saves it to a scratch file and parses that file, all in the constructor, so a
// test reads the finished results from the members.
struct ParsedBuild {
    ParsedBuild(FMovieWriter& writer, uint8_t version, bool compress, const CSWFParse::TagListener& listener = {})
    {
        FBitStream out;
        built = writer.BuildMovie(out, 0, 11000, 0, 8000, 24.0f, version, compress);
        bytes = out.TakeBytes();
        const std::string path = (dir / "movie.swf").string();
        parse.SetTagListener(listener);
        // The chain stops at the first failure: after a failed build or write the parser is not
        // run and parsed stays false.
        parsed = built && WriteBufferToFile(path, bytes.data(), bytes.size(), false) && parse.ParseFile(path, false);
    }

    ScratchDir dir;
    std::vector<uint8_t> bytes;
    CMySWFParse parse;
    bool built = false;
    bool parsed = false;
};

} // namespace test

} // namespace kvx
