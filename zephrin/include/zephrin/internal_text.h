#pragma once
// Texts written in the source as UTF-8 and used in the internal code page,
// like every other text of the log.
#include <string>

namespace zephrin {

// The UTF-8 text in the internal code page; the text itself when it cannot
// be converted.
std::string internalText(const char* utf8);

}  // namespace zephrin
