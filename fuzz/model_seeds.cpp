// model_seeds OUTDIR: writes model streams in fuzz_model_streams' input
// form to OUTDIR as fuzz seeds: a library holding an image of each format,
// a font and a shape whose fills use an image; that shape and those images
// on their own; a fill and a line style; and an image in the oldest layout.
// The library also holds a dynamic text.
#include "model_stream_input.h"
#include "model_stream_io.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/stream/o_bin_stream.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/support/model_streams.h"
#include "support/image_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kvx {

namespace {

using fuzz::ModelStreamKind;
using Bytes = std::vector<uint8_t>;

// Set once by main before the first Save; Save reads it for each seed.
std::filesystem::path gOut;
// Counts only seeds that SaveSeed reported as written, for the closing message.
int gWritten = 0;

// `version` is an index into fuzz::kStreamVersions, not a version number: 0 picks the current
// version. It shares the header byte with the kind, so it has to stay within 0 to 3.
bool Save(const std::string& name, ModelStreamKind kind, int version, const Bytes& stream)
{
    if (!fuzz::SaveSeed(gOut, name, fuzz::ModelStreamHeader(kind, version), stream)) return false;
    ++gWritten;
    return true;
}

// The library takes over the image, and the pointer handed back is a borrowed one. The cast relies
// on AddComponent returning the component it was given.
zelImage* AddImage(zelLibrary& library, uint16_t id, const std::string& fixture, int32_t format)
{
    auto image = std::make_unique<zelImage>();
    image->characterId = id;
    image->name = "Symbol " + std::to_string(id);
    image->SetImageData(test::ImageFixture(fixture), format);
    return static_cast<zelImage*>(library.AddComponent(std::move(image), true));
}

// The bitmap fill only borrows `image`, which must outlive the shape. The order of the fills
// matters: the change record refers to them by number, and main picks the gradient as
// fillStyles[2].
std::unique_ptr<zelShape> MakeShape(zelImage* image)
{
    auto shape = std::make_unique<zelShape>();
    shape->characterId = 10;
    auto solid = std::make_unique<zelFillStyle>();
    solid->type = FillSolid;
    solid->color = zelColor(10, 200, 30, 128);
    shape->fillStyles.push_back(std::move(solid));
    auto bitmap = std::make_unique<zelFillStyle>();
    bitmap->type = FillClippedBitmap;
    bitmap->bitmap = image;
    bitmap->bitmapMatrix = zelMatrix(20, 20, 0, 0, -100, 50);
    shape->fillStyles.push_back(std::move(bitmap));
    auto gradient = std::make_unique<zelFillStyle>();
    gradient->type = FillLinearGradient;
    gradient->gradient = std::make_unique<zelGradient>();
    gradient->gradient->records.push_back(std::make_unique<zelGradientRecord>(0, zelColor(255, 0, 0)));
    gradient->gradient->records.push_back(std::make_unique<zelGradientRecord>(255, zelColor(0, 0, 255, 0)));
    shape->fillStyles.push_back(std::move(gradient));
    shape->lineStyles.push_back(std::make_unique<zelLineStyle>());
    auto change = std::make_unique<zelShapeRecordChange>();
    change->stateMoveTo = change->stateFillStyle1 = change->stateLineStyle = 1;
    change->moveX = 100, change->moveY = -40, change->fillStyle1 = 2, change->lineStyle = 1;
    shape->records.push_back(std::move(change));
    shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(400, 0));
    shape->records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(0, 200, -200, 200));
    shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(-200, -400));
    return shape;
}

