// Reading the stand-in's script.
#include "standin_script.h"

#include <sstream>

namespace standin {

std::vector<Step> ParseScript(const std::string& text) {
  std::vector<Step> steps;
  std::istringstream list(text);
  std::string item;
  while (std::getline(list, item, ';')) {
    if (item.empty()) continue;
    const size_t colon = item.find(':');
    steps.push_back(
        {item.substr(0, colon), colon == std::string::npos ? "" : item.substr(colon + 1)});
  }
  return steps;
}

}  // namespace standin
