// korvex-cli scripts FILE [--pcode|--bytes] [--html]: every script of the
// movie. First every ActionScript 1/2 block (frame, init clip, button
// condition and clip event actions) under the heading line
//
//   // <timeline> frame <n> <kind>
//
// where timeline is "movie", "sprite <id>" or "button <id>"; n counts from 1
// and names the frame the block belongs to (init clip actions and button
// conditions: 1); kind is "frame", "init-clip", "button-condition" or
// "clip-event". The blocks come timeline by timeline (the movie, then each
// sprite and button in file order), frame by frame, a frame's own actions
// before the init clip and clip event actions that belong to it. Then every
// ActionScript 3 class, block by block, under "// class <full name>", as
// korvex-cli as3 writes it (a class declared outside a package block comes
// in the text of its script's public class).
//
// The text is decompiled source, or the p-code listing without (--pcode) or
// with (--bytes) the raw bytes; --html makes the whole output one HTML page.
// Lines end with CR LF. A damaged ABC block is reported on stderr; the exit
// status is 0 whenever the movie parsed.
#include "commands.h"
#include "swf/records/tag_code.h"

#include "as2/movie_segments.h"
#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/movie_abc_files.h"
#include "exportkit/class_files.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace kvx {

namespace cli {

namespace {

constexpr const char* kScriptsUsage = "scripts FILE [--pcode|--bytes] [--html]";

constexpr std::string_view kKindNames[] = {
    {},                  // 0: none
    "frame",             // ASK_FRAME
    "button-condition",  // ASK_BUTTON
    "clip-event",        // ASK_CLIP_EVENT
    "init-clip",         // ASK_INIT_CLIP
};

struct ScriptsOptions {
    std::string path;
    RenderMode mode = RM_SOURCE;
    bool html = false;
};

bool ParseScriptsOptions(const Args& args, ScriptsOptions& options)
{
    bool haveMode = false;
    for (const std::string& arg : args) {
        if ((arg == "--pcode" || arg == "--bytes") && !haveMode) {
            options.mode = arg == "--pcode" ? RM_PCODE : RM_PCODE_BYTES;
            haveMode = true;
        } else if (arg == "--html" && !options.html) {
            options.html = true;
        } else if (!arg.starts_with("--") && options.path.empty()) {
            options.path = arg;
        } else {
            return false;
        }
    }
    return !options.path.empty();
}

std::string TimelineName(const CSWFSpriteTag& holder)
{
    if (holder.tagCode == TagCode::MovieRoot) return "movie";
    const char* type = holder.tagCode == TagCode::DefineSprite ? "sprite " : "button ";
    return type + std::to_string(holder.characterId);
}

// The output goes out piece by piece: a movie's scripts can be many times
// the size of the movie.
void Write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// A heading is one comment line whatever the movie put into its names.
void WriteHeading(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    Write(kvx::Comment(CCodeFormatter::GetInstance()->EscapeHtml(text)) + "\r\n");
}

struct PlacedSegment {
    size_t holder;   // in the parser's order
    uint32_t frame;  // counted from 1
    bool own;        // the holder's own segment, not its frame's
    const kvx::SegmentPlace* place;
};

void WriteSegments(const CSWFParse& parse, RenderMode mode)
{
    const kvx::MovieSegments segments(parse);
    const std::vector<kvx::SegmentPlace>& places = segments.Places();
    std::vector<PlacedSegment> order;
    size_t holder = 0;
    for (const kvx::SegmentPlace& place : places) {
        if (!order.empty() && order.back().place->holder != place.holder) ++holder;
        const uint32_t frame = place.frame ? place.frame->frameNumber : uint32_t(std::max(place.segment->GetFrame(), 0));
        order.push_back({holder, frame + 1, place.frame == nullptr, &place});
    }
    std::stable_sort(order.begin(), order.end(), [](const PlacedSegment& a, const PlacedSegment& b) {
        return std::tie(a.holder, a.frame, a.own) < std::tie(b.holder, b.frame, b.own);
    });
    for (const PlacedSegment& entry : order) {
        const CSWFActionSegment& segment = *entry.place->segment;
        const uint8_t kind = segment.GetKind();
        const std::string_view kindName = kind < std::size(kKindNames) ? kKindNames[kind] : "unknown";
        WriteHeading("// " + TimelineName(*entry.place->holder) + " frame " + std::to_string(entry.frame) + " " +
                     std::string(kindName));
        Write(segment.RenderText(mode));
    }
}

// The output mode of a class for a rendering mode of a segment.
int ClassMode(RenderMode mode)
{
    if (mode == RM_PCODE) return AS3_PCODE;
    return mode == RM_PCODE_BYTES ? AS3_PCODE_BYTES : AS3_SOURCE;
}

void WriteClasses(const CSWFParse& parse, const std::string& path, RenderMode mode, bool html)
{
    size_t number = 0;
    for (const auto& file : kvx::MakeAbcFiles(parse)) {
        ++number;
        file->Parse(false);
        if (file->IsTruncated())
            std::fprintf(stderr, "korvex-cli: %s: abc %zu: %s\n", DisplayText(path).c_str(), number,
                         DisplayText(file->GetError()).c_str());
        for (const AS3ClassSource& c : file->GetClassSources()) {
            if (c.isPrivate) continue;
            WriteHeading("// class " + c.GetFullName());
            // Unwrapped: the whole output is one page. Plain, it is the text of
            // the class file, which a batch makes once for this command, as3
            // and the movie exports.
            Write(html ? c.GetSourceText(1, ClassMode(mode), 1, 0, 4)
                       : kvx::As3ClassFileText(*file, c, ClassMode(mode)));
        }
    }
}

} // namespace

int RunScripts(const Args& args)
{
    ScriptsOptions options;
    if (!ParseScriptsOptions(args, options)) return FailUsage(kScriptsUsage);
    CMySWFParse parse;
    if (!LoadMovie(parse, options.path)) return kBadInput;

    kvx::FormatModeScope scope(options.html ? kvx::FormatMode::kHtml : kvx::FormatMode::kPlain);
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    Write(formatter->HtmlPageHead());
    WriteSegments(parse, options.mode);
    WriteClasses(parse, options.path, options.mode, options.html);
    Write(formatter->HtmlPageTail());
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kOk : kBadInput;
}

} // namespace cli

} // namespace kvx
