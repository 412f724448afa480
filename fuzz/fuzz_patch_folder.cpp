// Folder-form large-format patches through the patch's loadFromSource and
// loadToDevice on the recording device. The input is a 16-bit
// little-endian length n, then n bytes of "patch.xml", then the bytes of
// "patch.hm" (in "/fz/patch.0.0/"). The oracle is patch_fuzz::checkPatch's.
// ASan and UBSan report nothing.
#include <filesystem>
#include <fstream>

#include "patch_fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static patch_fuzz::World world;
  if (size < 2 || size > 1 << 17) return 0;
  const size_t length = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
  const std::filesystem::path folder = world.disk.path() / "patch.0.0";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "patch.xml", std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(length));
  std::ofstream(folder / "patch.hm", std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 2 + length),
             static_cast<std::streamsize>(size - 2 - length));
  patch_fuzz::checkPatch(0);
  return 0;
}
