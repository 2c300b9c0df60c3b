// korvex-cli render FILE (--id N | --frame N) OUT.png [--size S]: pictures
// drawn by the character renderer. --id writes the S x S thumbnail (96 by
// default) of the character with id N; --frame draws frame N (1 is the
// first) of the main timeline at stage size and scale 1 (the top left part,
// with a warning, of a stage past the picture caps). Both use the
// movie's background colour, white when it has none, and the movie as the
// SWF importer brings it into the model, fonts with their own outlines.
#include "commands.h"

#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/render/character_render.h"
#include "model/timeline/sprite.h"
#include "swf/codec/png_encoder.h"
#include "swf/parse/swf_parse.h"
#include "util/file_io.h"
#include "util/limits.h"

namespace kvx {

namespace cli {

namespace {

constexpr const char* kRenderUsage = "render FILE (--id N | --frame N) OUT.png [--size S]";
constexpr uint32_t kWhite = 0xFFFFFF;

} // namespace

int RunRender(const Args& args)
{
    unsigned long number = 0;
    unsigned long size = 96;
    if ((args.size() != 4 && args.size() != 6) || (args[1] != "--id" && args[1] != "--frame") ||
        !ParseNumber(args[2], number) || number > 0xFFFF)
        return FailUsage(kRenderUsage);
    if (args.size() == 6 && (args[4] != "--size" || !ParseNumber(args[5], size) || size == 0 || size > 8192))
        return FailUsage(kRenderUsage);
    const bool frame = args[1] == "--frame";
    if (frame && number == 0) return FailUsage(kRenderUsage);

    CMySWFParse parse;
    if (!LoadMovie(parse, args[0])) return kBadInput;
    const uint32_t frameCount = parse.GetRoot() ? uint32_t(parse.GetRoot()->Frames().size()) : 0;
    if (frame && number > frameCount) return FailInput(args[0], "the movie has no frame " + args[2]);
    ModelRun run;
    const kvx::ImportedMovie movie = kvx::ImportSWF(parse, {.fontOutlines = true});
    const uint32_t background = parse.HasBackgroundColor() ? parse.GetBackgroundColor() : kWhite;

    std::unique_ptr<Bitmap32> picture;
    if (frame) {
        const kvx::TwipsRect& r = parse.GetStageRect();
        Rect rect;
        rect.Set(r.xmin, r.ymin, r.xmax, r.ymax);
        bool leftOut = false;
        picture = RenderStageFrame(*movie.root, int(number - 1), rect, background, &leftOut);
        if (leftOut)
            Warn(args[0], "sprites nested deeper than " + std::to_string(GetLimits().spriteNesting.load()) +
                              " levels are left out of the picture");
        const int64_t width = (int64_t(rect.Width()) + 19) / 20, height = (int64_t(rect.Height()) + 19) / 20;
        if (picture && (picture->width < width || picture->height < height))
            Warn(args[0], "the stage is " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels: the picture shows its top left " + std::to_string(picture->width) + " x " +
                              std::to_string(picture->height));
    } else {
        zelObj* object = zelDataKeeper::Instance().Library().FindComponent(uint16_t(number));
        if (!object) return FailInput(args[0], "no character with the id " + args[2] + " can be drawn yet");
        picture = RenderCharacterToBitmap({0, 0, int32_t(size), int32_t(size)}, object, background);
    }
    if (!picture) return FailInput(args[0], "the picture could not be made");
    std::vector<uint8_t> png;
    if (!EncodeRgbaAsPng(png, picture->RgbaBytes(), uint32_t(picture->width), uint32_t(picture->height)) ||
        !WriteBufferToFile(args[3], png.data(), png.size(), false))
        return FailInput(args[3], "cannot write the picture");
    return kOk;
}

} // namespace cli

} // namespace kvx
