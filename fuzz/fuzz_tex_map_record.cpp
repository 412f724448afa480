// Texture-map records on arbitrary bytes: reading and skipping agree on
// where a record ends, a refused record moves nothing, and what was read
// writes a record that reads back whole.
#include "tex_map_fuzz_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tex_map_fuzz;
  const FreshRegistry fresh(device());
  auto read = [](orvix::kernel::StreamBuffer* s) {
    AutoRef<ITexMap> map = TexMap::ReadTexMap(s, "/dir/", 0);
    return AutoRef<TexMap>(dynamic_cast<TexMap*>(map.get()));
  };
  AutoRef<TexMap> map = ReadAndSkip(data, size, &TexMap::seek, read);
  if (map) CheckRewrite(map.get(), read);
  return 0;
}
