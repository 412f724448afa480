// "ver.txt" as the server sends it: a file that reads prints back to the
// same two numbers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "launcher/core/update_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace launcher::core;
  const std::string text(reinterpret_cast<const char*>(data), size);
  int version = 0;
  uint32_t crc = 0;
  if (!ParseVersionFile(text, version, crc)) return 0;
  char printed[48];
  std::snprintf(printed, sizeof printed, "%d %x\n", version, crc);
  int again = 0;
  uint32_t crcAgain = 0;
  if (!ParseVersionFile(printed, again, crcAgain) || again != version || crcAgain != crc)
    std::abort();
  return 0;
}
