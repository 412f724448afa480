/*
 * Builds a resource's name: the lower-cased full path if a source is given, else the given name
 * unchanged, else a generated one. Generated names draw on one atomic counter, so concurrent
 * callers get different numbers.
 */
#include "orvix/glrender/resource_name.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "orvix/kernel/flat_files.h"

namespace orvix::glrender {

namespace {

std::atomic<uint32_t> temporaryNames{0};

// The full virtual path of the source; without a running file system, the
// text with "/" for "\".
std::string FullSourcePath(const char* source) {
  // The first call only asks for the size; the second fills the buffer, which is then cut at its
  // first NUL.
  const uint32_t needed = q5Kernel_GetFullPath(source, nullptr, 0);
  std::string path;
  if (needed > 0) {
    path.assign(needed, '\0');
    q5Kernel_GetFullPath(source, path.data(), needed);
    path.resize(std::char_traits<char>::length(path.c_str()));
  } else {
    path = source;
    std::ranges::replace(path, '\\', '/');
  }
  return path;
}

}  // namespace

std::string MakeResourceName(const char* name, const char* sourceName) {
  if (sourceName != nullptr) {
    std::string path = FullSourcePath(sourceName);
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path;
  }
  if (name != nullptr) return name;
  char text[16];
  // fetch_add returns the old value, so the first name is "$TMP00000000": 12 characters plus the
  // terminator, within the 16.
  std::snprintf(text, sizeof(text), "$TMP%08X", temporaryNames.fetch_add(1));
  return text;
}

}  // namespace orvix::glrender
