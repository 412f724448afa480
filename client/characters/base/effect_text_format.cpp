// The text of a floating combat number from a format of the data files,
// filled without handing the format to printf.
#include <string>

#include "client/characters/effect_text_format.h"

namespace client::characters {

// One bare "%d" or "%i" (no flags, width or length) takes the value, the
// first one only; "%%" is one "%"; every other "%" and what follows it
// stay as written, so a format of a data file can neither read arguments
// that are not there nor write through "%n".
std::string formatEffectText(const char* format, int32_t value) {
  const std::string number = std::to_string(value);
  if (format == nullptr || *format == '\0') return number;
  std::string out;
  bool filled = false;
  for (const char* at = format; *at != '\0' && out.size() < kEffectTextMax; ++at) {
    if (*at != '%') {
      out += *at;
      continue;
    }
    const char next = at[1];
    if (next == '%') {
      out += '%';
      ++at;
    } else if ((next == 'd' || next == 'i') && !filled) {
      out += number;
      filled = true;
      ++at;
    } else {
      out += '%';
    }
  }
  if (out.size() > kEffectTextMax) out.resize(kEffectTextMax);
  return out;
}

}  // namespace client::characters
