// Effect descriptions handed to the effects manager as text ("AddTransform"):
// either nothing is stored and no id is used (-1), or one record is stored
// under the next id with one timed sound per "sound" child that names a
// file, and its carrier hangs under the root.
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine_fuzz_world.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/xml_text.h"

namespace {

using orvix::engine::Group;
using orvix::engine::SEMgr;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "effect description invariant broken: %s\n", what);
  std::abort();
}

// The "sound" children with a file of the text's first element, read
// independently of the manager; -1 when the text does not parse.
int filedSounds(const std::string& text) {
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, text, "the fuzz input", TIXML_ENCODING_LEGACY))
    return -1;
  const TiXmlElement* root = document.RootElement();
  if (root == nullptr) return -1;
  int count = 0;
  for (const TiXmlElement* sound = root->FirstChildElement("sound"); sound != nullptr;
       sound = sound->NextSiblingElement("sound"))
    count += sound->Attribute("file") != nullptr ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static orvix::utils::AutoRef<Group> root = [] {
    startEngineClassesForFuzzing();
    orvix::engine::registerEffectClasses();
    return orvix::utils::AutoRef<Group>(q5Kernel_CreateObject("Group"));
  }();
  SEMgr& manager = SEMgr::instance();
  manager.SetRoot(root.get());
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int32_t before = manager.lastId();
  orvix::math::Matrix44f at;
  const int32_t id = SEMgr::AddTransform(&manager, text.c_str(), at, 1.0f, nullptr);
  if (id == -1) {
    if (manager.lastId() != before || !manager.effects().empty()) fail("a refused text used an id");
  } else {
    if (id != before + 1 || manager.effects().size() != 1) fail("not one record under the next id");
    const SEMgr::EffectRecord* record = manager.find(id);
    const int expected = filedSounds(text.c_str());
    if (record == nullptr || static_cast<int>(record->sounds.size()) != expected)
      fail("the sounds are not the filed sound children");
    if (!record->carrier || record->carrier->getParent() != root.get())
      fail("the carrier is not under the root");
  }
  manager.update(2.0f);
  manager.clear();
  if (!root->children().empty()) fail("a carrier stayed under the root");
  return 0;
}
