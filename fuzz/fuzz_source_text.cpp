// Arbitrary bytes as a script file in the debugger's source window: the
// shown text is valid UTF-8, a file with the UTF-8 signature is saved back
// byte for byte, the function index names only lines of the file that hold
// "function", and a search hit or the word at a caret is found where it is
// reported. The first byte picks the caret, the next eight the search text.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "source_text.h"

using namespace orvix::script::debugger::ui;

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const size_t caret = data[0];
  const std::string wanted(reinterpret_cast<const char*>(data + 1), 8);
  const std::string bytes(reinterpret_cast<const char*>(data + 9), size - 9);

  bool utf8 = false;
  const std::string shown = DecodeSource(bytes, &utf8);
  if (!g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr)) abort();
  if (utf8 && g_utf8_validate(bytes.data() + 3, static_cast<gssize>(bytes.size() - 3), nullptr) &&
      EncodeSource(shown, true) != bytes)
    abort();

  const std::vector<std::string> lines = splitLines(shown);
  for (const auto& [text, index] : FunctionIndex(shown)) {
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) abort();
    if (LimitLine(lines[static_cast<size_t>(index)]) != text ||
        text.find("function") == std::string::npos)
      abort();
  }

  const std::string word = WordAt(lines[0], caret);
  if (!word.empty() && lines[0].find(word) == std::string::npos) abort();

  const LineHit hit = SearchLines(
      static_cast<int>(lines.size()), [&](int i) { return lines[static_cast<size_t>(i)]; }, 0,
      caret, wanted);
  if (hit.line >= 0 &&
      lines[static_cast<size_t>(hit.line)].compare(hit.offset, wanted.size(), wanted) != 0)
    abort();

  // A line index comes only from digits right after the first "]:", and
  // stays within the numbers the parser takes.
  const int errorLine = ErrorLineIndex(shown);
  const size_t mark = shown.find("]:");
  if (errorLine < -1 || errorLine >= 1000000000) abort();
  if (errorLine >= 0 && (mark == std::string::npos || mark + 2 >= shown.size() ||
                         shown[mark + 2] < '0' || shown[mark + 2] > '9'))
    abort();
  return 0;
}
