#pragma once
// The floor the text readers are measured against: splitting a text into
// words with std::istringstream and converting the numbers with strtof.
#include <cstdlib>
#include <sstream>
#include <string>

namespace orvix::bench {

// Adds the text's numbers to sum and its words to count.
inline void TokeniseFloor(const std::string& text, double& sum, size_t& count) {
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const char c = word[0];
    if ((c >= '0' && c <= '9') || c == '-') sum += std::strtof(word.c_str(), nullptr);
    ++count;
  }
}

}  // namespace orvix::bench
