#pragma once
// Owned copies of zero-terminated names.
#include <cstring>
#include <memory>

namespace orvix::glrender {

// A copy of the text, or null for null.
inline std::unique_ptr<char[]> CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text) + 1;
  auto copy = std::make_unique<char[]>(length);
  std::memcpy(copy.get(), text, length);
  return copy;
}

// The same pointer, or two equal texts.
inline bool SameText(const char* a, const char* b) {
  return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}

}  // namespace orvix::glrender
