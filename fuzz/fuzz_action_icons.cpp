// Arbitrary bytes as the action grid's "actionicon.xml", read as the grid
// reads it. Every entry must come from one "actionicon" element of the
// root that has all the required attributes, in file order, with both of
// its command words; a body without "root" reads nothing.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/dialogs/social/action_icons.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "action icons broken: %s\n", what);
  std::abort();
}

bool complete(const TiXmlElement& element) {
  for (const char* name : {"icon", "action", "type", "prompt", "prompt2"})
    if (element.Attribute(name) == nullptr) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<client::dialogs::ActionIcon> entries;
  const bool rooted = client::dialogs::ParseActionIcons(text, entries);

  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "fuzz");
  const TiXmlElement* root = document.FirstChildElement("root");
  if (rooted != (root != nullptr)) fail("the root was not found as the document has it");
  if (root == nullptr) {
    if (!entries.empty()) fail("a file without root gave entries");
    return 0;
  }
  size_t next = 0;
  for (const TiXmlElement* element = root->FirstChildElement("actionicon"); element != nullptr;
       element = element->NextSiblingElement("actionicon")) {
    if (!complete(*element)) continue;
    if (next >= entries.size()) fail("a complete element gave no entry");
    const client::dialogs::ActionIcon& entry = entries[next++];
    if (entry.word != element->Attribute("prompt") || entry.word2 != element->Attribute("prompt2"))
      fail("an entry lacks its element's command words");
  }
  if (next != entries.size()) fail("an entry without a complete element");
  return 0;
}
