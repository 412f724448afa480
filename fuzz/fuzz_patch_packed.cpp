// Packed large-format patch files ("/fz/t0.0.p") through the patch's
// loadFromSource and loadToDevice on the recording device; the oracle is
// patch_fuzz::checkPatch's. ASan and UBSan report nothing.
#include <fstream>

#include "patch_fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static patch_fuzz::World world;
  if (size > 1 << 17) return 0;
  std::ofstream(world.disk.path() / "t0.0.p", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  patch_fuzz::checkPatch(1);
  return 0;
}
