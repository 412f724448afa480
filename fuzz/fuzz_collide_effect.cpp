// Texts handed to the particle emitter's "collide_effect": the text is kept
// as given; the effect element is the text's first element when the text
// parses, else the element held before (one element in every case).
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine_fuzz_world.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/xml_text.h"

namespace {

using orvix::engine::Nparticlesys;

// Prints the offending text and aborts, so the fuzzer keeps the input; as it never returns,
// callers may use what they tested right after it.
[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "collide effect invariant broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// Elements are compared as printed text, children and attributes included, because the expected
// and the actual one belong to different documents.
std::string print(const TiXmlElement& element) {
  TiXmlPrinter printer;
  element.Accept(&printer);
  return printer.Str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    startEngineClassesForFuzzing();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    return true;
  }();
  (void)started;
  orvix::utils::AutoRef<Nparticlesys> node(q5Kernel_CreateObject("Nparticlesys"));
  if (!node) fail("no emitter", "");
  // A known element goes in first, so a text that does not parse has something definite to leave
  // in place.
  const std::string held = "<node class=\"Group\" name=\"held\"/>";
  node->setCollideEffect(held);
  // Printed now, since the next setCollideEffect may replace the element.
  const std::string before = print(node->collideEffectElement());
  const std::string text(reinterpret_cast<const char*>(data), size);
  node->setCollideEffect(text);
  if (node->getCollideEffect() != text) fail("the text is not kept as given", text);

  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the fuzz input", TIXML_ENCODING_LEGACY);
  // An error discards even a root already read; a text holding just a comment gives no error but
  // no root, and both cases expect the held element.
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  const std::string expected = root != nullptr ? print(*root) : before;
  if (print(node->collideEffectElement()) != expected)
    fail(root != nullptr ? "not the text's first element" : "the old element was not kept", text);
  return 0;
}
