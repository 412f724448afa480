// Feeds arbitrary XML elements to attribute loading. Each element is loaded
// into a probe of every attribute type code, into a small class and into an
// object of every class the image, render, character-loader and network
// start-ups register (whose tables chain to the root's), saved,
// loaded into a fresh object and saved again: the two saves must match (a
// save is always readable and loading it loses nothing), and no object may
// outlive the input.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "orvix/basic/q5_image.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"
#include "orvix/netio/net_tcp.h"
#include "quiet_log.h"
#include "support/attrib_probe.h"

namespace {

using namespace orvix::kernel;

constexpr int kMaxElements = 32;

std::string Print(const TiXmlElement& element) {
  TiXmlPrinter printer;
  element.Accept(&printer);
  return printer.Str();
}

// Names would collide between the objects of one input and make the second
// save differ; naming has its own tests.
void StripNames(TiXmlElement* element) {
  for (; element != nullptr; element = element->NextSiblingElement()) {
    element->RemoveAttribute("ObjectName");
    StripNames(element->FirstChildElement());
  }
}

void Collect(TiXmlElement* element, std::vector<TiXmlElement*>& out) {
  for (; element != nullptr && out.size() < kMaxElements; element = element->NextSiblingElement()) {
    out.push_back(element);
    Collect(element->FirstChildElement(), out);
  }
}

// The registered classes that can be made, besides the probes; filled once.
std::vector<std::string>& RegisteredClasses() {
  static std::vector<std::string> names;
  return names;
}

void RoundTrip(TiXmlElement* element, const char* className) {
  AutorefObject first = q5Kernel_CreateObject(className);
  if (!first) return;
  first->loadAttribute(element);
  TiXmlElement saved("Saved");
  first->saveAttribute(&saved);

  AutorefObject second = q5Kernel_CreateObject(className);
  if (!second->loadAttribute(&saved)) {
    std::fprintf(stderr, "a saved element does not load:\n%s\n", Print(saved).c_str());
    std::abort();
  }
  TiXmlElement again("Saved");
  second->saveAttribute(&again);
  if (Print(saved) != Print(again)) {
    std::fprintf(stderr, "saves differ:\n%s\n%s\n", Print(saved).c_str(), Print(again).c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  keepKernelLogPrivate();
  orvix::test::RegisterProbeClasses();
  orvix::basic::RegisterImageClasses();
  orvix::glrender::RegisterRenderClasses();
  orvix::engine::RegisterCharacterLoaderClasses();
  orvix::netio::NetIO_Init();
  // One class for each distinct table: classes sharing a table read and
  // write the same keys.
  std::set<std::pair<AttribAccessorBase*, int32_t>> tables;
  for (const std::string& name : q5Kernel_GetKernelServer()->GetFactory()->GetClassNames()) {
    if (name == "AttribProbe" || name == "ProbeChild") continue;
    const auto table = std::make_pair(
        q5Kernel_GetAttribAccessor(name.c_str(), q5Kernel_GetAttribName(name.c_str(), 0)),
        q5Kernel_GetAttribCount(name.c_str()));
    if (tables.count(table) || !q5Kernel_CreateObject(name.c_str())) continue;
    tables.insert(table);
    RegisteredClasses().push_back(name);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  q5ObjectFactory* factory = q5Kernel_GetKernelServer()->GetFactory();
  const size_t liveBefore = factory->GetLiveObjectCount();
  {
    std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    orvix::kernel::ParseXmlText(document, text, "the fuzz input");
    if (document.Error()) return 0;
    StripNames(document.FirstChildElement());
    std::vector<TiXmlElement*> elements;
    Collect(document.FirstChildElement(), elements);
    for (TiXmlElement* element : elements) {
      RoundTrip(element, "AttribProbe");
      RoundTrip(element, "ProbeChild");
      for (const std::string& name : RegisteredClasses()) RoundTrip(element, name.c_str());
    }
  }
  if (factory->GetLiveObjectCount() != liveBefore) {
    std::fprintf(stderr, "objects outlived the input\n");
    std::abort();
  }
  return 0;
}
