// The nesting depth of an XML text, measured before the reader sees it.
#include <algorithm>
#include <string_view>

#include "orvix/engine/scene_io.h"

namespace orvix::engine {

namespace {

// The index just past the terminator, or npos when the text ends first.
size_t skipPast(std::string_view text, size_t from, std::string_view terminator) {
  const size_t found = text.find(terminator, from);
  return found == std::string_view::npos ? found : found + terminator.size();
}

// The index of the '>' closing a tag that starts at from, stepping over
// quoted attribute values; npos when the text ends first.
size_t tagEnd(std::string_view text, size_t from) {
  char quote = 0;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// Counts open start tags; a self-closing tag counts one level for itself.
// Text the reader would not take for elements may be counted too, which
// only makes the measure err towards refusing.
int xmlNestingDepth(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  int depth = 0, deepest = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::string_view rest = text.substr(i);
    if (rest.substr(0, 4) == "<!--")
      i = skipPast(text, i + 4, "-->");
    else if (rest.substr(0, 9) == "<![CDATA[")
      i = skipPast(text, i + 9, "]]>");
    else if (rest.substr(0, 2) == "<?")
      i = skipPast(text, i + 2, "?>");
    else if (rest.substr(0, 2) == "<!")
      i = skipPast(text, i + 2, ">");
    else if (rest.substr(0, 2) == "</") {
      depth = std::max(0, depth - 1);
      i = skipPast(text, i + 2, ">");
    } else {
      const size_t end = tagEnd(text, i + 1);
      const bool selfClosing = end != std::string_view::npos && text[end - 1] == '/';
      deepest = std::max(deepest, depth + 1);
      if (!selfClosing) ++depth;
      i = end == std::string_view::npos ? end : end + 1;
    }
  }
  return deepest;
}

}  // namespace orvix::engine
