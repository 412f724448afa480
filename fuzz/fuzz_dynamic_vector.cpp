// The binary form of DynamicVector on arbitrary bytes: read and seek agree, nothing
// overruns, and what was read writes back byte for byte.
#include "binary_form_check.h"
#include "orvix/glrender/dynamic_vector.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  CheckBinaryForm<orvix::glrender::DynamicVector>(data, size);
  return 0;
}
