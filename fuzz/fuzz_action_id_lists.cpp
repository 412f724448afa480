// Action and cycle id lists ("action" and "cycle" attributes): one id per
// comma-separated entry, and the ids written back as a list read the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvix/engine/character/icharacter.h"

using orvix::engine::ICharacter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The attribute is a zero-terminated text: what follows a zero is not
  // part of it.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();
  const std::vector<int32_t> ids = ICharacter::ParseIdList(text);
  size_t commas = 0;
  for (char c : text) commas += c == ',';
  if (ids.size() != (text.empty() ? 0 : commas + 1)) {
    std::fprintf(stderr, "%zu ids for %zu commas\n", ids.size(), commas);
    std::abort();
  }
  std::string written;
  for (size_t i = 0; i < ids.size(); ++i) written += (i ? "," : "") + std::to_string(ids[i]);
  if (ICharacter::ParseIdList(written) != ids) {
    std::fprintf(stderr, "ids differ after writing them again\n");
    std::abort();
  }
  return 0;
}
