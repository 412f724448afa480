// The string properties of a player from any message bytes. Oracle: under
// ASan nothing is read past the message's length; both fields always hold
// a terminated text of at most 30 characters; each field holds the last
// acceptable text of its type among the entries that lie inside the
// message (or its earlier text without one), so other types change nothing.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "char_fuzz_world.h"
#include "client/characters/client_char_player.h"

using client::characters::CClientCharPlayer;

namespace {

// The expected field after the message: the last entry of the type inside
// the message whose text (to its zero byte) has at most 30 characters.
std::string expectedField(const uint8_t* data, size_t size, int type, const std::string& before) {
  std::string out = before;
  if (size < 11) return out;
  size_t at = 11;
  for (unsigned n = 0; n < data[10]; ++n) {
    if (at + 2 > size) break;
    const int entryType = static_cast<int8_t>(data[at]);
    const size_t length = data[at + 1];
    at += 2;
    if (at + length > size) break;
    std::string text(reinterpret_cast<const char*>(data + at), length);
    text = text.substr(0, text.find('\0'));
    at += length;
    if (entryType == type && text.size() <= 30) out = text;
  }
  return out;
}

bool terminatedWithin(const char* field) { return std::memchr(field, 0, 31) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  // The bytes in a buffer of exactly their size, so that any read past
  // the length meets ASan.
  std::vector<uint8_t> message(data, data + size);
  CClientCharPlayer player(client::characters::kCreateWorld);
  std::strcpy(player._szStrPro55, "before 55");
  std::strcpy(player._szStrPro56, "before 56");
  const std::string want55 = expectedField(message.data(), size, 55, player._szStrPro55);
  const std::string want56 = expectedField(message.data(), size, 56, player._szStrPro56);
  player.setProperty(message.empty() ? nullptr : message.data(), static_cast<uint32_t>(size));
  if (!terminatedWithin(player._szStrPro55) || !terminatedWithin(player._szStrPro56))
    __builtin_trap();
  if (std::strlen(player._szStrPro55) > 30 || std::strlen(player._szStrPro56) > 30)
    __builtin_trap();
  if (want55 != player._szStrPro55 || want56 != player._szStrPro56) __builtin_trap();
  return 0;
}
