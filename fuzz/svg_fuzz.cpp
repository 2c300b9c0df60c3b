// The input as an SVG drawing: read, and its definitions written as a shape
// file, which the shape file's reader must then accept.
#include "model/shape/shape_file.h"
#include "modify/svg/svg_reader.h"
#include "util/limits.h"

#include <cstdlib>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kvx::ScopedLimit<uint64_t> pixels(kvx::GetLimits().imagePixels, uint64_t(1) << 20);
    CSvgReader reader;
    if (!reader.ReadDocumentText({reinterpret_cast<const char*>(data), size})) return 0;
    ShapeFileWriter written;
    if (!reader.BuildShapeFile(written)) return 0;
    ShapeFileWriter file;
    if (!file.ReadImage(written.BuildImage()) || file.Tags().size() != reader.Definitions().size()) std::abort();
    return 0;
}
