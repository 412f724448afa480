// Joining line splices.
#include "line_splices.h"

namespace platform::shader {

std::string JoinSplices(const std::string& text) {
  std::string joined;
  joined.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\\') {
      if (at + 1 < text.size() && text[at + 1] == '\n') {
        ++at;
        continue;
      }
      if (at + 2 < text.size() && text[at + 1] == '\r' && text[at + 2] == '\n') {
        at += 2;
        continue;
      }
      if (at + 1 < text.size() && text[at + 1] == '\r') {  // a lone carriage return ends a line too
        ++at;
        continue;
      }
    }
    joined += text[at];
  }
  return joined;
}

}  // namespace platform::shader
