// Skin descriptions: the attributes of one element, read into a skin
// record. Whatever the element holds, the record keeps its shape: a kind of
// 0, 1 or 2, at most three entries, one tone per toned entry, and every
// joined path within 259 characters.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/character/core_character.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "skin record broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  keepKernelLogPrivate();  // the run's log goes to a private folder
  q5Kernel_GetKernelServer()->Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the base directory's length, the rest is the
  // element's text.
  if (size == 0) return 0;
  const std::string base = "/" + std::string(data[0], 'd');
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the fuzz input");
  const TiXmlElement* element = document.RootElement();
  if (element == nullptr) return 0;
  orvix::engine::SkinInfo info;
  info.load(element, base.c_str());
  if (info.kind > 2) fail("kind");
  if (info.files.size() > 3) fail("too many files");
  if (info.tones.size() > info.files.size()) fail("more tones than files");
  if (info.kind == 1 && (info.files.size() != 1 || !info.tones.empty())) fail("material");
  if (info.kind == 2 && info.tones.size() != info.files.size()) fail("texture tones");
  if (info.kind != 1) {
    for (const std::string& file : info.files)
      if (file.size() > 259) fail("path over 259 characters");
  }
  return 0;
}
