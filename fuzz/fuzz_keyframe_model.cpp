// Arbitrary bytes as a KeyframeModel file, read through a memory buffer and
// through a kernel file. Oracle: model_file_check.h (both reads agree, a
// refused file leaves the position, what was read writes back and reads
// again to the same bytes); the reader never allocates more than a small
// multiple of the input, whatever counts it holds.
#include <cstddef>
#include <cstdint>

#include "model_file_check.h"
#include "orvix/engine/character/model/keyframe_model.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CheckModelFile<orvix::engine::KeyframeModel>(data, size);
  return 0;
}
