// Shared libraries opened when first needed instead of at start, where each
// one, with the libraries it pulls in, costs every process its loading.
#pragma once

#include <dlfcn.h>

namespace kvx {

// The library by its versioned file name, open until the process ends; null
// when it cannot be loaded.
inline void* OpenSharedLibrary(const char* fileName)
{
    return ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

// Points `function` at the library's function of that name; false (and
// null) when the library or the function is missing.
template <typename Function>
bool FindFunction(void* library, const char* name, Function& function)
{
    function = library ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
    return function != nullptr;
}

// The functions a library offers, filled by `load` on the first call and
// kept for the process; null when the loading failed.
template <typename Functions, bool (*load)(Functions&)>
const Functions* LoadedOnce()
{
    static Functions functions;
    static const bool loaded = load(functions);
    return loaded ? &functions : nullptr;
}

} // namespace kvx
