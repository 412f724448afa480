// Arbitrary bytes as a chat channels' file, read as the filter dialog reads
// one. What was read is written in the file's own form and read again: the
// second reading must give the very same tabs and switches, and writing
// those must print the very same text. A body without "root" reads nothing.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/hud/common/channel_config_file.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"

namespace {

using client::hud::ChannelConfig;

void fail(const char* what) {
  std::fprintf(stderr, "channel configuration broken: %s\n", what);
  std::abort();
}

std::string written(const ChannelConfig& config) {
  TiXmlDocument document;
  client::hud::BuildChannelConfigDocument(config, document);
  TiXmlPrinter printer;
  document.Accept(&printer);
  return printer.CStr();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  TiXmlDocument document;
  const bool parsed = orvix::kernel::ParseXmlText(
      document, std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  // A text the reader refuses leaves what it read before its error: the
  // dialog's reader empties such a document.
  if (!parsed) document.Clear();
  ChannelConfig first;
  const bool hasRoot = client::hud::ReadChannelConfig(document, first);
  if (!hasRoot && !first.empty()) fail("a file without root added switches");

  const std::string text = written(first);
  TiXmlDocument again;
  if (!orvix::kernel::ParseXmlText(again, text, "written")) fail("the written file does not parse");
  ChannelConfig second;
  if (!client::hud::ReadChannelConfig(again, second)) fail("the written file has no root");
  if (second != first) fail("the switches differ after a save and a load");
  if (written(second) != text) fail("the written file differs after a save and a load");
  return 0;
}
