// The batch pad's list file ("hstRcd.item"): any bytes must parse, and the
// lines parsed must be written and parsed back the same.
#include "export/core/batch_list_file.h"

#include <cstdlib>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines = kvx::ParseBatchListText({data, size});
    if (kvx::ParseBatchListText(kvx::BatchListText(lines)) != lines) std::abort();
    return 0;
}
