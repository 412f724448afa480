// Arbitrary text as config.xml or configdef.xml (one reader serves both):
// read into fresh settings, every display option must lie in its range;
// the written document read again must give the same settings, with the
// two volumes raised to at least 1 as the writer stores them; and writing
// those gives the very same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/config/config_document.h"
#include "quiet_log.h"

namespace {

using client::config::kDisplayOptions;
using client::config::UserSettings;

constexpr int kUtf8 = 65001;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  UserSettings first;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!client::config::readConfigText(text, first, kUtf8)) return 0;
  for (int i = 0; i < client::config::kDisplayOptionCount; ++i)
    if (first.display[i] < 0 || first.display[i] > kDisplayOptions[i].maximum)
      fail("a display option lies outside its range");

  const std::string written = client::config::writeConfigText(first, kUtf8);
  UserSettings second;
  if (!client::config::readConfigText(written, second, kUtf8))
    fail("the written text is unreadable");
  UserSettings expected = first;
  for (int id = 0; id < client::config::kSoundValueCount; ++id)
    expected.sound[id] = first.soundValueToWrite(id);
  if (!(second == expected)) fail("the settings differ after a write and a read");
  if (client::config::writeConfigText(second, kUtf8) != written) fail("the second write differs");
  return 0;
}
