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

// The absolute path with every symbolic link of its existing part resolved
// and the "." and ".." segments of the rest removed; relative paths resolve
// against the base folder. Empty when the base is needed but not absolute.
std::string resolvedPath(const std::string& path, const std::string& base);

}  // namespace platform

namespace platform {

// The full path of the running program's file; empty when it cannot be read.
std::string programPath();

}  // namespace platform
