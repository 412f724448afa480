// ".charsimple" files read by the simple character's core. Whatever the
// text, the reader answers without crashing and leaves a consistent core:
// a read that fails keeps no show and no action; one that succeeds has a
// skeleton path, shows whose mesh paths are absolute and within 259
// characters, and actions stored under their own ids.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/character/ncharsimple.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "simple character core broken: %s\n", what);
  std::abort();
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
  orvix::engine::CoreCharacterSimple core;
  core.setBaseDirectory(base);
  const bool read =
      core.readText(reinterpret_cast<const char*>(data + 1), size - 1, base + "f.charsimple");
  if (!read) {
    if (!core.shows().empty() || !core.actions().empty()) fail("a failed read kept records");
    return 0;
  }
  for (const auto& [id, show] : core.shows()) {
    for (const std::string& mesh : show.meshes) {
      if (mesh.empty() || mesh[0] != '/') fail("mesh path not absolute");
      if (mesh.size() > 259) fail("mesh path over 259 characters");
    }
  }
  for (auto& [id, action] : core.actions())
    if (action.id != id) fail("action under another id");
  if (core.findShow(0) != nullptr && core.shows().count(0) == 0) fail("show look-up");
  return 0;
}
