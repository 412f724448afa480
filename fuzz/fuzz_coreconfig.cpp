// Arbitrary bytes as a variable file: written to a temporary file and loaded
// into a store. What loaded is saved and loaded into a second store: every
// text and integer variable named in the input must hold the same value in
// both stores, and saving the second store must write the very same file
// (which covers the float variables, whose text form is the saved one).
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"
#include "support/temp_dir.h"

namespace {

using orvix::kernel::CoreConfig;

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

void fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "%s differs after a save and a load: <%s>\n", what, name.c_str());
  std::abort();
}

// Compares the variables the input names, kind by kind.
void compareNamedVariables(const std::string& path, const CoreConfig& first,
                           const CoreConfig& second) {
  TiXmlDocument document;
  if (!orvix::kernel::LoadXmlFile(document, path.c_str())) std::abort();
  const TiXmlElement* root = document.FirstChildElement("config");
  if (root == nullptr) std::abort();
  for (const TiXmlElement* e = root->FirstChildElement("string"); e;
       e = e->NextSiblingElement("string")) {
    const char* a = first.getStringVar(e->Attribute("name"));
    const char* b = second.getStringVar(e->Attribute("name"));
    if ((a == nullptr) != (b == nullptr) || (a != nullptr && std::string(a) != b))
      fail("text", e->Attribute("name"));
  }
  for (const TiXmlElement* e = root->FirstChildElement("integer"); e;
       e = e->NextSiblingElement("integer")) {
    int32_t a = 0, b = 0;
    const bool hasA = first.tryGetIntegerVar(e->Attribute("name"), &a);
    const bool hasB = second.tryGetIntegerVar(e->Attribute("name"), &b);
    if (hasA != hasB || a != b) fail("integer", e->Attribute("name"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static orvix::test::TempDir scratch;
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const std::string input = scratch.file("input.xml");
  const std::string saved = scratch.file("saved.xml");
  const std::string again = scratch.file("again.xml");
  if (!writeFile(input, data, size)) return 0;

  CoreConfig first("fuzz-no-such-file.xml");
  if (!first.load(input.c_str())) return 0;
  if (!first.save(saved.c_str())) std::abort();
  CoreConfig second("fuzz-no-such-file.xml");
  if (!second.load(saved.c_str())) std::abort();
  compareNamedVariables(input, first, second);
  if (!second.save(again.c_str())) std::abort();
  if (orvix::test::TempDir::readFile(saved) != orvix::test::TempDir::readFile(again)) {
    std::fprintf(stderr, "a saved file loads and saves differently\n");
    std::abort();
  }
  return 0;
}
