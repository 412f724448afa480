// The binary form of ShaderPassDesc on arbitrary bytes: read and seek agree, nothing
// overruns, and what was read writes back byte for byte.
#include "binary_form_check.h"
#include "orvix/glrender/shader_pass_desc.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  CheckBinaryForm<orvix::glrender::ShaderPassDesc>(data, size);
  return 0;
}
