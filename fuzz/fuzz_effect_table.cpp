// The effect table: any bytes as texiao.xml, read from a private folder
// mounted in the virtual file system, then every stored name through the
// queries, the load and a flying effect between two test characters on a
// recording effects manager. Oracle: no entry has an empty name, nothing
// throws out of the table, every load answers the entry it names, and each
// placing answer is an id the recorder handed out or -1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/effect_res.h"
#include "data_folder_fuzz.h"
#include "support/recording_effects.h"

namespace {

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  static const bool mounted = disk.mount("/fuzzeffects");
  if (!mounted) std::abort();
  return disk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folder().write("texiao.xml", std::string_view(reinterpret_cast<const char*>(data), size));
  cvdata::test::RecordingEffects effects;
  cvdata::test::TestCharacters characters;
  cvdata::SetEffectManager(&effects);
  cvdata::SetEffectCharacters(&characters);
  cvdata::NodeRef hand = cvdata::test::MakeTestNode();
  cvdata::test::TestCharacter caster;
  cvdata::test::TestCharacter target;
  caster.points[2] = {hand.get(), "hand"};
  target.points[1] = {nullptr, "spine"};
  target.model = reinterpret_cast<orvix::engine::Character*>(&target);
  try {
    cvdata::CEffectRes table;
    table.LoadTeXiaoConfig();
    std::vector<std::string> names;
    for (const auto& [name, entry] : table.entries()) {
      if (name.empty() || entry.name != name) std::abort();
      names.push_back(name);
    }
    for (const std::string& name : names) {
      table.IsEffectAutoStop(name.c_str());
      table.IsNeedRemove(name.c_str());
      cvdata::NodeRef node;
      if (table.LoadEffect(name.c_str(), node) != table.FindEffect(name.c_str())) std::abort();
      const int32_t before = effects.nextId;
      const int32_t id =
          table.AddEffectEmission(name.c_str(), caster.handle(), 2, target.handle(), 1);
      if (id != -1 && (id < before || id >= effects.nextId)) std::abort();
      if (table.AddEffectPosDir(name.c_str(), {0, 0, 0}, {0, 0, 1}) != effects.nextId - 1)
        std::abort();
    }
  } catch (...) {
    std::abort();
  }
  cvdata::SetEffectManager(nullptr);
  cvdata::SetEffectCharacters(nullptr);
  return 0;
}
