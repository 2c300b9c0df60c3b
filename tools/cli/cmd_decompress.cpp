// korvex-cli decompress IN OUT: writes the uncompressed copy ("FWS") of the
// compressed movie IN to OUT; nothing is printed. An uncompressed movie, a
// projector, a damaged movie or a failed write leave OUT as it was and make
// the status 1.
#include "commands.h"

#include "swf/parse/swf_parse.h"

#include <filesystem>

namespace kvx {

namespace cli {

int RunDecompress(const Args& args)
{
    if (args.size() != 2) return FailUsage("decompress IN OUT");
    CMySWFParse parse;
    parse.SetSourcePath(args[0]);
    parse.SetSourceFileName(std::filesystem::path(args[0]).filename().string());
    if (!LoadMovie(parse, args[0], true)) return kBadInput;
    if (!parse.IsCompressed()) return FailInput(args[0], "the movie is not compressed");
    if (!parse.SaveDecompressed(args[1])) return FailInput(args[0], "cannot write an uncompressed copy to " + args[1]);
    return kOk;
}

} // namespace cli

} // namespace kvx
