// libsndfile, loaded when a sound file is first converted: linked at start it,
// and the codec libraries it pulls in, cost every process their loading.
#pragma once

#include <sndfile.h>

namespace kvx {

// The functions the conversion uses, under their own names.
struct SndfileLibrary {
    decltype(&::sf_open) sf_open = nullptr;
    decltype(&::sf_close) sf_close = nullptr;
    decltype(&::sf_format_check) sf_format_check = nullptr;
    decltype(&::sf_readf_int) sf_readf_int = nullptr;
    decltype(&::sf_writef_int) sf_writef_int = nullptr;
    decltype(&::sf_get_string) sf_get_string = nullptr;
    decltype(&::sf_set_string) sf_set_string = nullptr;
};

// The library, loaded once; null when it cannot be loaded or lacks a function.
const SndfileLibrary* LoadedSndfileLibrary();

} // namespace kvx
