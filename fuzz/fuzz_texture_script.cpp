// Texture scripts on arbitrary text, on the recording device: the parser
// never asks for more than one texture, only for a described file, and a
// failed parse reports a line within the text.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "orvix/glrender/texture_script.h"
#include "quiet_log.h"
#include "support/recording_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  static orvix::test::RecordingDevice device;
  device.loadRequests.clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  int line = -1;
  orvix::glrender::ReadTextureScript(&device, text.c_str(), &line);
  if (device.loadRequests.size() > 1) std::abort();
  for (const orvix::glrender::TextureLoadParams& request : device.loadRequests)
    if (!request.files) std::abort();
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (line != -1 && (line < 1 || line > lines)) std::abort();
  return 0;
}