// A dynamic text with a glyph, an embedded character set and a line of a run.
std::unique_ptr<zelText> MakeText()
{
    auto text = std::make_unique<zelText>();
    text->characterId = 11;
    text->kind = zelText::kDynamic;
    text->dynaInfo.SetHasFont(true);
    text->dynaInfo.font = text->currentFont;
    text->dynaInfo.fontHeight = 240;
    text->dynaInfo.initialText = u"<P ALIGN=\"LEFT\">Hi \u00E9</P>";
    text->AddGlyphRecord('H', text->currentFont, zelColor(1, 2, 3), 40, 200, 240);
    text->embedCharacters->rangeIds = {0, 2};
    text->embedCharacters->extraCodes = {0xE9};
    // The paragraph keeps to this text's own editBase. The text lives on the heap, so that address
    // still holds after the unique_ptr is moved into the library.
    auto line = std::make_unique<CParagraph>(&text->editBase, 1, 0, 0, 0, 0, 0);
    line->AddRun(std::make_unique<CTextRun>(CTextFormat(u"Arial", 240, 0, 1, 0, 0, 0, u"u", u"t"), u"Hi \u00E9"));
    text->paragraphs.push_back(std::move(line));
    return text;
}

} // namespace

} // namespace kvx

using namespace kvx;

// Returns 2 for wrong usage, 1 when a seed could not be written, and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: model_seeds OUTDIR\n", stderr);
        return 2;
    }
    gOut = argv[1];
    std::filesystem::create_directories(gOut);
    // Starts the model run before the library is fetched, as the fuzz target does.
    ModelRun run;
    zelLibrary& library = zelDataKeeper::Instance().Library();
    // Kept because the shape's bitmap fill points at it, so it has to be in the library before
    // MakeShape is called.
    zelImage* png = AddImage(library, 1, "palette-trns.png", ImageFormatPng);
    AddImage(library, 2, "bmp-8.bmp", ImageFormatBmp);
    AddImage(library, 3, "jpeg-grey.jpg", ImageFormatJpeg);
    library.AddComponent(std::make_unique<zelFont>("Verdana", true, false), true);
    zelShape* shape = static_cast<zelShape*>(library.AddComponent(MakeShape(png), true));
    library.AddComponent(MakeText(), true);

    // The first failure skips each later Save through `ok`; seeds already written stay in the
    // folder.
    bool ok = Save("library", ModelStreamKind::Library, 0, fuzz::Written(library)) &&
              Save("shape", ModelStreamKind::Shape, 0, fuzz::Written(*shape));
    // The character id in the name keeps one image's seed from overwriting another's.
    for (const auto& component : library.Components())
        if (component->IsType(GObjImage))
            ok = ok && Save("image-" + std::to_string(component->characterId), ModelStreamKind::Image, 0,
                            fuzz::Written(*component));
    // Fill first, then line, with nothing between them: the order in which the fuzz target's
    // Styles reads them. The gradient fill refers to no image, so this stream stands on its own.
    oBinStream styles;
    shape->fillStyles[2]->WriteToBinStream(styles);
    shape->lineStyles[0]->WriteToBinStream(styles);
    ok = ok && Save("styles", ModelStreamKind::Styles, 0, styles.Flatten());

    // The oldest image layout: component part with five int16 and a
    // linkage name, then a bitmap file, its size, 256 colours and two blobs.
    oBinStream old;
    test::WriteObjectPartV10(old, 4);
    old.WriteInt32(ImageFormatBmp).WriteBytes(test::ImageFixture("bmp-4.bmp"));
    old.WriteInt16(13).WriteInt16(9);
    for (int i = 0; i < 256; ++i) zelColor().WriteToBinStream(old);
    old.WriteBytes(Bytes{}).WriteBytes(Bytes{});
    // Index 1 selects version 1.0. The header is 2 | 1 << 2 = 6, which the fuzz target splits
    // again into kind 6 & 3 = 2 (Image) and version index 6 >> 2 = 1.
    ok = ok && Save("image-layout-1.0", ModelStreamKind::Image, 1, old.Flatten());

    if (!ok) return 1;
    std::printf("%d seeds in %s\n", gWritten, gOut.c_str());
    return 0;
}
