#pragma once
// How often a word stands in a fuzz input: the bound that a reader of
// elements by name may not exceed in what it keeps.
#include <cstddef>
#include <string_view>

inline size_t WordCount(std::string_view text, std::string_view word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) ++n;
  return n;
}
