/*
 * Splits a comma-separated text into floats, looking at the start of each entry before the
 * kernel's parser gets it, so that an entry without a number ends the list.
 */
#include "maps/number_list.h"

#include <cctype>
#include <cmath>
#include <string>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/number_text.h"

namespace cvdata::maps {
namespace {

// Whether the entry starts (after blanks and a sign) with a digit or a
// decimal point followed by one, as a number must.
bool startsNumber(const std::string& entry) {
  size_t at = 0;
  while (at < entry.size() && std::isspace(static_cast<unsigned char>(entry[at]))) ++at;
  if (at < entry.size() && (entry[at] == '+' || entry[at] == '-')) ++at;
  if (at < entry.size() && entry[at] == '.') ++at;
  return at < entry.size() && std::isdigit(static_cast<unsigned char>(entry[at]));
}

}  // namespace

int ReadFloatList(const char* text, float* values, int count, const char* label) {
  if (text == nullptr) return 0;
  const std::string all(text);
  size_t start = 0;
  int read = 0;
  // The test allows start to equal the size, which is where a trailing comma leads; the empty
  // entry found there then ends the loop at startsNumber.
  while (read < count && start <= all.size()) {
    const size_t comma = all.find(',', start);
    const std::string entry =
        all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // For "1,x,3" this stops at x and the result is 1; the 3 is not reached.
    if (!startsNumber(entry)) break;
    const float value = orvix::kernel::ParseFloatText(entry.c_str());
    if (std::isfinite(value)) {
      values[read] = value;
    } else {
      orvix::kernel::LogInfo("[%s]value %d of '%s' is not finite, default kept\r\n", label, read,
                             text);
    }
    // A refused value is counted too, so the entries behind it keep their positions.
    ++read;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return read;
}

}  // namespace cvdata::maps
