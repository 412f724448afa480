// Texture-map records on arbitrary bytes: reading and skipping agree on
// where a record ends, a refused record moves nothing, and what was read
// writes a record that reads back whole.
#include "tex_map_fuzz_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tex_map_fuzz;
  const FreshRegistry fresh(device());
  const auto bytes = static_cast<uint32_t>(size);
  MemoryStreamBuffer skipped(data, bytes);
  MemoryStreamBuffer read(data, bytes);
  const bool skipOk = TexMap::seek(&skipped);
  AutoRef<ITexMap> map = TexMap::ReadTexMap(&read, "/dir/", 0);
  if (skipped.position() != read.position() || (!skipOk && read.position() != 0)) std::abort();
  if (map && !skipOk) std::abort();
  if (auto* kind = dynamic_cast<TexMap*>(map.get()))
    CheckRewrite(kind, [](orvix::kernel::StreamBuffer* s) {
      AutoRef<ITexMap> again = TexMap::ReadTexMap(s, "/dir/", 0);
      return AutoRef<TexMap>(dynamic_cast<TexMap*>(again.get()));
    });
  return 0;
}
