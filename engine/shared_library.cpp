/*
 * Opens the library in the constructor with every symbol resolved at once, and keeps the handle;
 * when that fails it stays null and each lookup answers null.
 */
#include "engine/shared_library.h"

#include <dlfcn.h>

#include "engine/log.h"

SharedLibrary::SharedLibrary(const std::string& name) : soname(name) {
    handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) Log::Error("Library: cannot open {}: {}", soname, dlerror());
}

void* SharedLibrary::Symbol(const char* name) {
    if (!handle) return nullptr;
    void* symbol = dlsym(handle, name);
    if (!symbol) Log::Error("Library: {} has no {}", soname, name);
    return symbol;
}
