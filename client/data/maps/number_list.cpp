#include "maps/number_list.h"

#include <cctype>
#include <cmath>
#include <string>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/number_text.h"

namespace cvdata::maps {
namespace {

// Whether the piece starts (after blanks and a sign) with a digit or a
// decimal point followed by one, as a number must.
bool startsNumber(const std::string& piece) {
  size_t at = 0;
  while (at < piece.size() && std::isspace(static_cast<unsigned char>(piece[at]))) ++at;
  if (at < piece.size() && (piece[at] == '+' || piece[at] == '-')) ++at;
  if (at < piece.size() && piece[at] == '.') ++at;
  return at < piece.size() && std::isdigit(static_cast<unsigned char>(piece[at]));
}

}  // namespace

int ReadFloatList(const char* text, float* values, int count, const char* label) {
  if (text == nullptr) return 0;
  const std::string all(text);
  size_t start = 0;
  int read = 0;
  while (read < count && start <= all.size()) {
    const size_t comma = all.find(',', start);
    const std::string piece =
        all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!startsNumber(piece)) break;
    const float value = orvix::kernel::ParseFloatText(piece.c_str());
    if (std::isfinite(value)) {
      values[read] = value;
    } else {
      orvix::kernel::LogInfo("[%s]value %d of '%s' is not finite, default kept\r\n", label, read,
                             text);
    }
    ++read;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return read;
}

}  // namespace cvdata::maps
