/*
 * Resolves the libzip functions at run time into one table of pointers. LoadedZipLibrary hands
 * LoadZip to the LoadedOnce helper, and LoadZip fills the table name by name, so callers must
 * check the pointer they get before they use the table.
 */
#include "xfl/packing/zip_library.h"

#include "util/loaded_library.h"

namespace kvx {

namespace {

bool LoadZip(ZipLibrary& zip)
{
    void* library = OpenSharedLibrary("libzip.so.4");
    // The chain stops at the first name that is not found, so a false result can leave the table
    // half filled: the entries after that name are still null.
    return FindFunction(library, "zip_open", zip.zip_open) &&
           FindFunction(library, "zip_close", zip.zip_close) &&
           FindFunction(library, "zip_discard", zip.zip_discard) &&
           FindFunction(library, "zip_dir_add", zip.zip_dir_add) &&
           FindFunction(library, "zip_file_add", zip.zip_file_add) &&
           FindFunction(library, "zip_set_file_compression", zip.zip_set_file_compression) &&
           FindFunction(library, "zip_file_set_external_attributes", zip.zip_file_set_external_attributes) &&
           FindFunction(library, "zip_source_buffer", zip.zip_source_buffer) &&
           FindFunction(library, "zip_source_file", zip.zip_source_file) &&
           FindFunction(library, "zip_source_free", zip.zip_source_free) &&
           FindFunction(library, "zip_get_error", zip.zip_get_error) &&
           FindFunction(library, "zip_error_strerror", zip.zip_error_strerror) &&
           FindFunction(library, "zip_error_init_with_code", zip.zip_error_init_with_code) &&
           FindFunction(library, "zip_error_fini", zip.zip_error_fini);
}

} // namespace

const ZipLibrary* LoadedZipLibrary() { return LoadedOnce<ZipLibrary, LoadZip>(); }

} // namespace kvx
