// Texture-map group records on arbitrary bytes: reading and skipping agree
// on where a record ends, a refused record moves nothing, a group never
// holds more than eight layers, and what was read writes a record that
// reads back whole.
#include "tex_map_fuzz_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tex_map_fuzz;
  const FreshRegistry fresh(device());
  auto read = [](orvix::kernel::StreamBuffer* s) { return TexMapGroup::read(s, "/dir/", 0); };
  AutoRef<TexMapGroup> group = ReadAndSkip(data, size, &TexMapGroup::seek, read);
  if (group && group->GetlayerCount() > TexMapGroup::kLayers) std::abort();
  if (group) CheckRewrite(group.get(), read);
  return 0;
}
