// Arbitrary text as "engine.xml". Oracle: when the text reads whole and its
// root is "engine", one font record per "font" element with a "name" below
// its first "configfont", and none otherwise (a text cut off, or nested
// past the kernel's bound, is refused).
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "orvix/engine/config.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"

namespace {

size_t namedFonts(const std::string& text) {
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, text, "engine.xml")) return 0;
  TiXmlElement* root = document.FirstChildElement("engine");
  TiXmlElement* fonts = root ? root->FirstChildElement("configfont") : nullptr;
  size_t count = 0;
  for (TiXmlElement* f = fonts ? fonts->FirstChildElement("font") : nullptr; f;
       f = f->NextSiblingElement("font"))
    count += f->Attribute("name") != nullptr ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  orvix::engine::Config& config = orvix::engine::Config::instance();
  const size_t before = config.fontCount();
  config.initializeFromText(text);
  if (config.fontCount() - before != namedFonts(text)) std::abort();
  return 0;
}
