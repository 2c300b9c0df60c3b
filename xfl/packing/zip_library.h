// libzip, loaded when a document is first zipped: linked at start it, and the
// libraries it pulls in (libcrypto among them), cost every process their
// loading.
#pragma once

#include <zip.h>

namespace kvx {

// The functions the packing uses, under their own names.
struct ZipLibrary {
    decltype(&::zip_open) zip_open = nullptr;
    decltype(&::zip_close) zip_close = nullptr;
    decltype(&::zip_discard) zip_discard = nullptr;
    decltype(&::zip_dir_add) zip_dir_add = nullptr;
    decltype(&::zip_file_add) zip_file_add = nullptr;
    decltype(&::zip_set_file_compression) zip_set_file_compression = nullptr;
    decltype(&::zip_file_set_external_attributes) zip_file_set_external_attributes = nullptr;
    decltype(&::zip_source_buffer) zip_source_buffer = nullptr;
    decltype(&::zip_source_file) zip_source_file = nullptr;
    decltype(&::zip_source_free) zip_source_free = nullptr;
    decltype(&::zip_get_error) zip_get_error = nullptr;
    decltype(&::zip_error_strerror) zip_error_strerror = nullptr;
    decltype(&::zip_error_init_with_code) zip_error_init_with_code = nullptr;
    decltype(&::zip_error_fini) zip_error_fini = nullptr;
};

// The library, loaded once; null when it cannot be loaded or lacks a function.
const ZipLibrary* LoadedZipLibrary();

} // namespace kvx
