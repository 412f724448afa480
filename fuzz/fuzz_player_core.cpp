// Player core description files. Whatever the text, the reader answers
// without crashing and leaves a consistent core: a read that fails keeps
// no record; one that succeeds has body-part meshes that are empty or
// absolute, in lower case and within 259 characters, back meshes that are
// inline node texts or absolute paths within 259 characters, and actions
// stored under their own ids.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/character/core_character_player.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "player core broken: %s\n", what);
  std::abort();
}

void checkPath(const std::string& path) {
  if (path.empty()) return;
  if (path[0] != '/') fail("path not absolute");
  if (path.size() > 259) fail("path over 259 characters");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  keepKernelLogPrivate();  // the run's log goes to a private folder
  q5Kernel_GetKernelServer()->Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the base directory's length, the rest is the file.
  if (size == 0) return 0;
  const std::string base = "/" + std::string(data[0], 'd') + "/";
  orvix::engine::CoreCharacterPlayer core;
  core.setFileName((base + "p.xml").c_str());
  core.setBaseDirectory(base);
  const bool read = core.readText(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t parts = 0;
  for (uint32_t slot = 0; slot < orvix::engine::kBodyPartSlotCount; ++slot) {
    for (const auto& [id, part] : core.components(slot)) {
      ++parts;
      checkPath(part.mesh);
      for (char c : part.mesh) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::tolower(byte) != byte) fail("mesh not in lower case");
      }
      if (core.getComponent(slot, id) != &part) fail("component look-up");
    }
  }
  for (const auto& [id, back] : core.backs()) {
    if (back.inlineNode && (back.mesh.empty() || back.mesh[0] != '<')) fail("inline node text");
    if (!back.inlineNode) checkPath(back.mesh);
  }
  for (const auto& [group, actions] : core.actionGroups())
    for (const auto& [id, action] : actions)
      if (action.id != id) fail("action under another id");
  if (!read && (parts != 0 || !core.backs().empty() || !core.actionGroups().empty()))
    fail("a failed read kept records");
  if (core.getComponent(orvix::engine::kBodyPartSlotCount, 0) != nullptr) fail("slot 8");
  return 0;
}
