/*
 * Substitutes keys by their values in a text, pair after pair; inserted text is searched again
 * only for later keys.
 */
#include "sample_kit/template_fill.h"

namespace orvix::sample {

std::string filled(std::string text, const TemplateValues& values) {
  for (const auto& [key, value] : values) {
    // An empty key would match at every position without end.
    if (key.empty()) continue;
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  }
  return text;
}

}  // namespace orvix::sample
