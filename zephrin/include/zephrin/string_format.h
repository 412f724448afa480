#pragma once
// printf-style formatting into a string.
#include <string>

namespace zephrin {

// out = the formatted text. A null format empties out and gives false; a
// format that yields nothing gives true with out empty.
bool StringFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace zephrin
