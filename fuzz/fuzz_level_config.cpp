// A level configuration element through the node's loadAttribute: the
// regions are the "env" children (or the element itself when it has none),
// saving the node and loading the text into a fresh node saves the same
// text again, and the region search answers for a few points.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"

namespace {

using orvix::engine::Nlevelconfig;
using LevelRef = orvix::utils::AutoRef<Nlevelconfig>;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void setUp() {
  keepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::registerWorldClasses();
  orvix::engine::registerEngineObjectTypes();
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
}

LevelRef freshLevel() {
  LevelRef level(dynamic_cast<Nlevelconfig*>(q5Kernel_CreateObject("Nlevelconfig").get()));
  check(level.get() != nullptr);
  return level;
}

std::string saved(Nlevelconfig& level) {
  TiXmlElement element("node");
  check(level.saveAttribute(&element));
  TiXmlPrinter printer;
  element.Accept(&printer);
  return printer.Str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, std::string_view(reinterpret_cast<const char*>(data), size),
                              "the fuzz input");
  TiXmlElement* root = document.RootElement();
  if (root == nullptr) return 0;
  // A name is the registry's: a second node could not take it.
  root->RemoveAttribute("name");
  root->RemoveAttribute("ObjectName");
  size_t envs = 0;
  for (const TiXmlElement* env = root->FirstChildElement("env"); env != nullptr;
       env = env->NextSiblingElement("env"))
    ++envs;

  LevelRef level = freshLevel();
  check(level->loadAttribute(root));
  check(level->regionManager().regions().size() == (envs > 0 ? envs : 1));
  const std::string first = saved(*level);

  TiXmlDocument again;
  orvix::kernel::ParseXmlText(again, first, "the written text");
  check(again.RootElement() != nullptr);
  LevelRef reloaded = freshLevel();
  check(reloaded->loadAttribute(again.RootElement()));
  check(reloaded->regionManager().regions().size() == level->regionManager().regions().size());
  check(reloaded->soundSources().size() == level->soundSources().size());
  const std::string second = saved(*reloaded);
  if (second != first) {
    std::fprintf(stderr, "saved:\n%s\nsaved again:\n%s\n", first.c_str(), second.c_str());
    __builtin_trap();
  }

  const float points[][3] = {{0, 0, 0}, {1e4f, -3, 7}, {-50, 2, 0.5f}};
  for (const auto& point : points) level->regionManager().findRegion(point, -1);
  // The loads queued the nodes' update state, which no frame applies here.
  orvix::engine::Node::clearUpdateLists();
  return 0;
}
