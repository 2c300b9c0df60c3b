// korvex-cli export FILE --id N (--swf OUT | --media DIR): one character of
// the movie, the first record defining id N, written either as a standalone
// movie that shows it (OUT) or as its media file in DIR (made when missing):
// an image as the file it decodes to, a sound as wav or mp3, a video stream
// as flv, named by the record's label. Prints the path written, and for a
// movie its frame rectangle in twips:
//
//   PATH  XMIN XMAX YMIN YMAX       (--swf)
//   PATH                            (--media)
//
// korvex-cli export-frame FILE N OUT: the placements of frame N (1 is the
// first) of the main timeline as a one-frame movie on the movie's stage,
// with the video frames a placed stream shows and the scripts that start the
// characters (clip actions, init clips, export names, class bindings and
// their ActionScript 3 blocks), printed as for --swf.
#include "commands.h"

#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/utf.h"

#include <cstdio>
#include <filesystem>

namespace kvx {

namespace cli {

namespace {

constexpr const char* kExportUsage = "export FILE --id N (--swf OUT | --media DIR)";

int PrintMovie(const std::string& path, const kvx::TwipsRect& rect)
{
    std::printf("%s\t%d %d %d %d\n", DisplayText(path).c_str(), int(rect.xmin), int(rect.xmax), int(rect.ymin),
                int(rect.ymax));
    return std::fflush(stdout) == 0 ? kOk : kBadInput;
}

int WriteMedia(const CMySWFParse& parse, const CSWFTag& record, const std::string& file, const std::string& dir)
{
    std::error_code ec;
    const std::string folder = std::filesystem::absolute(dir, ec).string();
    if (ec || !EnsureFolderUtf8(folder)) return FailInput(dir, "cannot make the folder");
    std::string path, error;
    bool written = false;
    switch (record.GetCategory()) {
    case ResourceCategory::Image: written = parse.ExportImage(folder, record, {}, &path, &error); break;
    case ResourceCategory::Sound: written = parse.ExportSound(folder, record, {}, &path, &error); break;
    case ResourceCategory::VideoStream: written = parse.ExportVideo(folder, record, {}, &path, &error); break;
    default: return FailInput(file, record.FormatLabel(true, false) + ": has no media file");
    }
    if (!written) return FailInput(file, error);
    std::printf("%s\n", DisplayText(path).c_str());
    return std::fflush(stdout) == 0 ? kOk : kBadInput;
}

} // namespace

int RunExport(const Args& args)
{
    unsigned long id = 0;
    if (args.size() != 5 || args[1] != "--id" || !ParseNumber(args[2], id) || id > 0xFFFF ||
        (args[3] != "--swf" && args[3] != "--media"))
        return FailUsage(kExportUsage);
    CMySWFParse parse;
    if (!LoadMovie(parse, args[0])) return kBadInput;
    CSWFTag* found = nullptr;
    for (CSWFTag* record : parse.GetRoot()->Children()) {
        if (record->characterId != id || !IsDefinitionTag(record->tagCode)) continue;
        found = record;
        break;
    }
    if (!found) return FailInput(args[0], "no character has the id " + args[2]);
    const CSWFTag& record = *found;

    if (args[3] == "--media") return WriteMedia(parse, record, args[0], args[4]);
    kvx::TwipsRect rect;
    if (!parse.ExportTagAsSwf(args[4], record, rect, true)) return FailInput(args[4], "cannot write the movie");
    return PrintMovie(args[4], rect);
}

int RunExportFrame(const Args& args)
{
    unsigned long number = 0;
    if (args.size() != 3 || !ParseNumber(args[1], number)) return FailUsage("export-frame FILE N OUT");
    CMySWFParse parse;
    if (!LoadMovie(parse, args[0])) return kBadInput;
    const auto& frames = parse.GetRoot()->Frames();
    if (number == 0 || number > frames.size())
        return FailInput(args[0], "no frame " + args[1] + " (the movie has " + std::to_string(frames.size()) + ")");
    kvx::TwipsRect rect;
    if (!parse.ExportPlacementsAsMovie(args[2], *frames[number - 1], rect, true))
        return FailInput(args[2], "cannot write the movie");
    return PrintMovie(args[2], rect);
}

} // namespace cli

} // namespace kvx
