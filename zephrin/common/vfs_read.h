#pragma once
// Whole files read through the kernel's virtual file system.
#include <string>

namespace zephrin {

// Appends the whole file to bytes; false when it cannot be opened.
bool readVirtualFile(const char* path, std::string& bytes);

}  // namespace zephrin
