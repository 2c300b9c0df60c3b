// The ".zls" shape-file reader over arbitrary bytes: every tag is checked
// against the file's end, and the images it makes are built from bytes
// that may be damaged; the drawing a file holds (its sprites' placements,
// clips and texts) is read as the shape editor's Import reads it.
#include "model/image/image.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape_file.h"
#include "model/shape/shape_parser.h"
#include "modify/shapeedit/shape_file_drawing.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ModelRun run;
    ShapeFileWriter reader;
    if (!reader.ReadImage(std::span(data, size))) return 0;
    reader.BuildImage();
    zelShapeParser parser;
    for (const auto& object : reader.Objects())
        if (object->IsType(GObjImage)) parser.AddImage(object->characterId, static_cast<zelImage*>(object.get()));
    std::string error;
    ReadShapeFileDrawing(reader, parser, &error);
    return 0;
}
