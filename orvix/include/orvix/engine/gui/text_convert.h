#pragma once
// Caption conversions between the internal code page and UTF-16, of any
// length; a failed conversion gives the empty text.
#include <string>

namespace orvix::engine {

std::u16string InternalToWide(const char* text);
std::string WideToInternal(const char16_t* text);

}  // namespace orvix::engine
