/*
 * Judges names by their bytes alone, without asking a file system or rewriting the name, and
 * lowers ASCII text. The path check splits at either separator and tests one segment at a time,
 * while the segment check refuses separators altogether.
 */
#include "vfs/safe_path.h"

namespace orvix::kernel {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isForbiddenByte(char c) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and fail as
  // control bytes.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || c == ':';
}

}  // namespace

bool IsSafePathSegment(std::string_view segment) {
  if (segment.empty() || segment == "." || segment == "..") return false;
  for (char c : segment)
    if (isSeparator(c) || isForbiddenByte(c)) return false;
  return true;
}

bool IsSafeRelativePath(std::string_view name) {
  if (name.empty()) return false;
  // One leading "/" roots the name at the folder; "\" first or two
  // separators first would name another root or a network share.
  if (name.front() == '\\') return false;
  if (name.size() >= 2 && isSeparator(name[0]) && isSeparator(name[1])) return false;
  bool anySegment = false;
  size_t start = 0;
  // The bound includes size() so that a closing separator yields its empty last segment. Empty and
  // "." segments pass but don't count: "/./" splits into "", "." and "", so the result is false.
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !isSeparator(name[end])) ++end;
    const std::string_view segment = name.substr(start, end - start);
    if (segment == "..") return false;
    for (char c : segment)
      if (isForbiddenByte(c)) return false;
    if (!segment.empty() && segment != ".") anySegment = true;
    start = end + 1;
  }
  return anySegment;
}

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace orvix::kernel
