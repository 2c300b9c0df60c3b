/*
 * Resolves the libsndfile functions from the shared library at run time and hands out the filled
 * table through LoadedOnce.
 */
#include "model/sound/sndfile_library.h"

#include "util/loaded_library.h"

namespace kvx {

namespace {

bool LoadSndfile(SndfileLibrary& sf)
{
    void* library = OpenSharedLibrary("libsndfile.so.1");
    // The chain stops at the first failed lookup and leaves the later pointers unset, so a table
    // is usable only after a true result.
    return FindFunction(library, "sf_open", sf.sf_open) &&
           FindFunction(library, "sf_close", sf.sf_close) &&
           FindFunction(library, "sf_format_check", sf.sf_format_check) &&
           FindFunction(library, "sf_readf_int", sf.sf_readf_int) &&
           FindFunction(library, "sf_writef_int", sf.sf_writef_int) &&
           FindFunction(library, "sf_get_string", sf.sf_get_string) &&
           FindFunction(library, "sf_set_string", sf.sf_set_string);
}

} // namespace

const SndfileLibrary* LoadedSndfileLibrary() { return LoadedOnce<SndfileLibrary, LoadSndfile>(); }

} // namespace kvx
