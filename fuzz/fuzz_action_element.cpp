// Action elements: every element of the input is read with and without a
// base directory. A read record's joined path never passes 259 characters,
// and an element without "id" leaves the record as it was.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/character/action.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"

namespace {

void check(const TiXmlElement* element, const char* base) {
  orvix::engine::Action action{41, "kept", 2.0f, 3.0f};
  const bool read = action.load(element, base);
  if (read != (element->Attribute("id") != nullptr)) std::abort();
  if (!read && (action.id != 41 || action.animation != "kept")) {
    std::fprintf(stderr, "a refused element changed the record\n");
    std::abort();
  }
  if (base != nullptr && action.animation.size() > 259 && action.animation != "kept") {
    const char* given = element->Attribute("animation");
    if (given == nullptr || action.animation != given) {
      std::fprintf(stderr, "joined path of %zu characters\n", action.animation.size());
      std::abort();
    }
  }
}

void walk(const TiXmlElement* element, int& budget) {
  for (; element != nullptr && budget > 0; element = element->NextSiblingElement(), --budget) {
    check(element, nullptr);
    check(element, "/chars/base");
    walk(element->FirstChildElement(), budget);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  keepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(
          document, std::string_view(reinterpret_cast<const char*>(data), size), "the fuzz input"))
    return 0;
  int budget = 64;
  walk(document.FirstChildElement(), budget);
  return 0;
}
