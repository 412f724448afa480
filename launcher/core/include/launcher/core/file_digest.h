#pragma once
// The SHA-256 of a file, as the signed game-file list carries it.
#include <string>

namespace launcher::core {

// The file's SHA-256 in 64 lower-case hex digits; false when the file
// cannot be read.
bool FileSha256(const std::string& path, std::string& hexOut);

}  // namespace launcher::core
