#pragma once
// Shared libraries loaded at run time: open by path, look symbols up, close.
// Handles are opaque; a null handle means "not loaded".
#include <string>

namespace platform {

using LibraryHandle = void*;

// Loads the library at the path (the system's usual search order for a name
// without "/"), resolving every symbol at once and keeping its symbols to
// itself. Null on failure; then *error (when given) holds the system's text.
LibraryHandle openLibrary(const char* path, std::string* error = nullptr);

// The library at the path when this process has it loaded already, without
// loading anything; null otherwise. The handle must be closed like one from
// openLibrary (it holds one more reference of the library).
LibraryHandle findLoadedLibrary(const char* path);

// Drops the handle's reference; the library unloads when none is left.
// Null is harmless.
void closeLibrary(LibraryHandle library);

// The address of the exported symbol, or null when the library has none.
void* librarySymbol(LibraryHandle library, const char* name);

}  // namespace platform
