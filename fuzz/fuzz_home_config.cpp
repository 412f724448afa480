// Any text as "homeconfig.xml". Oracle: a text nested past the kernel's
// bound gives the empty configuration; whatever else is read, written out
// again as a home configuration file and read back, gives the same levels
// (style and level id), units and key ids.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/game/home/home_config.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"
#include "support/home_config_writer.h"

namespace {

using cvgame::home::HomeConfig;

void fail(const char* what) {
  std::fprintf(stderr, "home configuration: %s\n", what);
  std::abort();
}

// The configuration without its texts: a text read in another encoding
// is not promised to read back the same once declared UTF-8.
HomeConfig numbersOf(HomeConfig config) {
  for (auto& [style, level] : config.levels) level.gui.clear();
  config.zoneNames.clear();
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  HomeConfig config;
  const bool read = cvgame::home::ReadHomeConfigText(text, "fuzz homeconfig.xml", config);
  if (orvix::kernel::XmlNestingDepth(text) > orvix::kernel::kMaxXmlNestingDepth &&
      (read || !(config == HomeConfig{})))
    fail("a text nested past the bound was read");
  if (!read) {
    if (!(config == HomeConfig{})) fail("a refused text left entries behind");
    return 0;
  }
  const HomeConfig numbers = numbersOf(config);
  HomeConfig again;
  if (!cvgame::home::ReadHomeConfigText(cvgame::home::test::homeConfigXml(numbers), "written",
                                        again))
    fail("the written file was not read");
  if (!(numbersOf(again) == numbers)) fail("the written file reads back differently");
  return 0;
}
