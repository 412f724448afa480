// Arbitrary bytes as a keyframe model file (version 1 after "OPT_PGS", the
// old "FILE" and "EXT0" forms, or else a KeyframeModel) read by the
// keyframe model resource. Oracle: the reader never reads outside the
// bytes nor allocates more than a small multiple of them; every index of
// key 0 lies below its vertex count and every action's keys lie inside the
// keys; an accepted model writes version 1, which reads back and writes
// again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model_file_fuzz.h"
#include "orvix/engine/character/model/core_drawable_keyframe.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/file.h"
#include "quiet_log.h"

namespace {

using orvix::engine::CoreDrawableKeyframe;

void fail(const char* what) {
  std::fprintf(stderr, "keyframe resource broken: %s\n", what);
  std::abort();
}

void checkKeys(const CoreDrawableKeyframe& model) {
  for (const auto& key : model.keys())
    for (const auto& data : key)
      if (data)
        for (uint16_t index : data->_indices)
          if (!data->_indices.empty() && index >= data->_positions.size())
            fail("an index past the vertices");
  for (const auto& [name, action] : model.keyActions())
    if (static_cast<uint64_t>(action.firstKey) + action.keyCount > model.keys().size())
      fail("an action past the keys");
  if (model.keyTimes().size() != model.keys().size()) fail("key times and keys differ");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  keepKernelLogPrivate();  // the run's log goes to a private folder
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::registerEngineObjectTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CoreDrawableKeyframe first;
  if (!LoadModelBytes(first, std::string(reinterpret_cast<const char*>(data), size))) return 0;
  checkKeys(first);
  // Texts too long for their one-byte lengths are refused by the writer.
  CheckOptimisedRoundTrip(first, false, checkKeys, "keyframe resource");
  return 0;
}
