// Texture-map texts on arbitrary text, on the recording device with a real
// texture-map registry: the reader makes at most one map, reports a failed
// line within the text, and a map it made is written as a text that reads
// back into a map writing the same text. Keys of one time stand in the
// reverse of the written order after each read, so the text written after
// the second read is compared with the first (and the one between them has
// the same length).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "orvix/glrender/render_config.h"
#include "orvix/glrender/tex_map_text.h"
#include "tex_map_fuzz_device.h"

namespace {

using namespace tex_map_fuzz;

std::string Written(ITexMap* map) {
  auto* kind = dynamic_cast<TexMap*>(map);
  if (kind == nullptr) std::abort();
  std::string text(kind->WriteToText(nullptr, 0), '\0');
  if (text.empty()) std::abort();
  kind->WriteToText(text.data(), static_cast<uint32_t>(text.size()));
  text.pop_back();
  return text;
}

// Reads a text the writer wrote into an empty registry; it must be taken.
std::string ReadAndWrite(MapDevice* device, const std::string& text) {
  device->maps = std::make_unique<ITexMapManager>(device);
  int line = -1;
  AutoRef<ITexMap> map = ParseTexMapScript(device, text.c_str(), &line);
  if (!map || line != -1) std::abort();
  return Written(map.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MapDevice* device = tex_map_fuzz::device();
  GetRenderConfig()->maxCubeMapSize = 2048;
  FreshRegistry fresh(device);
  const std::string text(reinterpret_cast<const char*>(data), size);
  int line = -1;
  AutoRef<ITexMap> map = ParseTexMapScript(device, text.c_str(), &line);
  const std::string read(text.c_str());
  const int lines = 1 + static_cast<int>(std::count(read.begin(), read.end(), '\n'));
  if (line != -1 && (line < 1 || line > lines)) std::abort();
  if (device->maps->size() > 1) std::abort();
  if (!map) return 0;
  const std::string once = Written(map.get());
  map = nullptr;
  const std::string twice = ReadAndWrite(device, once);
  if (twice.size() != once.size()) std::abort();
  if (ReadAndWrite(device, twice) != once) std::abort();
  return 0;
}
