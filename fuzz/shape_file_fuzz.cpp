// The ".zls" shape-file reader over arbitrary bytes: every tag is checked
// against the file's end, and the images it makes are built from bytes
// that may be damaged.
#include "model/object/data_keeper.h"
#include "model/shape/shape_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ModelRun run;
    ShapeFileWriter reader;
    if (reader.ReadImage(std::span(data, size))) reader.BuildImage();
    return 0;
}
