// definition_seeds OUTDIR: writes the body of every shape, morph-shape,
// font, text and button record of the test movies (in sprites too) to
// OUTDIR as a seed of fuzz_definition_records, led by the byte that picks
// its code and the movie's version.
#include "definition_codes.h"

#include "swf/parse/swf_parse.h"

#include "support/fixtures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace kvx;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: definition_seeds OUTDIR\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    size_t written = 0;
    for (const auto& path : test::CorpusMovies()) {
        CMySWFParse parse;
        std::vector<kvx::TagVisit> visits;
        // The listener has to be set before ParseFile, which reports the records while it reads.
        // Visits are copied into a list and handled afterwards, when the parser can hand out their
        // bytes.
        parse.SetTagListener([&](const kvx::TagVisit& visit) { visits.push_back(visit); });
        // A movie that fails to parse is skipped, and the remaining ones still give seeds.
        if (!parse.ParseFile(path.string(), false)) continue;
        // Limits the version to the 4 to 15 that the lead byte can express: 3 becomes 4, and 20
        // becomes 15.
        const unsigned version = std::clamp<unsigned>(parse.GetVersion(), fuzz::kFirstVersion,
                                                      fuzz::kFirstVersion + fuzz::kVersionCount - 1);
        for (const kvx::TagVisit& visit : visits) {
            const auto* code = std::find(std::begin(fuzz::kDefinitionCodes), std::end(fuzz::kDefinitionCodes), visit.code);
            if (code == std::end(fuzz::kDefinitionCodes)) continue;
            // A temporary tag that serves only to describe the record's range, header included, to
            // GetRecordBytes.
            const CSWFTag span(0, visit.code, 0, visit.offset, visit.headerLength + visit.bodyLength);
            const std::span<const uint8_t> bytes = parse.GetRecordBytes(span);
            // Without this, a result shorter than the header would make the size subtraction below
            // wrap around.
            if (bytes.size() < visit.headerLength) continue;
            // Inverse of how the fuzz target splits the byte. With 21 codes, index 9 at version 8
            // gives 9 + 4 * 21 = 93; there 93 % 21 is 9 and 4 + 93 / 21 is 8. The largest value,
            // 20 + 11 * 21 = 251, still fits a byte.
            const auto lead = char(unsigned(code - std::begin(fuzz::kDefinitionCodes)) +
                                   (version - fuzz::kFirstVersion) * fuzz::kDefinitionCodeCount);
            const auto name = path.stem().string() + "-" + std::to_string(visit.offset) + ".def";
            std::ofstream file(out / name, std::ios::binary);
            file.write(&lead, 1);
            file.write(reinterpret_cast<const char*>(bytes.data() + visit.headerLength),
                       std::streamsize(bytes.size() - visit.headerLength));
            if (!file.flush()) {
                std::fprintf(stderr, "definition_seeds: cannot write %s\n", (out / name).c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("%zu seeds in %s\n", written, out.c_str());
    return 0;
}
