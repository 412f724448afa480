// Texture-map group records on arbitrary bytes: reading and skipping agree
// on where a record ends, a refused record moves nothing, a group never
// holds more than eight layers, and what was read writes a record that
// reads back whole.
#include "tex_map_fuzz_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tex_map_fuzz;
  const FreshRegistry fresh(device());
  const auto bytes = static_cast<uint32_t>(size);
  MemoryStreamBuffer skipped(data, bytes);
  MemoryStreamBuffer read(data, bytes);
  const bool skipOk = TexMapGroup::seek(&skipped);
  AutoRef<TexMapGroup> group = TexMapGroup::read(&read, "/dir/", 0);
  if (skipped.position() != read.position() || (!skipOk && read.position() != 0)) std::abort();
  if (group && (!skipOk || group->GetlayerCount() > TexMapGroup::kLayers)) std::abort();
  if (group)
    CheckRewrite(group.get(),
                 [](orvix::kernel::StreamBuffer* s) { return TexMapGroup::read(s, "/dir/", 0); });
  return 0;
}
