// Region XML from outside: any bytes must load or fail cleanly, and lookups
// on whatever loaded must stay within the tree.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/region.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  TiXmlDocument document;
  document.Parse(text.c_str());
  orvix::kernel::CRegionManager manager;
  if (TiXmlElement* root = document.RootElement()) manager.initRegions(root);
  const float points[][3] = {{0, 0, 0}, {5, 5, 5}, {-1e6f, 3, 1e6f}};
  for (const auto& point : points) {
    manager.findRegion(point, -1);
    manager.findRegion(point, 1);
  }
  return 0;
}
