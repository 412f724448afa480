#pragma once
// Paths of the host file system. Engine code writes paths with either "/" or
// "\" as separator; this system's own form uses "/" only.
#include <string>

namespace platform {

// The path with every "\" turned into "/".
std::string nativePath(const std::string& path);

// True for a path rooted at the top of the file system ("/" or "\" first).
bool isAbsolutePath(const std::string& path);

// The process's current working directory; empty when it cannot be read.
std::string currentDirectory();

}  // namespace platform
