// Texture descriptions on arbitrary bytes, read through the recording
// device: reading and skipping agree on where a description ends, a refused
// description moves nothing, and every request the reader makes names a
// file for a flat texture or six faces for a cube map.
#include <cstdlib>

#include "orvix/glrender/texture.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "quiet_log.h"
#include "support/recording_device.h"

namespace {

using orvix::kernel::MemoryStreamBuffer;

orvix::kernel::q5Object* makeDevice() { return new orvix::test::RecordingDevice; }
void dropDevice(orvix::kernel::q5Object* object) {
  delete dynamic_cast<orvix::test::RecordingDevice*>(object);
}

orvix::test::RecordingDevice* device() {
  static orvix::utils::AutoRef<orvix::test::RecordingDevice> instance = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_RegisterObjectType("RecordingDevice", &makeDevice, &dropDevice,
                                &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    return orvix::utils::AutoRef<orvix::test::RecordingDevice>(
        q5Kernel_CreateObject("RecordingDevice", "$RenderDevice"));
  }();
  return instance.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvix::test::RecordingDevice* recording = device();
  recording->loadRequests.clear();
  const auto bytes = static_cast<uint32_t>(size);
  MemoryStreamBuffer skipped(data, bytes);
  const bool skipOk = orvix::glrender::SkipTextureDescription(&skipped);
  MemoryStreamBuffer read(data, bytes);
  orvix::glrender::ReadTextureDescription(&read, "dir", 5);
  if (skipped.position() != read.position() || (!skipOk && read.position() != 0)) std::abort();
  if (recording->loadRequests.size() != (skipOk ? 1u : 0u)) std::abort();
  for (const orvix::glrender::TextureLoadParams& request : recording->loadRequests)
    if (!request.files || request.extra != 5) std::abort();
  return 0;
}
