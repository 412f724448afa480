// Run-time loading of shared libraries over the dynamic linker.
#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace platform {

// RTLD_NOW resolves undefined symbols here, so a missing function fails the load and not a later
// call.
LibraryHandle openLibrary(const char* path, std::string* error) {
  if (path == nullptr) return nullptr;
  LibraryHandle library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr && error != nullptr) {
    const char* text = dlerror();
    *error = text != nullptr ? text : "";
  }
  return library;
}

LibraryHandle findLoadedLibrary(const char* path) {
  if (path == nullptr) return nullptr;
  // RTLD_NOLOAD loads nothing, yet a hit still raises the library's reference count, so the handle
  // needs its own closeLibrary.
  return dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
}

void closeLibrary(LibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

void* librarySymbol(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  return dlsym(library, name);
}

}  // namespace platform
