#pragma once
// Fills a template: every place where a key stands is replaced by its value,
// key by key in the order given. A value is never searched again for later
// occurrences of its own key.
#include <string>
#include <utility>
#include <vector>

namespace orvix::sample {

using TemplateValues = std::vector<std::pair<std::string, std::string>>;

std::string filled(std::string text, const TemplateValues& values);

}  // namespace orvix::sample
