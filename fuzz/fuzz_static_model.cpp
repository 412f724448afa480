// Arbitrary bytes as a static model file (the optimised form after
// "OPT_PGS" and its version word, version 1 or "EXT0", or else a
// SimpleModel) read by the static model resource. Oracle: the reader never
// reads outside the bytes nor allocates more than a small multiple of them;
// every index of a render data it builds or reads lies below its vertex
// count; an accepted model writes its optimised form, which reads back and
// writes again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model_file_fuzz.h"
#include "orvix/engine/character/model/core_drawable_model.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/file.h"
#include "quiet_log.h"

namespace {

using orvix::engine::CoreDrawableModel;

void fail(const char* what) {
  std::fprintf(stderr, "static model broken: %s\n", what);
  std::abort();
}

void checkIndices(CoreDrawableModel& model) {
  for (size_t i = 0; i < model.renderDataCount(); ++i) {
    const orvix::engine::RenderDatas& data = *model.renderData(i);
    for (uint16_t index : data._indices)
      if (index >= data._positions.size()) fail("an index past the vertices");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  keepKernelLogPrivate();  // the run's log goes to a private folder
  q5Kernel_GetKernelServer()->Initialize();
  // "Skin", for the skins the old variant embeds.
  orvix::engine::registerEngineObjectTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CoreDrawableModel first;
  if (!LoadModelBytes(first, std::string(reinterpret_cast<const char*>(data), size))) return 0;
  checkIndices(first);
  CheckOptimisedRoundTrip(first, true, checkIndices, "static model");
  return 0;
}
