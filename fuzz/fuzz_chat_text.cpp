// The chat's text rules on any bytes: the first byte the current channel,
// the rest a typed line. Oracle: the cut keeps a prefix of at most 200
// bytes, whole characters of a well-formed line, and at most three bytes
// fewer than the limit; the prefix removal takes exactly the bytes it
// reports from the cut line's front; after closeOpenCodes no colour code is
// left open, only closers were appended, and closing again adds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/dialogs/social/chat_text.h"

namespace {

constexpr size_t kMostSent = 200;

size_t sequenceBytes(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// Lead and continuation bytes in their places (the structure a cut can
// break).
bool wellFormed(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = sequenceBytes(static_cast<unsigned char>(text[at]));
    if (length == 0 || at + length > text.size()) return false;
    for (size_t i = 1; i < length; ++i)
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
    at += length;
  }
  return true;
}

void checkCut(const std::string& line) {
  std::string cut = line;
  client::dialogs::cutAtCharacter(cut, kMostSent);
  if (cut.size() > kMostSent || line.compare(0, cut.size(), cut) != 0) std::abort();
  if (line.size() <= kMostSent && cut != line) std::abort();
  if (line.size() > kMostSent && cut.size() + 3 < kMostSent) std::abort();
  if (wellFormed(line) && !wellFormed(cut)) std::abort();
}

void checkPrefix(const std::string& line, int32_t current) {
  std::string out = line;
  const client::dialogs::OutgoingLine result =
      client::dialogs::prepareOutgoingLine(out, kMostSent, current);
  std::string cut = line;
  client::dialogs::cutAtCharacter(cut, kMostSent);
  if (result.prefixBytes < 0 ||
      static_cast<size_t>(result.prefixBytes) + out.size() != cut.size() ||
      cut.compare(static_cast<size_t>(result.prefixBytes), std::string::npos, out) != 0)
    std::abort();
  if (result.prefixBytes == 0 && (result.channel != current || result.targetSet)) std::abort();
  if (result.prefixBytes != 0 && (cut[0] != '/' || result.channel < 0 || result.channel > 4))
    std::abort();
  if (result.targetSet && (result.channel != 3 || result.target.find(' ') != std::string::npos))
    std::abort();
}

void checkCodes(const std::string& line) {
  std::string closed = line;
  client::dialogs::closeOpenCodes(closed);
  if (closed.compare(0, line.size(), line) != 0) std::abort();
  const std::string added = closed.substr(line.size());
  for (size_t at = 0; at < added.size(); at += 3)
    if (added.compare(at, 3, "[^]") != 0) std::abort();
  std::string again = closed;
  client::dialogs::closeOpenCodes(again);
  if (again != closed) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t current = data[0] % 8;
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  checkCut(line);
  checkPrefix(line, current);
  checkCodes(line);
  return 0;
}
