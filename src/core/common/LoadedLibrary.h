#pragma once

#include <QString>

#include <dlfcn.h>

// A C library the program is not linked against, opened at its first use by the definitions
// of its functions that pass every call on to it (core/net/CurlLoader.cpp,
// core/podcast/AudioLoader.cpp, core/podcast/AvLoader.cpp).
struct LoadedLibrary
{
    void *handle = nullptr;
    QString error; // the loader's reason when it could not be opened

    // `flags` adds to RTLD_NOW | RTLD_LOCAL.
    static LoadedLibrary open(const char *name, int flags = 0)
    {
        LoadedLibrary library;
        library.handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | flags);
        if (!library.handle) {
            const char *reason = dlerror();
            library.error = reason ? QString::fromLocal8Bit(reason) : QString::fromLatin1(name);
        }
        return library;
    }

    // The library's function `name`: null when the library or the function is missing.
    template <typename Function> Function resolve(const char *name) const
    {
        return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
    }
};

// `real`: the function `name` of the library `library()` returns (null when it is missing),
// looked up once.
#define TALLOWMERE_REAL_IN(library, name) static const auto real = library().resolve<decltype(&name)>(#name)
